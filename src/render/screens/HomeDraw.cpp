#include "game/screens/HomeScreen.h"
#include "render/screens/DrawScreen.h"
#include "render/screens/Palette.h"
#include "render/ui/ScreenRenderer.h"

namespace render::screens {

void DrawHome(ScreenRenderer& r, const HomeScreen& home) {
    using Align = ScreenRenderer::Align;
    using Tone = ScreenRenderer::Tone;
    const float u = r.Unit(), cx = r.Width() * 0.5f, top = r.Top();
    r.Label({cx, top + 11 * u}, r.Tr("home.title"), FontSize::Title, kWhite, Align::Center);
    r.Label({cx, top + 11 * u + r.Pixels(FontSize::Title) * 1.25f}, r.Tr("home.tagline"), FontSize::Small, kSoft,
            Align::Center);
    r.Button(home.classicButton, {cx - 23 * u, top + 42 * u, 46 * u, 13 * u}, Tone::Green, "home.classic",
             r.Tr("home.classic"), FontSize::Big);
    r.Button(home.duelButton, {cx - 19 * u, top + 60 * u, 38 * u, 10 * u}, Tone::Orange, "home.duel", r.Tr("home.duel"));
    r.Button(home.teamButton, {cx - 19 * u, top + 74 * u, 38 * u, 10 * u}, Tone::Blue, "home.team", r.Tr("home.team"));
    r.Label({cx, r.Height() - 7 * u}, r.Tr("home.hint"), FontSize::Small, IM_COL32(190, 206, 255, 150), Align::Center,
            false);
}

} // namespace render::screens
