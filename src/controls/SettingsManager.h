#pragma once
// The settings panel: three tabs (sound, controls, more). Sound switches the music on and off and
// sets its volume; controls picks the steering control (arrows or a fixed joystick) and the hand
// it sits under, which the control layer applies the next time a match starts; more holds the
// language panel, steering toward the pointer and full screen. Every change goes to the store at
// once; the panel reads the store afresh each time it opens, and its first opening writes the
// four sound and control keys.
//
// The music player follows the panel through `game.music` (MusicSettings.h).
#include <functional>

#include "core/Widgets.h"
#include "engine/Behaviour.h"

class GameContext;
class LanguagePanelManager;

class SettingsManager final : public engine::Behaviour {
public:
    enum class Tab { Sound, Controls, More };

    // A button that shows whether its option is the one chosen.
    struct OptionButton {
        ui::Button button;
        bool selected = false;
    };

    // Both outlive the panel. The panel is `game.screens.settingsCanvas`.
    SettingsManager(GameContext& game, LanguagePanelManager& language);

    void Open();
    void Close();
    [[nodiscard]] bool IsOpen() const;

    // While the panel is up the music player's volume follows the slider.
    void Update() override;

    void SoundSettingsButtonClicked() { SelectTab(Tab::Sound); }
    void ControlSettingsButtonClicked() { SelectTab(Tab::Controls); }
    void MoreSettingsButtonClicked() { SelectTab(Tab::More); }
    void SoundTogglButtonClicked();
    void FreeJoyStickSelectedClicked();
    void FixedJoyStickSelectedClicked();
    void LeftHandLayoutSelectedClicked();
    void RightHandLayoutSelectedClicked();
    // The slider moved: its value becomes the music's volume and is stored.
    void SliderValueChangeCheck(float value);
    // Reads the stored settings into the panel (writing them the first time) and applies them.
    void CheckForSavedSettings();

    [[nodiscard]] Tab SelectedTab() const { return tab_; }
    [[nodiscard]] LanguagePanelManager& Language() const { return language_; }

    // The tabs' contents and the pictures shown while a tab is not selected.
    ui::Panel soundsElement, controlsElement, moreElement;
    ui::Button soundsSettingsButton, controlsSettingsButton, moreSettingsButton;
    bool soundsUnSelectedHighlight = false, controlsUnSelectedHighlight = false, moreUnSelectedHighlight = false;

    ui::Toggle musicToggleButton;  // on while the music plays; a press runs SoundTogglButtonClicked
    bool musicOnSelected = false, musicOffSelected = false;  // which of on and off shows as chosen
    bool ifMusicOff = false;
    float bgMusicVolume = 1;
    ui::Slider soundVolumeSlider;
    ui::Text soundPercent;

    bool ifFreeJoyStickControlMode = true;  // arrow control chosen
    OptionButton freeJoystickButton, fixedJoystickButton;
    bool isLeftHand = true;
    OptionButton leftHandButton, rightHandButton;
    bool leftHandSelected = false, rightHandSelected = false;

    // The "more" tab, besides the language panel.
    ui::Toggle pointerSteeringToggle;  // steer toward the pointer ("PREFS_POINTER_STEERING")
    ui::Toggle fullscreenToggle;
    // Set by whoever owns the window; the toggle alone changes nothing without it.
    std::function<void(bool fullscreen)> onFullscreen;

    ui::Button closeButton;

private:
    void SelectTab(Tab tab);
    void ApplyMusic();
    void ApplyVolume();
    void ApplyControlStyle();
    void ApplyHand();
    void KeepChosenHand();
    // Advertising waits while the panel is open: the next interstitial a second later, the banner hidden.
    void HoldBackAdvertising();

    GameContext& game_;
    LanguagePanelManager& language_;
    Tab tab_ = Tab::Sound;
    bool sliderConnected_ = false;  // the slider's handler is connected when the panel first opens
    float toldVolume_ = -1;         // what the music player was last told
};
