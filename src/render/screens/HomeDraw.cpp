#include "customisation/LooknFeelDisplay.h"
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
    // The snake as it will play, and the way to change its looks beside it.
    if (home.preview != nullptr) {
        const float ball = 6.5f * u;
        // On a dark pill, so the arena behind never swallows it.
        r.Pill({cx - 24 * u, top + 26.5f * u, 48 * u, 12 * u}, IM_COL32(14, 20, 38, 190), IM_COL32(120, 160, 255, 60));
        DrawPreview(r, *home.preview, {cx + ball * 0.72f * 3 + 2 * u, top + 32.5f * u}, ball);
    }
    r.Button(home.skinsButton, {cx + 27 * u, top + 28 * u, 19 * u, 8 * u}, Tone::Blue, "home.skins", r.Tr("home.skins"),
             FontSize::Small);
    r.Button(home.classicButton, {cx - 23 * u, top + 42 * u, 46 * u, 13 * u}, Tone::Green, "home.classic",
             r.Tr("home.classic"), FontSize::Big);
    r.Button(home.duelButton, {cx - 19 * u, top + 60 * u, 38 * u, 10 * u}, Tone::Orange, "home.duel", r.Tr("home.duel"));
    r.Button(home.teamButton, {cx - 19 * u, top + 74 * u, 38 * u, 10 * u}, Tone::Blue, "home.team", r.Tr("home.team"));
    // Sharing and rating, small in the top corner, out of the way of the modes.
    const float right = r.Width() - 3 * u;
    r.Button(home.rateButton, {right - 18 * u, top + 3 * u, 18 * u, 7 * u}, Tone::Grey, "home.rate", r.Tr("home.rate"),
             FontSize::Small);
    r.Button(home.shareButton, {right - 38 * u, top + 3 * u, 18 * u, 7 * u}, Tone::Grey, "home.share", r.Tr("home.share"),
             FontSize::Small);
    // The two leaderboards, in the window's top left corner.
    r.Button(home.achievementsButton, {3 * u, 3 * u, 30 * u, 8 * u}, Tone::Blue, "home.achievements",
             r.Tr("home.achievements"), FontSize::Small);
    r.Button(home.leaderboardButton, {3 * u, 13 * u, 30 * u, 8 * u}, Tone::Blue, "home.leaderboard",
             r.Tr("home.leaderboard"), FontSize::Small);
    // How to steer, as the settings have it, in a pill above the keys' line; smaller when the
    // window is too narrow for it.
    const std::string_view steer = r.Tr(home.SteeringHelpKey());
    const FontSize steerSize = r.Measure(steer, FontSize::Body).x + 6 * u <= r.Width() * 0.94f ? FontSize::Body : FontSize::Small;
    const ImVec2 steerText = r.Measure(steer, steerSize);
    const ui::Rect pill{cx - steerText.x * 0.5f - 3 * u, r.Height() - 12.5f * u - steerText.y, steerText.x + 6 * u,
                        steerText.y + 2 * u};
    r.Pill(pill, IM_COL32(14, 20, 38, 190), IM_COL32(255, 206, 64, 150));
    r.Label({cx, pill.y + u}, steer, steerSize, kWhite, Align::Center);
    // The small round buttons beside the modes: settings.
    r.Button(home.settingsButton, {cx + 24 * u, top + 60 * u, 10 * u, 10 * u}, Tone::Grey, "home.settings",
             r.Tr("home.settings"), FontSize::Big);
    r.Label({cx, r.Height() - 7 * u}, r.Tr("home.hint"), FontSize::Small, IM_COL32(190, 206, 255, 150), Align::Center,
            false);
    DrawHomeRewards(r, home);
}

} // namespace render::screens
