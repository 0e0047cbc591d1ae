#pragma once
// The game's achievements: nine of them, each reported to the game service at most once on this
// device (its done key says it was taken), each unlocking a pro mask ("pro0" … "pro8") when the
// service takes it. A refused report stores nothing, so the next time it is earned it is reported
// again. It also shows the kill text over the match, one kill in three.
//
// One per Game; `_instance` is bound to the current Game's (SingletonBinding).
#include <array>
#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "core/PrefKeys.h"
#include "core/Widgets.h"
#include "engine/Behaviour.h"
#include "engine/Random.h"

class GameContext;
class GameService;
class Strings;

// The kill text: one of three texts shown over the match with a shake of its rotation, all hidden
// again a few seconds later.
struct TextEffect {
    static constexpr double kShakeSeconds = 2.0;
    static constexpr float kShakeStrength = 45;  // degrees
    static constexpr int kShakeVibrato = 5;       // shakes over the whole duration
    static constexpr float kShakeRandomness = 20; // degrees the direction of each shake may turn
    static constexpr float kHideAfter = 3.0f;

    // The keys of the three texts in the string tables.
    static constexpr std::array<std::string_view, 3> kTextKeys = {"killtext.nice", "killtext.crushed", "killtext.eaten"};

    std::array<ui::Text, 3> texts{};  // all hidden until a kill shows one
    double shownAt = 0;               // game time the shake started
    float shakeSeed = 0;              // random turn of the shake's direction, in degrees

    TextEffect() {
        for (ui::Text& t : texts) t.active = false;
    }
    // The rotation, in degrees, `elapsed` seconds after the text came up: a shake that dies away.
    [[nodiscard]] float Rotation(double elapsed) const;
    // The text showing, or -1.
    [[nodiscard]] int Shown() const;
};

class AchievementManager final : public engine::Behaviour {
public:
    // One achievement: its service identifier, done key and the index of the pro mask it unlocks.
    struct Achievement {
        std::string_view id;
        IntPref doneKey;
        int proMask;
    };
    static const std::array<Achievement, 9> kAchievements;

    // `game` and `service` outlive the manager. Reporting starts as the scene says.
    AchievementManager(GameContext& game, GameService& service);

    // The nine reports.
    void FirstSnakeKill();
    void Kill5Snakes();
    void Kill10Snakes();
    void Kill100Snakes();
    void SnakeEdit();
    void SocialMediaShare();
    void GetTwoHundredPoints();
    void GetOneLakhPoints();
    void PlaySecondTime();
    void PlaySecondTimeNotifier() { PlaySecondTime(); }

    // A kill credited to the player, with the device's kill counter after it (the match
    // controller keeps the counter): the kill text one time in three, the kill achievements at
    // 1, 5, 10 and 100.
    void EnemySnakeKillCounter(int killCounter);
    // The player has a mask on: the snake-edit achievement.
    void CheckIfColorAndMaskChanged();
    // The same a second from now (the menu has just come up).
    void CheckIfColorAndMaskChangedSoon();
    // A classic or team match ended with `points`.
    void CheckPointsAchievements(int points);
    // A successful sign-in at start-up: counted, and the play-again achievement.
    void PlaySessionCount();
    // Every achievement the service lists as completed unlocks the pro mask of its place in the list.
    void UnlockAllProMasks();
    [[nodiscard]] static bool HasGotAchivement(int) { return false; }

    // The text a locked pro mask shows: which achievement unlocks it, in the player's language.
    [[nodiscard]] static std::string LockedProMaskText(const Strings& strings, int proMask);

    bool ifAchievementReportingEnabled = true;
    // The message dialog's text (the mask screen and the rewards put theirs in it too).
    ui::Text achivementUnlockText;
    // The string-table key of the achievement that unlocks each pro mask.
    static constexpr std::array<std::string_view, 9> achivementTexts = {
        "achievement.firstKill",  "achievement.fiveKills", "achievement.tenKills",
        "achievement.hundredKills", "achievement.editSnake", "achievement.share",
        "achievement.points200",  "achievement.points100000", "achievement.playAgain"};
    TextEffect textEffect;
    // The mask the player wears (-1 none), and whether the player's snake is in the arena; set by
    // the match controller.
    std::function<int()> playerMaskNo;
    std::function<bool()> playerSnakeExists;

    inline static AchievementManager* _instance = nullptr;

private:
    void Report(const Achievement& a);
    void ShowKillText();

    GameContext& game_;
    GameService& service_;
    engine::Random random_;
    std::set<std::string_view> inFlight_;  // reported, answer not yet in
};
