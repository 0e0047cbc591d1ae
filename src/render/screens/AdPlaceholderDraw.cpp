// The places where the publisher's advertising would show, plainly marked as such: a full-screen
// interstitial or video with a close button, and a strip at the top of the screen for the banner,
// between the home button and the leaderboard.
#include "game/screens/AdPlaceholderCard.h"
#include "render/screens/DrawScreen.h"
#include "render/screens/Palette.h"
#include "render/ui/ScreenRenderer.h"

namespace render::screens {

using Align = ScreenRenderer::Align;
using Tone = ScreenRenderer::Tone;

namespace {

constexpr ImU32 kAdGround = IM_COL32(24, 24, 30, 244);
constexpr ImU32 kAdEdge = IM_COL32(255, 206, 64, 160);

} // namespace

void DrawAdPlaceholder(ScreenRenderer& r, const AdPlaceholderCard& card) {
    const float u = r.Unit(), cx = r.Width() * 0.5f;
    const float edge = std::max(1.0f, 0.4f * u);
    if (card.Kind() == AdPlaceholders::Kind::Banner) {
        const ui::Rect strip{cx - 36 * u, r.Top() + 1.5f * u, 72 * u, 8 * u};
        r.DrawList().AddRectFilled({strip.x, strip.y}, {strip.x + strip.w, strip.y + strip.h}, r.Faded(kAdGround), 1.5f * u);
        r.DrawList().AddRect({strip.x, strip.y}, {strip.x + strip.w, strip.y + strip.h}, r.Faded(kAdEdge), 1.5f * u, 0,
                             edge);
        r.Label({strip.x + 2.5f * u, strip.y + 2.2f * u}, r.Tr("ad.banner"), FontSize::Small, kSoft, Align::Left, false);
        r.Button(card.closeButton, {strip.x + strip.w - 13 * u, strip.y + 1.25f * u, 11.5f * u, 5.5f * u}, Tone::Grey,
                 "ad.banner.close", r.Tr("ad.close"), FontSize::Small);
        return;
    }
    const bool video = card.Kind() == AdPlaceholders::Kind::RewardVideo;
    r.Ground(kAdGround);
    r.Block({0, 0, r.Width(), r.Height()});
    const ui::Rect frame{cx - 60 * u, r.Top() + 12 * u, 120 * u, 62 * u};
    r.DrawList().AddRect({frame.x, frame.y}, {frame.x + frame.w, frame.y + frame.h}, r.Faded(kAdEdge), 2 * u, 0,
                         edge);
    r.Label({cx, frame.y + 26 * u}, r.Tr(video ? "ad.video" : "ad.inters"), FontSize::Body, kWhite, Align::Center);
    if (video)
        r.Label({cx, frame.y + 36 * u}, r.Tr("ad.video.reward"), FontSize::Small, kSoft, Align::Center, false);
    const std::string name = card.Name() + ".close";
    r.Button(card.closeButton, {cx - 14 * u, frame.y + frame.h + 6 * u, 28 * u, 10 * u},
             video ? Tone::Green : Tone::Grey, name, r.Tr("ad.close"), FontSize::Body);
}

} // namespace render::screens
