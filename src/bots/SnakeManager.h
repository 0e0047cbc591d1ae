#pragma once
// The snake manager: the sign-in gate in front of the population, the live team head-counts, and
// the duel decisions that depend on the snakes' points.
//
// On its first frame it asks the game service to sign the player in; when the answer comes (on
// success or failure) `isLoaded` is set and the population brings in its first bots. While a duel
// runs (`isDuelOn`) it watches for the player being the last snake alive.
//
// One per Game (BuildBots adds it); `instance` points at it while it lives, and a second one
// destroys itself (both bound by the Game, SingletonBinding). What a duel win or loss shows belongs to the duel controller, which fills in
// `duel` (empty hooks do nothing).
#include <functional>

#include "engine/Behaviour.h"
#include "core/Widgets.h"

class GameContext;
class GameService;
class SnakeSpawner;

// What the duel controller does when the snake manager decides a duel.
struct DuelOutcomeHooks {
    std::function<void()> UpdateDuelModeStates;  // show the duel record
    std::function<void()> DuelModeWon;           // the win panel and its reward
    std::function<void()> DestroyAllSnakesDuel;  // clear the duel field after a win on time
    std::function<void()> GameOverDuel;          // the duel is lost
};

class SnakeManager final : public engine::Behaviour {
public:
    // After the sign-in answer, the loading screen stays this long (plus one frame).
    static constexpr float kLoadedWait = 1.0f;
    static constexpr float kUnpauseImmuneSeconds = 1.0f;

    // `game` and `service` outlive the manager.
    SnakeManager(GameContext& game, GameService& service);

    // Starts the loading routine and asks for the sign-in.
    void OnStart() override;
    // The duel's win by elimination.
    void Update() override;

    // Counts the live snakes of teams "A", "B", "C" (the player included) into the Team*Snakes.
    void CountTeamSnakes();

    // Duel decisions.
    void PlayerWonDuel();
    void DuelModeToggle() { isDuelOn = !isDuelOn; }
    // The duel clock ran out: the player wins unless a snake has strictly more points.
    void DuelTimerOverDecision();
    void PauseDuelModeSnakes();
    // Unpauses every snake, each immune for a second.
    void UnpauseDuelModeSnakes();
    void ActivateSnakesAI_Duel();

    SnakeSpawner* spawner = nullptr;
    int TeamASnakes = 0, TeamBSnakes = 0, TeamCSnakes = 0;
    bool isLoaded = false;  // the sign-in attempt has finished
    bool isDuelOn = false;

    // Shown once the sign-in has finished; the main menu and the snake preview are the match
    // controller's (set on the first frame when there is one), the loading screen is this one's.
    ui::Panel* menuUI = nullptr;
    ui::Panel* lnf = nullptr;
    ui::Panel loadingUI{true};

    DuelOutcomeHooks duel;
    // A successful sign-in, for the achievements (the session count, the pro masks).
    std::function<void()> onSignedIn;

    inline static SnakeManager* instance = nullptr;

private:
    engine::Routine LoadingRoutine();

    GameContext& game_;
    GameService& service_;
};
