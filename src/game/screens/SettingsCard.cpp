/*
 * Presents the settings window to the screen stack, which sees the three section buttons and close
 * at all times, but a section's own controls only while that section is active. The list therefore
 * changes as the player switches sections and has to be collected again afterwards.
 */
#include "game/screens/SettingsCard.h"

#include "controls/SettingsManager.h"
#include "progress/LanguagePanelManager.h"

SettingsCard::SettingsCard(SettingsManager& settings) : Screen("settings", 60, true), settings_(settings) {}

bool SettingsCard::IsUp() const { return settings_.IsOpen(); }

void SettingsCard::Controls(std::vector<ScreenControl>& out) {
    SettingsManager& s = settings_;
    Add(out, "sound", s.soundsSettingsButton);
    Add(out, "controls", s.controlsSettingsButton);
    Add(out, "more", s.moreSettingsButton);
    if (s.soundsElement.active) {
        Add(out, "music", s.musicToggleButton);
        Add(out, "volume", s.soundVolumeSlider);
    }
    if (s.controlsElement.active) {
        Add(out, "arrow", s.freeJoystickButton.button);
        Add(out, "joystick", s.fixedJoystickButton.button);
        Add(out, "left", s.leftHandButton.button);
        Add(out, "right", s.rightHandButton.button);
    }
    if (s.moreElement.active) {
        // The language arrows belong to a separate manager reached through the settings, though
        // they are listed under this card's name.
        LanguagePanelManager& language = s.Language();
        Add(out, "langPrev", language.previousButton);
        Add(out, "langNext", language.nextButton);
        Add(out, "pointer", s.pointerSteeringToggle);
        Add(out, "fullscreen", s.fullscreenToggle);
    }
    Add(out, "close", s.closeButton);
}

BackResult SettingsCard::Back() {
    // Closes through the manager, which also answers IsOpen, so no open flag is kept here.
    settings_.Close();
    return BackResult::Closed;
}
