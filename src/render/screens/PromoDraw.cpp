// The card of the studio's other game: a night poster with a shambling horde under the moon, the
// game's name and one line about it, the big play button and the close in the top right.
#include <algorithm>
#include <cmath>
#include <string_view>

#include "game/MainMenuGUI.h"
#include "game/screens/PromoCard.h"
#include "render/screens/DrawScreen.h"
#include "render/screens/Palette.h"
#include "render/ui/ScreenRenderer.h"

namespace render::screens {
namespace {

using Align = ScreenRenderer::Align;
using Tone = ScreenRenderer::Tone;

constexpr ImU32 kNight = IM_COL32(16, 40, 30, 255);
constexpr ImU32 kGround = IM_COL32(9, 24, 17, 255);
constexpr ImU32 kMoon = IM_COL32(226, 244, 190, 255);
constexpr ImU32 kToxic = IM_COL32(120, 230, 110, 255);

// `line` of the table text `whole`, centred on one line, made smaller when it would not fit in
// `width`.
void FittedLine(ScreenRenderer& r, ImVec2 at, std::string_view whole, std::string_view line, FontSize size, ImU32 color,
                float width) {
    const float natural = r.Measure(line, size).x;
    const float scale = natural > width ? width / natural : 1.0f;
    r.LabelLine(at, whole, line, size, color, Align::Center, true, scale);
}

// A line of the table under the title: on one line when it fits in `width`, else broken at the
// space that balances two lines best; each line made smaller only when it still would not fit.
void Blurb(ScreenRenderer& r, ImVec2 at, std::string_view text, FontSize size, ImU32 color, float width) {
    if (r.Measure(text, size).x <= width) {
        r.Label(at, text, size, color, Align::Center);
        return;
    }
    std::size_t best = std::string_view::npos;
    float widest = 0;
    for (std::size_t cut = text.find(' '); cut != std::string_view::npos; cut = text.find(' ', cut + 1)) {
        const float w = std::max(r.Measure(text.substr(0, cut), size).x, r.Measure(text.substr(cut + 1), size).x);
        if (best == std::string_view::npos || w < widest) {
            best = cut;
            widest = w;
        }
    }
    if (best == std::string_view::npos) {
        FittedLine(r, at, text, text, size, color, width);
        return;
    }
    FittedLine(r, at, text, text.substr(0, best), size, color, width);
    FittedLine(r, {at.x, at.y + r.Pixels(size) * 1.25f}, text, text.substr(best + 1), size, color, width);
}

// The poster in `box`: the night sky, the moon and its glow, the ground, and three of the horde,
// the middle one in front, all swaying a little out of step.
void Poster(ScreenRenderer& r, const ui::Rect& box) {
    ImDrawList& d = r.DrawList();
    const float u = r.Unit(), rounding = 2.5f * u;
    d.AddRectFilled(box.Min(), box.Max(), r.Faded(kNight), rounding);
    const ImVec2 moon{box.x + box.w * 0.8f, box.y + box.h * 0.3f};
    d.AddCircleFilled(moon, 9 * u, r.Faded(WithAlpha(kMoon, 0.08f)), 40);
    d.AddCircleFilled(moon, 6.5f * u, r.Faded(WithAlpha(kMoon, 0.14f)), 40);
    d.AddCircleFilled(moon, 4.5f * u, r.Faded(kMoon), 40);
    d.AddRectFilled({box.x, box.y + box.h * 0.72f}, box.Max(), r.Faded(kGround), rounding, ImDrawFlags_RoundCornersBottom);
    // A green haze rising from the ground where the horde comes from, kept inside the poster.
    d.PushClipRect(box.Min(), box.Max(), true);
    d.AddCircleFilled({box.x + box.w * 0.5f, box.y + box.h * 0.95f}, box.h * 0.6f, r.Faded(WithAlpha(kToxic, 0.07f)), 48);
    d.AddCircleFilled({box.x + box.w * 0.5f, box.y + box.h * 0.95f}, box.h * 0.4f, r.Faded(WithAlpha(kToxic, 0.09f)), 48);
    d.PopClipRect();
    d.AddRect(box.Min(), box.Max(), r.Faded(WithAlpha(kToxic, 0.45f)), rounding, 0, std::max(1.0f, 0.25f * u));

    const double t = r.Clock();
    const auto sway = [&](double phase) { return 0.7f * u * static_cast<float>(std::sin(t * 2.2 + phase)); };
    const float side = box.h * 0.52f, front = box.h * 0.78f;
    const std::string_view zombie = r.Tr("promo.icon");
    const ImU32 behind = IM_COL32(170, 200, 170, 230);
    r.Emoji(zombie, {box.x + box.w * 0.5f - front * 0.5f - side * 0.95f, box.y + box.h * 0.34f + sway(1.7), side, side},
            behind);
    r.Emoji(zombie, {box.x + box.w * 0.5f + front * 0.5f - side * 0.05f, box.y + box.h * 0.36f + sway(3.1), side, side},
            behind);
    r.Emoji(zombie, {box.x + box.w * 0.5f - front * 0.5f, box.y + box.h * 0.14f + sway(0), front, front});
}

} // namespace

void DrawPromo(ScreenRenderer& r, const PromoCard& card) {
    const MainMenuGUI& menu = card.Menu();
    const float u = r.Unit(), cx = r.Width() * 0.5f;
    const float w = std::min(80 * u, r.Width() - 4 * u), h = 78 * u;
    const ui::Rect box{cx - w * 0.5f, r.Top() + (100 * u - h) * 0.5f, w, h};
    r.Card(box);
    Poster(r, {box.x + 3 * u, box.y + 3 * u, box.w - 6 * u, 30 * u});

    const float title = box.y + 36 * u;
    const std::string_view name = r.Tr("promo.title");
    FittedLine(r, {cx, title}, name, name, FontSize::Title, kWhite, box.w - 6 * u);
    Blurb(r, {cx, title + r.Pixels(FontSize::Title) * 1.3f}, r.Tr("promo.body"), FontSize::Body, kSoft, box.w - 8 * u);
    r.Button(menu.zombiePlayButton, {cx - 26 * u, box.y + box.h - 16 * u, 52 * u, 12 * u}, Tone::Green, "promo.play",
             r.Tr("promo.play"), FontSize::Big);
    // The close over the poster's corner, as on every card.
    r.Button(menu.zombieCloseButton, {box.x + box.w - 10.5f * u, box.y + 1.5f * u, 8 * u, 7 * u}, Tone::Red,
             "promo.close", r.Tr("promo.close"));
}

} // namespace render::screens
