#pragma once
// What the match controller asks of the systems around it that live elsewhere: the bot population,
// the duel and team modes, the advertising layer, the game service with its leaderboards and
// achievements, local notifications, the menu screens and the sound. Each is a group of plain hooks that the
// owning system sets when it is built; a hook left empty does nothing (a query answers its default),
// so the controller runs with any of them missing. The controller never owns what a hook reaches.
#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "core/GameClock.h"
#include "core/SoundCue.h"

// What the systems around the match ask of the match controller.
struct ControllerHooks {
    std::function<void()> StartTopOneTracking;      // the player has just taken the crown
    std::function<void()> StopTopOneTracking;       // the player has just lost it
    std::function<void(bool)> SnakeSpeedManager;    // the sprint control: pressed or let go
};

// The population manager: keeps the arena full of bots behind the menu and during a match.
struct PopulationHooks {
    std::function<void()> Initialize;            // restart the bot population
    std::function<void()> StopAllRoutines;       // stop topping up and ranking
    std::function<void()> StopAllSnakeIncrease;  // stop the bots' growth
};

// The duel and team modes, which run on the same controller.
struct DuelHooks {
    std::function<void()> UpdateDuelModeStates;   // show the duel record
    std::function<void()> EnableDuelObject;       // open a duel (ShowDuelMode)
    std::function<void()> OpenTeamModeWindow;     // offer the team sizes (ShowTeamMode)
    std::function<void()> DuelGoToHome;           // the duel's way home after a game over
    std::function<void()> DuelReplay;             // the duel's play again
    std::function<void()> DuelTimerOverDecision;  // the duel clock ran out
    std::function<void()> GameOverDuel;           // the player lost a life in a duel
    std::function<void()> SpawnDuelPlayer;        // the player of a duel, at the first duel position
    std::function<void()> QuitDuel;               // the game closes during a duel: a lost one counts
};

// The advertising layer.
struct AdHooks {
    std::function<void(std::string_view)> ShowBanner;
    std::function<void()> HideBanner;
    std::function<void()> ShowInterstitial;
    // The settings panel's hold-back: an interstitial a second later, and the banner hidden.
    std::function<void()> HoldBack;
    // Sets the one rewarded-video callback, then asks for a video; the callback pays whatever the
    // video's result.
    std::function<void(std::function<void()> onReward)> ShowReward;
};

// The platform game service.
struct GameServiceHooks {
    // Whether the player is signed in; the local service keeps it up to date once it exists.
    bool isSignedIn = true;
    // Reports a score to a leaderboard; `done` gets the service's answer.
    std::function<void(std::string_view leaderboard, long long score, std::function<void(bool)> done)> ReportScore;
    // The achievements' points check at the end of a classic or team match.
    std::function<void(int points)> CheckPointsAchievements;
    // The achievements' kill check, given the device's kill counter after the new kill.
    std::function<void(int killCounter)> KillCounted;
};

// Local notifications.
struct NotificationHooks {
    std::function<void()> CancelAll;
    std::function<void(std::string_view id, std::string_view name, std::string_view description, int importance)>
        RegisterChannel;
    std::function<void(std::string_view channel, std::string_view title, std::string_view text, DateTime when)>
        Schedule;
};

// Screens of other subsystems that the controller's buttons open.
struct MenuHooks {
    std::function<void(int tab)> SetMaskTab;  // the mask screen's tab
    std::function<void()> RateGame;           // the store's rating page
    std::function<void(int eggs)> IncreaseEgg;
    // Shares the last score as the menu shows it, with the store page's link.
    std::function<void(std::string_view scoreLast)> ShareScore;
    // Opens a web or store link in the player's browser; false when it could not.
    std::function<bool(std::string_view url)> OpenLink;
};

// The SDK's answers that the boot object sets: set-up and sign-in, each a success or a failure.
struct SdkCallbacks {
    std::function<void()> loginSuccess;
    std::function<void()> loginFailed;
    std::function<void()> initSuccess;
    std::function<void()> initFailed;
};

// The two flags of the receiver of the SDK's answers: the SDK reported a sign-in, and the boot
// has asked for one. They last as long as the Game, so the boot asks the SDK only once.
struct SdkLoginState {
    bool IsLogin = false;
    bool IsShowLogin = false;
};

// The publisher's SDK: its answers, sign-in, set-up, the splash, the banner and the analytics
// events, all through the advertising facade.
struct SdkHooks {
    // The receiver's flags; null (or unset) while there is no receiver.
    std::function<SdkLoginState*()> LoginState;
    // Replaces the SDK's four answers of set-up and sign-in; a callback left empty clears its answer.
    std::function<void(const SdkCallbacks&)> SetCallbacks;
    std::function<void()> Login;
    std::function<void()> Init;
    std::function<void()> ShowSplash;
    std::function<void(std::string_view id)> ShowBanner;
    std::function<void(std::string_view eventName)> UmCustomeEvent;
};

// The sound layer: plays an effect at the player's sound settings (or not at all).
struct SoundHooks {
    std::function<void(SoundCue)> Play;
};

struct MatchServices {
    ControllerHooks controller;
    PopulationHooks population;
    DuelHooks duel;
    AdHooks ads;
    GameServiceHooks gameService;
    NotificationHooks notifications;
    MenuHooks menu;
    SdkHooks sdk;
    SoundHooks sound;
};

// Calls `hook` with `args` when it is set.
template <class F, class... Args>
void CallHook(const F& hook, Args&&... args) {
    if (hook) hook(std::forward<Args>(args)...);
}
