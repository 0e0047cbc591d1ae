#include <algorithm>
#include <cmath>
#include <string>

#include "customisation/LooknFeelDisplay.h"
#include "engine/Platform.h"
#include "customisation/NorvaTextLineFeed.h"
#include "rewards/FreeDaily.h"
#include "game/MainMenuGUI.h"
#include "game/screens/HomeScreen.h"
#include "render/screens/DrawScreen.h"
#include "render/screens/Palette.h"
#include "render/ui/ScreenRenderer.h"

namespace render::screens {
namespace {

using Align = ScreenRenderer::Align;
using Tone = ScreenRenderer::Tone;

constexpr ImU32 kShade = IM_COL32(6, 9, 20, 0);

// The arena is darkened where the menu's controls stand, so that they read over whatever snake
// passes: a band down the middle that fades out to its sides, and the window's top behind the
// title.
void DimBehindControls(ScreenRenderer& r, float bandHalf) {
    ImDrawList& d = r.DrawList();
    const float cx = r.Width() * 0.5f, h = r.Height();
    const float dark = 0.72f;
    const float inner = bandHalf * 0.55f;
    // On the whole pixels the renderer fills it on.
    const float left = std::floor(cx - inner), right = left + std::floor(2 * inner);
    d.AddRectFilled({left, 0}, {right, h}, r.Faded(WithAlpha(kShade | IM_COL32(0, 0, 0, 255), dark)));
    // The sides fade out in strips of one shade each, a level of opacity or two apart: a fill
    // shaded pixel by pixel is many times slower on the software renderer.
    const float side = bandHalf - inner;
    const int strips = std::clamp(static_cast<int>(std::ceil(side / 2)), 1, 256);
    for (int i = 0; i < strips; ++i) {
        const float a = side * static_cast<float>(i) / static_cast<float>(strips);
        const float b = side * static_cast<float>(i + 1) / static_cast<float>(strips);
        // The strip's shade is the fade's at its middle.
        const ImU32 color = r.Faded(WithAlpha(kShade | IM_COL32(0, 0, 0, 255), dark * (1 - (a + b) * 0.5f / side)));
        d.AddRectFilled({std::round(left - b), 0}, {std::round(left - a), h}, color);
        d.AddRectFilled({std::round(right + a), 0}, {std::round(right + b), h}, color);
    }
}

// A column of secondary buttons; each at least as wide as its label needs. Returns the bottom.
struct Entry {
    const ::ui::Button* button;
    const char* key;  // the control's name after "home." and, unless `label` is set, its label's key
    Tone tone;
    const char* label = nullptr;
    // A place kept for a button drawn elsewhere (the rewards'): its rectangle is written here, and
    // it takes its place only when `reserve` is set.
    ui::Rect* slot = nullptr;
    bool reserve = false;

    [[nodiscard]] bool Shown() const { return slot != nullptr ? reserve : button->active; }
};

constexpr float kEntryHeight = 9, kEntryGap = 2.5f;

// Draws the shown entries from (x, y) down, each `w` wide or as wide as its label needs, aligned
// to the left or the right edge of the column; `columns` side by side when more than one, each
// `w` wide with a gap between them. Returns the bottom of the last row.
float Column(ScreenRenderer& r, const Entry* entries, int count, float x, float y, float w, bool rightAligned,
             int columns = 1) {
    const float u = r.Unit(), h = kEntryHeight * u, gap = kEntryGap * u;
    int shown = 0;
    for (int i = 0; i < count; ++i) shown += entries[i].Shown() ? 1 : 0;
    int placed = 0;
    for (int i = 0; i < count; ++i) {
        const Entry& e = entries[i];
        if (!e.Shown()) continue;
        const std::string key = std::string("home.") + e.key;
        const std::string_view label = r.Tr(e.label != nullptr ? std::string_view(e.label) : std::string_view(key));
        const float width = columns > 1 ? w : std::max(w, r.Measure(label, FontSize::Body).x + 4 * u);
        // A last row that is not full stands in the middle.
        const int inRow = std::min(columns, shown - placed / columns * columns);
        const float rowShift = static_cast<float>(columns - inRow) * (w + gap) * 0.5f;
        const float cellX = x + rowShift + static_cast<float>(placed % columns) * (w + gap);
        const float cellY = y + static_cast<float>(placed / columns) * (h + gap);
        const float left = rightAligned ? cellX + w - width : cellX;
        if (e.slot != nullptr) *e.slot = {cellX, cellY, w, h};
        else r.Button(*e.button, {left, cellY, width, h}, e.tone, key, label, FontSize::Body);
        ++placed;
    }
    const int rows = (placed + columns - 1) / columns;
    return y + static_cast<float>(rows) * (h + gap);
}

} // namespace

void DrawHome(ScreenRenderer& r, const HomeScreen& home) {
    const MainMenuGUI& menu = home.Menu();
    const float u = r.Unit(), cx = r.Width() * 0.5f, top = r.Top();
    DimBehindControls(r, std::min(r.Width() * 0.5f, 40 * u));

    r.Label({cx, top + 5 * u}, r.Tr("home.title"), FontSize::Title, kWhite, Align::Center);
    const std::string tagline = NorvaTextLineFeed::WithLineBreaks(r.Tr("home.tagline"));
    r.Label({cx, top + 5 * u + r.Pixels(FontSize::Title) * 1.25f}, tagline, FontSize::Small, kSoft, Align::Center);

    // The player's name, as the next match will show it, and the snake as it will play: side by
    // side on a wide window, the snake over the name on a narrow one.
    const bool wide = r.Width() >= 150 * u;
    float fieldY = std::max(top + 21 * u, top + 5 * u + r.Pixels(FontSize::Title) * 1.25f +
                                              r.Pixels(FontSize::Small) * 1.6f);
    float fieldX = cx - 23 * u;
    if (home.preview != nullptr) {
        const ui::Rect pill = wide ? ui::Rect{cx + u, fieldY - 1.75f * u, 46 * u, 12 * u}
                                   : ui::Rect{cx - 24 * u, fieldY, 48 * u, 12 * u};
        if (wide) fieldX = cx - 47 * u;
        else fieldY += 14 * u;
        const float ball = 6.5f * u;
        // On a dark pill, so the arena behind never swallows it.
        r.Pill(pill, IM_COL32(14, 20, 38, 190), IM_COL32(120, 160, 255, 60));
        DrawPreview(r, *home.preview, {pill.x + pill.w * 0.5f + ball * 0.72f * 3 + 2 * u, pill.y + 6 * u}, ball);
    }
    r.Field(menu.nameField, {fieldX, fieldY, 46 * u, 8.5f * u}, "home.name", r.Tr("home.namePlaceholder"));

    const float modes = fieldY + 12 * u;
    r.Button(home.classicButton, {cx - 23 * u, modes, 46 * u, 12 * u}, Tone::Green, "home.classic", r.Tr("home.classic"),
             FontSize::Big);
    r.Button(home.duelButton, {cx - 19 * u, modes + 15.5f * u, 38 * u, 9.5f * u}, Tone::Orange, "home.duel",
             r.Tr("home.duel"));
    r.Button(home.teamButton, {cx - 19 * u, modes + 28 * u, 38 * u, 9.5f * u}, Tone::Blue, "home.team", r.Tr("home.team"));

    // The other screens: in a column on each side of the modes where the window is wide enough,
    // else in two columns under them.
    // The rewards' daily button and free gift take places in the columns.
    HomeRewardPlaces places;
    const bool hasDaily = home.Daily() != nullptr, hasGift = home.Gift() != nullptr && home.Gift()->btn.active;
    // The daily button comes last: its countdown hangs under it.
    const Entry left[] = {{&menu.recordsButton, "records", Tone::Blue},
                          {&menu.skinsButton, "skins", Tone::Orange},
                          {&menu.bundleButton, "bundle", Tone::Red},
                          {&menu.dailyButton, "daily", Tone::Green},
                          {nullptr, "daily", Tone::Green, nullptr, &places.daily, hasDaily}};
    const Entry right[] = {{&menu.achievementsButton, "achievements", Tone::Blue},
                           {&menu.leaderboardButton, "leaderboard", Tone::Blue},
                           {nullptr, "gift", Tone::Green, nullptr, &places.gift, hasGift}};
    const float side = std::min(32 * u, (r.Width() - 46 * u) * 0.5f - 5 * u);
    const float out = std::clamp(menu.drawer.contentPanel.y, 0.0f, 1.0f);
    if (wide) {
        Column(r, left, 5, 3 * u, modes, side, false);
        // The drawer comes down over the right column: the column makes way while it is out.
        if (!menu.drawer.isOpen || out < 0.5f) {
            const float saved = r.Alpha();
            r.SetAlpha(saved * (menu.drawer.isOpen ? 1 - out * 2 : 1.0f));
            Column(r, right, 3, r.Width() - 3 * u - side, modes + (kEntryHeight + kEntryGap) * u, side, true);
            r.SetAlpha(saved);
        }
    } else {
        Entry all[8];
        std::copy(std::begin(left), std::end(left), all);
        std::copy(std::begin(right), std::end(right), all + 5);
        const float w = std::min(40 * u, (r.Width() - 8 * u - kEntryGap * u) * 0.5f);
        Column(r, all, 8, cx - w - kEntryGap * u * 0.5f, modes + 42 * u, w, false, 2);
    }

    // The window's top corner: the settings, and the gear with its drawer, which slides down out
    // of it.
    const float corner = 9 * u;
    float rowLeft = r.Width() - 3 * u;
    if (menu.settingsButton.active) {
        rowLeft -= corner;
        r.Button(menu.settingsButton, {rowLeft, 3 * u, corner, corner}, Tone::Grey, "home.settings", r.Tr("home.settings"),
                 FontSize::Big);
        rowLeft -= 2 * u;
    }
    const float gearWidth = std::max(corner, r.Measure(r.Tr("home.gear"), FontSize::Body).x + 4 * u);
    const ui::Rect gearRect{rowLeft - gearWidth, 3 * u, gearWidth, corner};
    // The egg balance under the corner's buttons; the drawer comes down over it.
    places.eggsRight = r.Width() - 3 * u;
    places.eggsTop = 3 * u + corner + 1.5f * u;
    DrawHomeRewards(r, home, places);
    if (out > 0.01f && menu.gearButton.active) {
        const Entry drawer[] = {{&menu.shareButton, "share", Tone::Grey},
                                {&menu.rateButton, "rate", Tone::Grey},
                                {&menu.newGameButton, "more", Tone::Grey},
                                {&menu.zombieButton, "promo", Tone::Green},
                                {&menu.duelLeaderboardButton, "duelboard", Tone::Orange}};
        float width = std::max(side, gearWidth);
        int shown = 0;
        for (const Entry& e : drawer) {
            if (!e.button->active) continue;
            width = std::max(width, r.Measure(r.Tr(std::string("home.") + e.key), FontSize::Body).x + 4 * u);
            ++shown;
        }
        const float full = static_cast<float>(shown) * (kEntryHeight + kEntryGap) * u + 1.5f * u;
        const float rightEdge = r.Width() - 3 * u;
        const ui::Rect card{rightEdge - width - 2 * u, gearRect.y + corner + u, width + 2 * u, full * out};
        const float saved = r.Alpha();
        r.SetAlpha(saved * out);
        r.Card(card);
        if (out > 0.98f && menu.drawer.isOpen) Column(r, drawer, 5, card.x + u, card.y + 1.5f * u, width, true);
        r.SetAlpha(saved);
    }
    r.Button(menu.gearButton, gearRect, Tone::Grey, "home.gear", r.Tr("home.gear"));

    if (menu.loadingCircle.active) {
        const ImVec2 c{cx, modes - 4 * u};
        const float a = menu.loadingCircle.Angle() * 3.14159265f / 180.0f;
        r.DrawList().PathArcTo(c, 2.5f * u, a, a + 4.4f, 24);
        r.DrawList().PathStroke(r.Faded(kGold), 0, std::max(2.0f, 0.6f * u));
    }

    // How to steer, as the settings have it, in a pill above the keys' line; smaller when the
    // window is too narrow for it.
    const std::string_view steer = r.Tr(home.SteeringHelpKey());
    const FontSize steerSize = r.Measure(steer, FontSize::Body).x + 6 * u <= r.Width() * 0.94f ? FontSize::Body : FontSize::Small;
    const ImVec2 steerText = r.Measure(steer, steerSize);
    const ui::Rect pill{cx - steerText.x * 0.5f - 3 * u, r.Height() - 12.5f * u - steerText.y, steerText.x + 6 * u,
                        steerText.y + 2 * u};
    r.Pill(pill, IM_COL32(14, 20, 38, 190), IM_COL32(255, 206, 64, 150));
    r.Label({cx, pill.y + u}, steer, steerSize, kWhite, Align::Center);
    // A page in the browser does not quit: there Esc at home does nothing, and the hint leaves it out.
    // A phone's or a tablet's has no keys to tell of.
    static const bool touchFirst = engine::platform::TouchFirst();
    const char* hintKey = engine::platform::kBrowser ? "home.hint.browser" : "home.hint";
    if (!touchFirst)
        r.Label({cx, r.Height() - 7 * u}, r.Tr(hintKey), FontSize::Small, IM_COL32(190, 206, 255, 150),
                Align::Center, false);
}

} // namespace render::screens
