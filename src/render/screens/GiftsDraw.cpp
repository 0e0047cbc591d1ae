// The gifts over the menu: the items falling over the home screen, the reward panel a gift opens
// and the bundle offer on the way home.
#include <cmath>
#include <string>

#include "game/screens/BundleCard.h"
#include "game/screens/GiftLayer.h"
#include "game/screens/RewardPanelCard.h"
#include "publisher/UiCanvas_RewardPanel.h"
#include "rewards/ItemReward.h"
#include "rewards/RandomReward.h"
#include "render/screens/DrawScreen.h"
#include "render/screens/Palette.h"
#include "render/ui/ScreenRenderer.h"

namespace render::screens {

using Align = ScreenRenderer::Align;
using Tone = ScreenRenderer::Tone;

namespace {

// The eggs on offer: a big egg with the amount beside it, centred on `centerX` at `y`.
void EggsOnOffer(ScreenRenderer& r, float centerX, float y, int eggs) {
    const float u = r.Unit();
    const std::string amount = r.Format("reward.eggs", {std::to_string(eggs)});
    const float textW = r.Measure(amount, FontSize::Title).x;
    const float egg = 14 * u, w = egg + 2 * u + textW;
    const float x = centerX - w * 0.5f;
    // A slow bob, so the offer looks alive.
    const float bob = 0.6f * u * static_cast<float>(std::sin(r.Clock() * 2.5));
    r.DrawList().AddCircleFilled({x + egg * 0.5f, y + egg * 0.5f}, egg * 0.62f, r.Faded(WithAlpha(kGold, 0.16f)));
    r.Emoji(r.Tr("home.eggIcon"), {x, y + bob, egg, egg});
    r.DataLabel({x + egg + 2 * u, y + (egg - r.Pixels(FontSize::Title)) * 0.5f}, amount, FontSize::Title, kGold);
}

} // namespace

void DrawGifts(ScreenRenderer& r, const GiftLayer& layer) {
    const float u = r.Unit(), size = 11 * u;
    // Behind the home screen in the stack, so a gift takes the press before a button under it,
    // but drawn over it.
    r.DrawInFront(true);
    int n = 0;
    for (const ItemReward* item : layer.Spawner().Items()) {
        const float x = item->position.x / ItemReward::kCanvasWidth * r.Width();
        const float y = (1 - item->position.y / ItemReward::kCanvasHeight) * r.Height();
        const ui::Rect box{x - size * 0.5f, y - size * 0.5f, size, size};
        const bool hovered = r.Hit(item->button, box, layer.Name() + ".item." + std::to_string(n++));
        const float glow = size * (hovered ? 0.72f : 0.62f);
        r.DrawList().AddCircleFilled(box.Center(), glow, r.Faded(WithAlpha(kGold, hovered ? 0.38f : 0.22f)));
        r.DrawList().AddCircle(box.Center(), glow, r.Faded(WithAlpha(kGold, 0.7f)), 0, std::max(1.5f, 0.3f * u));
        r.Emoji(r.Tr("gift.icon"), box);
    }
    r.DrawInFront(false);
}

void DrawRewardPanel(ScreenRenderer& r, const RewardPanelCard& card) {
    const UiCanvas_RewardPanel& panel = card.Panel();
    const float u = r.Unit(), cx = r.Width() * 0.5f;
    const ui::Rect box{cx - 38 * u, r.Top() + 16 * u, 76 * u, 66 * u};
    r.Card(box, r.Tr("reward.title"), true);
    if (panel.ObjSign.active) EggsOnOffer(r, cx, box.y + 11 * u, UiCanvas_RewardPanel::kEggs);
    r.Label({cx, box.y + 29 * u}, r.Tr("reward.body"), FontSize::Small, kSoft, Align::Center, false);
    r.Button(panel.BtnClaim, {cx - 26 * u, box.y + 37 * u, 52 * u, 12 * u}, Tone::Green, "reward.claim",
             r.Tr("reward.claim"), FontSize::Big);
    r.Button(panel.BtnClose, {cx - 14 * u, box.y + 53 * u, 28 * u, 8 * u}, Tone::Grey, "reward.close",
             r.Tr("reward.close"), FontSize::Small);
}

void DrawBundle(ScreenRenderer& r, const BundleCard& card) {
    const float u = r.Unit(), cx = r.Width() * 0.5f;
    const ui::Rect box{cx - 40 * u, r.Top() + 14 * u, 80 * u, 70 * u};
    r.Card(box, r.Tr("bundle.title"), true);
    // A basket of eggs: the bundle, then what it holds.
    const float egg = 7 * u;
    for (int i = 0; i < 5; ++i) {
        const float x = cx + (static_cast<float>(i) - 2.5f) * egg * 1.05f;
        const float lift = (i == 2 ? 1.5f : (i == 1 || i == 3) ? 0.8f : 0) * u;
        r.Emoji(r.Tr("home.eggIcon"), {x, box.y + 10 * u - lift, egg, egg});
    }
    EggsOnOffer(r, cx, box.y + 18 * u, BundleCard::kEggs);
    r.Label({cx, box.y + 35 * u}, r.Tr("bundle.body"), FontSize::Small, kSoft, Align::Center, false);
    r.Button(card.watchButton, {cx - 27 * u, box.y + 42 * u, 54 * u, 12 * u}, Tone::Green, "bundle.watch",
             r.Tr("bundle.watch"), FontSize::Big);
    r.Button(card.ObjClose, {cx - 14 * u, box.y + 58 * u, 28 * u, 8 * u}, Tone::Grey, "bundle.close",
             r.Tr("bundle.close"), FontSize::Small);
}

} // namespace render::screens
