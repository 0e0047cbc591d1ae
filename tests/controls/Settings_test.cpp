// The settings panel on a fresh game, pressed through the screen stack by the controls' names as a
// player would: what it writes to the store, what the music player is told, and what the next
// match shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/Controls.h"
#include "controls/JoyStickManager.h"
#include "controls/SettingsManager.h"
#include "core/PrefKeys.h"
#include "game/Game.h"
#include "game/GameManager.h"

namespace {

// Drives the settings panel through a whole game: frames run until home is up, controls are
// pressed by name on the screen stack, and the tests compare the preference store, the panel's
// fields, the recorded volumes and the match layer's steering controls. A press changes the panel,
// which writes to the store and tells the music callback; the stored values come back when the
// panel or a match next opens. The panel is reached from home, so a test that starts a match must
// return home before opening it again.
struct SettingsTest : testing::Test {
    SettingsTest() {
        game.music.onVolume = [this](float v) { volumes.push_back(v); };
        // Past the loading screen, onto home.
        for (int i = 0; i < 5 * game.options.framesPerSecond; ++i) {
            game.Frame();
            // The loop is capped at five seconds of frames, so a game that never reaches home
            // fails at the next press instead of hanging. Current() is checked for null before its
            // name is read.
            if (game.screenStack.Current() != nullptr && game.screenStack.Current()->Name() == "home") break;
        }
    }
    // A failed ASSERT returns from this helper and not from the test that called it, so the test's
    // later lines still run.
    void Press(const std::string& name) { ASSERT_TRUE(game.screenStack.Press(name)) << name; }
    void Open() {
        Press("home.settings");
        ASSERT_TRUE(settings.IsOpen());
    }

    // The members below are initialised from game in the order they are declared, so game has to
    // stay first.
    Game game{GameOptions{}};
    JoyStickManager& layer = BuildControls(game);
    SettingsManager& settings = *game.scene.Find<SettingsManager>();
    engine::PlayerPrefs& prefs = game.prefs;
    std::vector<float> volumes;  // what the music player was told
};

TEST_F(SettingsTest, TheFirstOpeningWritesTheFourKeysAndShowsMusicOnArrowsAndTheLeftHand) {
    // The constructor has already run frames, so the store is emptied here to make sure that the
    // keys checked below come from the opening.
    prefs.DeleteAll();
    Open();
    EXPECT_EQ(prefs.Get(kSoundToggle), 1);
    EXPECT_EQ(prefs.Get(kSoundVolume), 1.0f);
    EXPECT_EQ(prefs.Get(kJoystickControlMode), 0);
    EXPECT_EQ(prefs.Get(kJoystickControlHand), 1);
    // HasKey shows that the values really are in the store, which a matching result from Get would
    // not prove.
    EXPECT_TRUE(prefs.HasKey(kSoundToggle.key) && prefs.HasKey(kSoundVolume.key));
    EXPECT_TRUE(settings.musicToggleButton.isOn && settings.musicOnSelected && !settings.musicOffSelected);
    EXPECT_EQ(settings.soundVolumeSlider.value, 1.0f);
    EXPECT_TRUE(settings.freeJoystickButton.selected && !settings.fixedJoystickButton.selected);
    EXPECT_TRUE(settings.leftHandSelected && !settings.rightHandSelected);
    EXPECT_EQ(settings.SelectedTab(), SettingsManager::Tab::Sound);
    // Calling back() on an empty vector is undefined, so this check has to stop the test first.
    ASSERT_FALSE(volumes.empty());
    EXPECT_EQ(volumes.back(), 1.0f);
}

TEST_F(SettingsTest, MusicOffThenOnLeavesTheVolumeAtZeroUntilTheSliderMoves) {
    Open();
    Press("settings.music");  // off
    EXPECT_EQ(prefs.Get(kSoundToggle), 0);
    EXPECT_EQ(prefs.Get(kSoundVolume), 0.0f) << "the slider's move to 0 is stored";
    EXPECT_FALSE(settings.soundVolumeSlider.interactable);
    EXPECT_FALSE(game.screenStack.Slide("settings.volume", 0.5f)) << "a disabled slider does not move";
    game.Frame();
    EXPECT_EQ(volumes.back(), 0.0f) << "the player follows the slider while the panel is up";

    // Switching off wrote 0 over the old volume of 1 and nothing brings it back, so switching on
    // restores the toggle but stays silent.
    Press("settings.music");  // on again
    EXPECT_EQ(prefs.Get(kSoundToggle), 1);
    EXPECT_EQ(prefs.Get(kSoundVolume), 0.0f);
    EXPECT_EQ(settings.soundVolumeSlider.value, 0.0f);
    EXPECT_EQ(volumes.back(), 0.0f);

    // The same slider refused to move while the music was off; accepting 0.6 shows that switching
    // on enabled it again.
    ASSERT_TRUE(game.screenStack.Slide("settings.volume", 0.6f));
    EXPECT_FLOAT_EQ(prefs.Get(kSoundVolume), 0.6f);
    EXPECT_FLOAT_EQ(volumes.back(), 0.6f);

    // The next opening reads it all back.
    Press("settings.close");
    Open();
    EXPECT_FLOAT_EQ(settings.soundVolumeSlider.value, 0.6f);
    EXPECT_TRUE(settings.musicToggleButton.isOn);
}

TEST_F(SettingsTest, TheStyleAndHandChosenShowInTheNextMatch) {
    struct Case {
        const char* style;
        const char* hand;
        int mode, handKey;
    };
    // Starting from arrows and the left hand, the first row changes both. Each later row changes
    // the style, while the second and fourth press a hand that is already chosen, which must leave
    // it chosen.
    const Case cases[] = {
        {"settings.joystick", "settings.right", 1, 0},
        {"settings.arrow", "settings.right", 0, 0},
        {"settings.joystick", "settings.left", 1, 1},
        {"settings.arrow", "settings.left", 0, 1},
    };
    GameManager& gm = *GameManager::instance;
    for (const Case& c : cases) {
        Open();
        // The style and hand controls are listed while this tab is up, so it is pressed before
        // them.
        Press("settings.controls");
        Press(c.style);
        Press(c.hand);
        EXPECT_EQ(prefs.Get(kJoystickControlMode), c.mode) << c.style;
        EXPECT_EQ(prefs.Get(kJoystickControlHand), c.handKey) << c.hand;
        EXPECT_EQ(settings.rightHandSelected, c.handKey == 0);
        Press("settings.close");
        gm.ShowFreeSkinPanel(1);
        if (game.screenStack.TopCard() != nullptr && game.screenStack.TopCard()->Name() == "freeskin")
            Press("freeskin.close");  // the trial-skin offer of the fourth press
        // The trial-skin card has to be closed by now, or the last case would stop here without a
        // match.
        ASSERT_TRUE(gm.isPlayerActive);
        const bool right = c.handKey == 0, stick = c.mode == 1;
        // The four conditions exclude each other, so one control is active per case: mode 1 with
        // hand 0 gives stick and right, which is the right joystick.
        EXPECT_EQ(layer.rightJoyStick->IsActive(), stick && right) << c.style << " " << c.hand;
        EXPECT_EQ(layer.leftJoyStick->IsActive(), stick && !right) << c.style << " " << c.hand;
        EXPECT_EQ(layer.rightArrowController->IsActive(), !stick && right) << c.style << " " << c.hand;
        EXPECT_EQ(layer.leftArrowController->IsActive(), !stick && !right) << c.style << " " << c.hand;
        gm.OnGameOverPlayButton_2();
        for (int i = 0; i < 5 * game.options.framesPerSecond; ++i) {
            game.Frame();
            if (game.screenStack.Current() != nullptr && game.screenStack.Current()->Name() == "home") break;
        }
    }
}

TEST_F(SettingsTest, AStoredRightHandShowsItsMarkAndEachTabShowsOnlyItsControls) {
    // The panel reads the store as it opens, so these values go in before Open. A stored volume of
    // 0.8 with the music off tells silence by the toggle apart from silence by the volume.
    prefs.Set(kSoundToggle, 0);
    prefs.Set(kSoundVolume, 0.8f);
    prefs.Set(kJoystickControlHand, 0);
    Open();
    EXPECT_TRUE(settings.rightHandSelected && !settings.leftHandSelected);
    EXPECT_FALSE(settings.musicToggleButton.isOn) << "stored off";
    // Never having told the player anything passes as well; testing empty() first keeps back()
    // from an empty vector.
    EXPECT_TRUE(volumes.empty() || volumes.back() == 0.0f) << "music off is silent whatever the stored volume";

    const auto names = [this] {
        std::vector<std::string> out;
        for (const ScreenControl& c : game.screenStack.Controls()) out.push_back(c.name);
        return out;
    };
    const std::vector<std::string> tabs = {"settings.sound", "settings.controls", "settings.more"};
    // Builds the expected list as the three tabs, the open tab's own controls, then close. The
    // vectors are compared element by element, so the order counts too: the sound tab gives 3 + 2
    // + 1 = 6 names.
    const auto with = [&](std::vector<std::string> middle) {
        std::vector<std::string> all = tabs;
        all.insert(all.end(), middle.begin(), middle.end());
        all.push_back("settings.close");
        return all;
    };
    EXPECT_EQ(names(), with({"settings.music", "settings.volume"}));
    Press("settings.controls");
    EXPECT_EQ(names(), with({"settings.arrow", "settings.joystick", "settings.left", "settings.right"}));
    Press("settings.more");
    EXPECT_EQ(names(), with({"settings.langPrev", "settings.langNext", "settings.pointer", "settings.fullscreen"}));

    // Steering toward the pointer is on until switched off, and stored as it changes.
    EXPECT_TRUE(settings.pointerSteeringToggle.isOn);
    Press("settings.pointer");
    EXPECT_EQ(prefs.Get(kPointerSteering), 0);
    bool fullscreen = false;
    settings.onFullscreen = [&](bool on) { fullscreen = on; };
    Press("settings.fullscreen");
    EXPECT_TRUE(fullscreen);

    // One step back closes the whole panel from whichever tab is up, here the third, and leaves
    // home in place.
    EXPECT_EQ(game.screenStack.Back(), BackResult::Closed);
    EXPECT_FALSE(settings.IsOpen());
    EXPECT_EQ(game.screenStack.Current()->Name(), "home");
}

} // namespace
