/*
 * Keeps the settings panel, the preference store and the music player in step. Showing the panel
 * selects the sound tab, loads the stored values into the member flags and pushes them through the
 * Apply methods; a click changes a flag and runs the matching Apply method, which updates the
 * widgets and stores the value. The flags, not the widgets, hold the state, so they have to be set
 * before an Apply method runs.
 */
#include "controls/SettingsManager.h"

#include <string>

#include "core/GameContext.h"
#include "core/PrefKeys.h"
#include "engine/Log.h"
#include "progress/LanguagePanelManager.h"

void SettingsManager::HoldBackAdvertising() { CallHook(game_.services.ads.HoldBack); }

SettingsManager::SettingsManager(GameContext& game, LanguagePanelManager& language)
    : Behaviour("SettingsManager"), game_(game), language_(language) {
    ui::Panel& panel = game_.screens.settingsCanvas;
    // The hook found on the panel is captured by value and runs first, so the wrapping adds to it
    // instead of replacing it.
    panel.onShow = [this, before = panel.onShow] {
        if (before) before();
        SelectTab(Tab::Sound);
        CheckForSavedSettings();
        HoldBackAdvertising();
        if (!sliderConnected_) {
            // Connected after the first CheckForSavedSettings, so the values that call puts into
            // the slider do not come back through SliderValueChangeCheck. On later openings they
            // do.
            soundVolumeSlider.onValueChanged = [this](float value) { SliderValueChangeCheck(value); };
            sliderConnected_ = true;
        }
    };
    panel.onHide = [this, before = panel.onHide] {
        if (before) before();
        // The language panel starts afresh the next time its tab shows.
        moreElement.Hide();
    };
    moreElement.onShow = [this] { language_.Open(); };
    moreElement.onHide = [this] { language_.Close(); };

    soundsSettingsButton.onClick = [this] { SoundSettingsButtonClicked(); };
    controlsSettingsButton.onClick = [this] { ControlSettingsButtonClicked(); };
    moreSettingsButton.onClick = [this] { MoreSettingsButtonClicked(); };
    // The toggle's own value is ignored: SoundTogglButtonClicked flips ifMusicOff, and ApplyMusic
    // sets the toggle from that.
    musicToggleButton.onValueChanged = [this](bool) { SoundTogglButtonClicked(); };
    freeJoystickButton.button.onClick = [this] { FreeJoyStickSelectedClicked(); };
    fixedJoystickButton.button.onClick = [this] { FixedJoyStickSelectedClicked(); };
    leftHandButton.button.onClick = [this] { LeftHandLayoutSelectedClicked(); };
    rightHandButton.button.onClick = [this] { RightHandLayoutSelectedClicked(); };
    pointerSteeringToggle.onValueChanged = [this](bool on) {
        game_.prefs.Set(kPointerSteering, on ? 1 : 0);
        game_.prefs.Save();
    };
    fullscreenToggle.onValueChanged = [this](bool on) {
        if (onFullscreen) onFullscreen(on);
    };
    closeButton.onClick = [this] { Close(); };
    soundVolumeSlider.min = 0;
    soundVolumeSlider.max = 1;
}

void SettingsManager::Open() { game_.screens.settingsCanvas.Show(); }

void SettingsManager::Close() { game_.screens.settingsCanvas.Hide(); }

bool SettingsManager::IsOpen() const { return game_.screens.settingsCanvas.active; }

void SettingsManager::Update() {
    // toldVolume_ starts at -1, outside the slider's 0 to 1, so it matches no slider value until a
    // volume has been sent. ApplyVolume records what it sends, which spares a second call here.
    if (!IsOpen() || soundVolumeSlider.value == toldVolume_) return;
    toldVolume_ = soundVolumeSlider.value;
    game_.music.Volume(toldVolume_);
}

void SettingsManager::SelectTab(Tab tab) {
    tab_ = tab;
    // All three are hidden before one is shown, so two tabs are never up together. The highlights
    // work the other way round: all are switched on, then the chosen tab's is switched off.
    soundsElement.Hide();
    controlsElement.Hide();
    moreElement.Hide();
    soundsUnSelectedHighlight = controlsUnSelectedHighlight = moreUnSelectedHighlight = true;
    switch (tab) {
        case Tab::Sound:
            soundsUnSelectedHighlight = false;
            soundsElement.Show();
            break;
        case Tab::Controls:
            controlsUnSelectedHighlight = false;
            controlsElement.Show();
            break;
        case Tab::More:
            moreUnSelectedHighlight = false;
            moreElement.Show();
            break;
    }
}

void SettingsManager::CheckForSavedSettings() {
    engine::PlayerPrefs& prefs = game_.prefs;
    engine::Log("Joystick mode:- " + std::to_string(prefs.Get(WithDefault(kJoystickControlMode, 0))));
    engine::Log("Joystick hand:- " + std::to_string(prefs.Get(WithDefault(kJoystickControlHand, 0))));
    // The sound key alone tells a filled store from a new one. Without it all four sound and
    // control keys are overwritten: music on, volume 1, arrows (0), left hand (1). kInitialJ is
    // left alone, as the player has not picked a hand yet.
    if (prefs.HasKey(kSoundToggle.key)) {
        engine::Log("Inside if saved settings");
        bgMusicVolume = prefs.Get(WithDefault(kSoundVolume, 0.0f));
        soundVolumeSlider.Set(bgMusicVolume);
        // Only a stored 1 means the fixed joystick; 0 or a missing key gives the arrows.
        ifFreeJoyStickControlMode = prefs.Get(WithDefault(kJoystickControlMode, 0)) != 1;
        isLeftHand = prefs.Get(WithDefault(kJoystickControlHand, 0)) == 1;
        ifMusicOff = prefs.Get(kSoundToggle) == 0;
    } else {
        engine::Log("Inside else saved settings");
        prefs.Set(kSoundToggle, 1);
        prefs.Set(kSoundVolume, 1.0f);
        prefs.Set(kJoystickControlMode, 0);
        prefs.Set(kJoystickControlHand, 1);
        prefs.Save();
        bgMusicVolume = 1;
        soundVolumeSlider.Set(1);
        ifFreeJoyStickControlMode = true;
        isLeftHand = true;
        ifMusicOff = false;
    }
    pointerSteeringToggle.Set(prefs.Get(kPointerSteering) == 1, false);
    // These read the flags filled in above, so they come last. They also write the same values
    // back to the store.
    ApplyMusic();
    ApplyVolume();
    ApplyControlStyle();
    ApplyHand();
}

void SettingsManager::SoundTogglButtonClicked() {
    ifMusicOff = !ifMusicOff;
    ApplyMusic();
}

void SettingsManager::ApplyMusic() {
    engine::PlayerPrefs& prefs = game_.prefs;
    musicToggleButton.Set(!ifMusicOff, false);
    // The player is told on or off at the end, after the slider and volume have been brought in
    // line.
    if (ifMusicOff) {
        prefs.Set(kSoundToggle, 0);
        soundVolumeSlider.interactable = false;
        // Once connected, the slider's handler hears this and stores the volume as 0 too.
        soundVolumeSlider.Set(0);
        musicOffSelected = true;
        musicOnSelected = false;
    } else {
        prefs.Set(kSoundToggle, 1);
        // The slider takes input only while the music is on; ApplyVolume then sends bgMusicVolume,
        // which it holds back while the music is off.
        soundVolumeSlider.interactable = true;
        ApplyVolume();
        musicOnSelected = true;
        musicOffSelected = false;
    }
    game_.music.Music(!ifMusicOff);
}

void SettingsManager::SliderValueChangeCheck(float value) {
    // Set before the call, because ApplyVolume sends and stores this member, not the slider's
    // value.
    bgMusicVolume = value;
    ApplyVolume();
}

void SettingsManager::ApplyVolume() {
    // With the music off the player is not told, but the volume is still stored. With it on, a
    // slider at 0.4 sends 0.4, stores 0.4 and leaves toldVolume_ at 0.4.
    if (!ifMusicOff) {
        toldVolume_ = bgMusicVolume;
        game_.music.Volume(bgMusicVolume);
    }
    game_.prefs.Set(kSoundVolume, bgMusicVolume);
    game_.prefs.Save();
}

void SettingsManager::FreeJoyStickSelectedClicked() {
    ifFreeJoyStickControlMode = true;
    ApplyControlStyle();
}

void SettingsManager::FixedJoyStickSelectedClicked() {
    ifFreeJoyStickControlMode = false;
    ApplyControlStyle();
}

void SettingsManager::ApplyControlStyle() {
    freeJoystickButton.selected = ifFreeJoyStickControlMode;
    fixedJoystickButton.selected = !ifFreeJoyStickControlMode;
    // Stores 0 for the arrows and 1 for the fixed joystick, the values
    // JoyStickManager::ApplySettings tests.
    game_.prefs.Set(kJoystickControlMode, ifFreeJoyStickControlMode ? 0 : 1);
    game_.prefs.Save();
}

void SettingsManager::LeftHandLayoutSelectedClicked() {
    isLeftHand = true;
    ApplyHand();
    KeepChosenHand();
}

void SettingsManager::RightHandLayoutSelectedClicked() {
    isLeftHand = false;
    ApplyHand();
    KeepChosenHand();
}

// Kept apart from ApplyHand, which also runs each time the panel opens: marking the hand there
// would count a mere opening as a choice. After a click on the right hand the store holds hand 0
// and kInitialJ 1, so ApplySettings skips its first-time step and the right arrow comes up.
void SettingsManager::KeepChosenHand() {
    // The control layer puts the arrows under the left hand the first time it shows them, unless
    // the hand was set already: a hand the player picked is that.
    game_.prefs.Set(kInitialJ, 1);
    game_.prefs.Save();
}

void SettingsManager::ApplyHand() {
    engine::Log(std::string("left hand : ") + (isLeftHand ? "True" : "False"));
    engine::Log(isLeftHand ? "Left Hand" : "Right Hand");
    // Both hands are set from the one flag, so exactly one of the two buttons shows as selected.
    leftHandSelected = leftHandButton.selected = isLeftHand;
    rightHandSelected = rightHandButton.selected = !isLeftHand;
    game_.prefs.Set(kJoystickControlHand, isLeftHand ? 1 : 0);
    game_.prefs.Save();
}
