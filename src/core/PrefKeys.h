#pragma once
// Every key of the saved preferences, declared once with its type and the default read when it is
// missing. The key texts are what is on the player's disk: never correct their spelling.
//
// Each constant is its key in PascalCase with any "KEY_" or "PREFS_" prefix dropped.
// Read and write through the store: `prefs.Get(kEggs)`, `prefs.Set(kEggs, 10)`; a reader that uses
// another default says so with `prefs.Get(WithDefault(kJoystickControlHand, 0))`.
//
// Keys marked "(missing)" have no value until some screen first writes one, and their readers tell
// missing apart from a stored value with `prefs.HasKey(...)`; the default given for them is what a
// plain Get returns meanwhile, chosen as the value first written where there is one.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/PlayerPrefs.h"

using IntPref = engine::PrefKey<std::int32_t>;
using FloatPref = engine::PrefKey<float>;
// Texts default to a compile-time text; Get returns a std::string.
using TextPref = engine::PrefKey<std::string_view>;

// Player and records. Times are decimal counts of 100 ns ticks.
inline constexpr TextPref kPlayerName{"PlayerName", "You"}; // the menu's field reads it with ""
inline constexpr IntPref kPlayerScore{"PlayerScore", 0};    // all-time high score
inline constexpr IntPref kBestScore{"KEY_BEST_SCORE", 0};
inline constexpr IntPref kBestKils{"KEY_BEST_KILS", 0};
inline constexpr TextPref kBestTop{"KEY_BEST_TOP", "0"};
inline constexpr TextPref kBestSurvivalTime{"KEY_BEST_SURVIVAL_TIME", "0"};
inline constexpr IntPref kLastScore{"KEY_LAST_SCORE", 0};
inline constexpr IntPref kLastKills{"KEY_LAST_KILLS", 0};
inline constexpr TextPref kLastTop{"KEY_LAST_TOP", "0"};
inline constexpr TextPref kLastSurvivalTime{"KEY_LAST_SURVIVAL_TIME", "0"};

// Duels and pacing counters.
inline constexpr IntPref kDuelModeWins{"DuelModeWins", 0};
inline constexpr IntPref kDuelModeLoose{"DuelModeLoose", 0};
inline constexpr IntPref kPlayerWon{"PlayerWon", 0};         // 1 when the last duel was won
inline constexpr IntPref kSkinPanelCount{"SkinPanelCount", 0};
inline constexpr IntPref kGameOverCount{"GameOverCount", 0};
inline constexpr IntPref kVantixModeSelected{"VantixModeSelected", 0}; // written only, never read

// Controls and sound.
inline constexpr IntPref kJoystickControlMode{"PREFS_JOYSTICK_CONTROL_MODE", 0}; // 0 arrows, 1 fixed joystick
inline constexpr IntPref kJoystickControlHand{"PREFS_JOYSTICK_CONTROL_HAND", 1}; // 1 left; the settings panel reads it with 0
inline constexpr IntPref kInitialJ{"initialJ", 0};
// How a mouse steers: 1 the snake heads for the pointer (the desktop's default), 0 the touch
// controls above (press and drag, or the fixed joystick). Read when a match starts.
inline constexpr IntPref kPointerSteering{"PREFS_POINTER_STEERING", 1}; // (missing until the settings panel)
inline constexpr IntPref kSteeringHintShown{"PREFS_STEERING_HINT_SHOWN", 0}; // (missing) 1 once the note on steering has been shown
inline constexpr IntPref kSoundToggle{"PREFS_SOUND_TOGGLE", 1};      // (missing) 1 music on, 0 off
inline constexpr FloatPref kSoundVolume{"PREFS_SOUND_VOLUME", 1.0f}; // (missing) 0 … 1

// Language.
inline constexpr TextPref kChoosenLanguage{"choosenLanguage", ""}; // (missing) a language name
inline constexpr IntPref kCurrentLanguageIndex{"CurrentLanguageIndex", 1};
inline constexpr IntPref kFirstTutorial{"FirstTutorial", 0}; // (missing) only its presence counts

// Looks.
inline constexpr IntPref kSkinIndex{"skin_index", 0}; // (missing) index into the skin catalogue
inline constexpr FloatPref kPlayerTransparency{"PlayerTransparency", 0.0f}; // alpha is 1 - value
inline constexpr IntPref kSecondColorAvailability{"SecondColorAvailability", 0}; // (missing until the ring screen)
inline constexpr IntPref kThirdColorAvailability{"ThirdColorAvailability", 0};   // (missing until the ring screen)
inline constexpr TextPref kFirstColorValue{"First_ColorValue", ""};   // (missing) "r,g,b,a"
inline constexpr TextPref kSecondColorValue{"Second_ColorValue", ""}; // (missing) "r,g,b,a"
inline constexpr TextPref kThirdColorValue{"Third_ColorValue", ""};   // (missing) "r,g,b,a"
inline constexpr IntPref kPlayerMask{"PlayerMask", -1}; // -1 = no mask
inline constexpr IntPref kTabIndex{"TabIndex", -1};     // category of the chosen mask
inline constexpr IntPref kMaskChanged{"PREFS_MASK_CHANGED", 0}; // (missing) written only

// Mask unlocks: one int key per mask, the family's prefix followed by the mask number.
struct PrefFamily {
    std::string_view prefix;
    std::int32_t def;
};
inline constexpr PrefFamily kAnimalsMasks{"animals", 0};
inline constexpr PrefFamily kCharactersMasks{"characters", 0};
inline constexpr PrefFamily kFacesMasks{"faces", 0};
inline constexpr PrefFamily kFlagsMasks{"flags", 0};
inline constexpr PrefFamily kEggMasks{"egg", 0};
inline constexpr PrefFamily kProMasks{"pro", 0};
// The key of mask `number` (>= 0) of `family`, number in decimal without leading zeros: "animals12".
[[nodiscard]] engine::PrefKey<std::int32_t, std::string> FamilyPref(const PrefFamily& family, int number);
// The bare prefix as a key of its own, tested by the random free-skin pick and written by nothing.
inline constexpr IntPref kAnimals{"animals", 0};

// Achievements reported (missing until reported; present = never reported again) and their counters.
inline constexpr IntPref kFirstKill{"PREFS_FIRST_KILL", 0};
inline constexpr IntPref kFiveKill{"PREFS_FIVE_KILL", 0};
inline constexpr IntPref kTenKill{"PREFS_TEN_KILL", 0};
inline constexpr IntPref kHundredKill{"PREFS_HUNDRED_KILL", 0};
inline constexpr IntPref kEditSnake{"PREFS_EDIT_SNAKE", 0};
inline constexpr IntPref kSocialMedia{"PREFS_SOCIAL_MEDIA", 0};
inline constexpr IntPref kTwoHundredPoints{"PREFS_TWO_HUNDRED_POINTS", 0};
inline constexpr IntPref kOneLakhPoints{"PREFS_ONE_LAKH_POINTS", 0};
inline constexpr IntPref kPlaySecondTime{"PREFS_PLAY_SECOND_TIME", 0};
inline constexpr IntPref kKillCounter{"PREFS_KILL_COUNTER", 0}; // (missing) kills on this device
inline constexpr IntPref kSecondPlay{"PREFS_SECOND_PLAY", 0};   // (missing) sign-ins at start-up

// Rewards.
inline constexpr IntPref kCanShowToggleSign{"CanShowToggle_Sign", 0};
inline constexpr IntPref kCanShowToggleSkin{"CanShowToggle_Skin", 0};
inline constexpr IntPref kRewardNum{"rewardNum", 0};           // days claimed in the 7-day cycle
inline constexpr TextPref kLastclaimtime{"lastclaimtime", ""}; // signed ticks in decimal; empty = never
inline constexpr IntPref kEggs{"eggs", 9};                     // never below 0

// Publisher.
inline constexpr TextPref kNonage{"nonage", ""}; // (missing) "true" turns the play-time limit on
inline constexpr IntPref kNoAds{"NoAds", 0};      // 1: this player sees no advertising
