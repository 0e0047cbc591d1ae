// The settings card: the tabs along the top, the tab's controls below, the close control in the
// top right corner.
#include <cmath>
#include <string>

#include "controls/SettingsManager.h"
#include "game/screens/SettingsCard.h"
#include "progress/LanguagePanelManager.h"
#include "render/screens/DrawScreen.h"
#include "render/screens/Palette.h"
#include "render/ui/ScreenRenderer.h"

namespace render::screens {
namespace {

using Align = ScreenRenderer::Align;
using Tone = ScreenRenderer::Tone;
using ui::Rect;

// A row's label on the left of the card, centred on the row's height.
void RowLabel(ScreenRenderer& r, const Rect& row, std::string_view key) {
    // Raised by 0.55 of the font's height instead of half, so the text sits slightly above the
    // exact middle. The other texts in these rows use the same factor and share its line.
    r.Label({row.x, row.y + row.h * 0.5f - r.Pixels(FontSize::Body) * 0.55f}, r.Tr(key), FontSize::Body, kWhite);
}

// Two rows of 9 units with 4 between them. The switch and the texts are placed from the right
// edge, so they stay aligned if the card's width changes.
void DrawSound(ScreenRenderer& r, const SettingsManager& s, const Rect& area) {
    const float u = r.Unit();
    const Rect music{area.x, area.y, area.w, 9 * u};
    RowLabel(r, music, "settings.music");
    // Ends 16 units from the right: the switch's 14 and a gap of 2.
    r.Label({music.x + music.w - 16 * u, music.y + music.h * 0.5f - r.Pixels(FontSize::Small) * 0.55f},
            r.Tr(s.musicToggleButton.isOn ? "settings.on" : "settings.off"), FontSize::Small, kSoft, Align::Right);
    r.Toggle(s.musicToggleButton, {music.x + music.w - 14 * u, music.y + 1.5f * u, 14 * u, 6.5f * u}, "settings.music");

    const Rect volume{area.x, area.y + 13 * u, area.w, 9 * u};
    RowLabel(r, volume, "settings.volume");
    // Rounded first because the cast below cuts off the fraction: 0.296 shows as 30 percent, where
    // the cast alone would give 29.
    const float percent = std::round(s.soundVolumeSlider.value * 100);
    r.Label({volume.x + volume.w, volume.y + volume.h * 0.5f - r.Pixels(FontSize::Body) * 0.55f},
            r.Format("settings.percent", {std::to_string(static_cast<int>(percent))}), FontSize::Body, kGold,
            Align::Right);
    // Runs from 36% to 82% of the row. The label has the space before it and the percent the space
    // after it.
    r.Slider(s.soundVolumeSlider, {volume.x + area.w * 0.36f, volume.y + 1 * u, area.w * 0.46f, 7 * u}, "settings.volume");
}

// Two captions, each with a pair of equal options 3 units apart. For an area 72 units wide, half
// is 34.5, and the second option runs from 37.5 to 72.
void DrawControls(ScreenRenderer& r, const SettingsManager& s, const Rect& area) {
    const float u = r.Unit(), half = (area.w - 3 * u) * 0.5f;
    r.Label({area.x, area.y}, r.Tr("settings.style"), FontSize::Small, kSoft);
    // Stepped by the font's pixels instead of units, so the options clear the caption even where
    // the small font is larger than its share of the height.
    const float styleY = area.y + r.Pixels(FontSize::Small) * 1.4f;
    // The manager's flag decides which option looks chosen. A press is only queued here, so the
    // look changes once the manager has handled it.
    r.Option(s.freeJoystickButton.button, {area.x, styleY, half, 8.5f * u}, s.freeJoystickButton.selected,
             "settings.arrow", r.Tr("settings.arrow"));
    r.Option(s.fixedJoystickButton.button, {area.x + half + 3 * u, styleY, half, 8.5f * u}, s.fixedJoystickButton.selected,
             "settings.joystick", r.Tr("settings.joystick"));
    const float handY = styleY + 13 * u;
    r.Label({area.x, handY}, r.Tr("settings.hand"), FontSize::Small, kSoft);
    const float buttonsY = handY + r.Pixels(FontSize::Small) * 1.4f;
    r.Option(s.leftHandButton.button, {area.x, buttonsY, half, 8.5f * u}, s.leftHandButton.selected, "settings.left",
             r.Tr("settings.left"));
    r.Option(s.rightHandButton.button, {area.x + half + 3 * u, buttonsY, half, 8.5f * u}, s.rightHandButton.selected,
             "settings.right", r.Tr("settings.right"));
    r.Label({area.x + area.w * 0.5f, buttonsY + 12 * u}, r.Tr("settings.nextMatch"), FontSize::Small,
            IM_COL32(190, 206, 255, 160), Align::Center, false);
}

void DrawMore(ScreenRenderer& r, const SettingsManager& s, const Rect& area) {
    const float u = r.Unit();
    const LanguagePanelManager& language = s.Language();
    r.Label({area.x, area.y}, r.Tr("settings.language"), FontSize::Small, kSoft);
    const float rowY = area.y + r.Pixels(FontSize::Small) * 1.4f;
    r.Button(language.previousButton, {area.x, rowY, 9 * u, 8 * u}, Tone::Blue, "settings.langPrev",
             r.Tr("settings.previous"));
    r.Button(language.nextButton, {area.x + area.w - 9 * u, rowY, 9 * u, 8 * u}, Tone::Blue, "settings.langNext",
             r.Tr("settings.next"));
    // Fills the space between the arrows: each takes 9 units, and 2 more are left free beside it.
    r.Pill({area.x + 11 * u, rowY + 0.3f * u, area.w - 22 * u, 7.4f * u}, IM_COL32(28, 36, 60, 255),
           IM_COL32(120, 160, 255, 90));
    // The key is put together at run time, so each name that NameOf can give needs an entry under
    // "language." in the string table.
    const std::string label = "language." + std::string(LanguagePanelManager::NameOf(language.currentLanguage));
    r.Label({area.x + area.w * 0.5f, rowY + 4 * u - r.Pixels(FontSize::Body) * 0.55f}, r.Tr(label), FontSize::Body,
            kWhite, Align::Center);

    // The rows below are placed from the language row, whose start depends on the caption's font.
    const Rect pointer{area.x, rowY + 12 * u, area.w, 8 * u};
    RowLabel(r, pointer, "settings.pointer");
    r.Toggle(s.pointerSteeringToggle, {pointer.x + pointer.w - 14 * u, pointer.y + 1 * u, 14 * u, 6.5f * u},
             "settings.pointer");
    const Rect full{area.x, pointer.y + 10 * u, area.w, 8 * u};
    RowLabel(r, full, "settings.fullscreen");
    r.Toggle(s.fullscreenToggle, {full.x + full.w - 14 * u, full.y + 1 * u, 14 * u, 6.5f * u}, "settings.fullscreen");
}

} // namespace

// The panel and the tabs are drawn first, then the contents of the chosen tab in the area left
// below the line.
void DrawSettings(ScreenRenderer& r, const SettingsCard& card) {
    const SettingsManager& s = card.Settings();
    const float u = r.Unit(), cx = r.Width() * 0.5f;
    const Rect panel{cx - 42 * u, r.Top() + 12 * u, 84 * u, 76 * u};
    r.Card(panel, r.Tr("settings.title"));
    r.Button(s.closeButton, {panel.x + panel.w - 9.5f * u, panel.y + 2 * u, 7.5f * u, 7 * u}, Tone::Red,
             "settings.close", r.Tr("settings.close"));

    // The tabs: the chosen one filled, the others outlined.
    const float tabW = (panel.w - 10 * u) / 3, tabY = panel.y + 12 * u;
    // The buttons are held by reference because Option takes the ImGui id from the button's
    // address. A copy in this table would not have the address of the real control.
    const struct {
        const ::ui::Button& button;
        bool unselected;
        const char* name;
    } tabs[] = {
        {s.soundsSettingsButton, s.soundsUnSelectedHighlight, "settings.sound"},
        {s.controlsSettingsButton, s.controlsUnSelectedHighlight, "settings.controls"},
        {s.moreSettingsButton, s.moreUnSelectedHighlight, "settings.more"},
    };
    for (int i = 0; i < 3; ++i)
        r.Option(tabs[i].button, {panel.x + 3 * u + static_cast<float>(i) * (tabW + 2 * u), tabY, tabW, 8 * u},
                 !tabs[i].unselected, tabs[i].name, r.Tr(tabs[i].name));
    r.DrawList().AddLine({panel.x + 3 * u, tabY + 11 * u}, {panel.x + panel.w - 3 * u, tabY + 11 * u},
                         r.Faded(kPanelLine), std::max(1.0f, 0.2f * u));

    // Starts 27 units below the panel's top and is 43 high, which leaves 6 units at the bottom,
    // the same as at the sides.
    const Rect area{panel.x + 6 * u, tabY + 15 * u, panel.w - 12 * u, panel.h - 33 * u};
    // Each part is tied to its own flag and nothing here makes them exclude one another. Whoever
    // switches tabs must leave one active, or the contents are drawn on top of each other.
    if (s.soundsElement.active) DrawSound(r, s, area);
    if (s.controlsElement.active) DrawControls(r, s, area);
    if (s.moreElement.active) DrawMore(r, s, area);
}

} // namespace render::screens
