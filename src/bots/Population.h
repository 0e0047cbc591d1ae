#pragma once
// The population manager: keeps the arena full of bots, ranks the live scoreboard and hands the
// crown to the snake ranked first.
//
// When a match starts it brings in a planned mix of bots, half a second apart (the classic plan by
// size classes, or the 2x2 / 3x3 team plans by quota), then tops the arena up every half second. A
// duel stops all of this and brings in its own three bots (AddSnakesDuel). The mode of the match is
// read from the match controller (GameManager::instance) each time it matters: a Population works
// without one, as a classic arena.
//
// One per Game (BuildBots adds it); `instance` points at it while it lives. On its first frame it
// fills in the match controller's PopulationHooks (Initialize, StopAllRoutines,
// StopAllSnakeIncrease) and starts the population routine, which waits for the sign-in gate of the
// snake manager (SnakeManager::isLoaded) before the first bot comes in.
//
// Routine names: "populationRoutine" (the wait for the gate), "spawnSnakePopulation" (the opening
// plan), "checkSpawnSnake" (the top-up).
#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/ColorTemplate.h"
#include "engine/Behaviour.h"
#include "engine/Entity.h"
#include "engine/Math.h"
#include "core/Widgets.h"
#include "core/Material.h"

class ECSSnake;
class GameContext;
class SnakeSpawner;

// A scoreboard label the renderer draws with its own colour (team totals and captions).
struct ColoredText : ui::Text {
    Color color = Color::White();
};

// One ranked line of the classic or duel board, as a plain value.
struct ScoreEntry {
    std::string name;
    int points = 0;        // the snake's published points (ECSSnake::points)
    bool isPlayer = false; // the first snake of that name is the player's
    bool operator==(const ScoreEntry&) const = default;
};

class Population final : public engine::Behaviour {
public:
    static constexpr int kScoreRows = 10;      // rows of the classic board
    static constexpr int kDuelScoreRows = 4;   // rows of the duel board: the player and three bots
    static constexpr int kTeamCount = 3;
    static constexpr float kSpawnWait = 0.5f;  // between two bots of an opening plan
    static constexpr float kTopUpInterval = 0.5f;
    static constexpr float kGateWait = 0.5f;   // before the population routine looks at the gate
    static constexpr int kScoreEverySteps = 10;  // fixed steps between two board refreshes
    static constexpr int kFrozenBoardAt = 5;     // with this many live snakes or fewer the board holds
    static constexpr int kDuelBots = 3;
    static constexpr int kDuelBotPoints = 150;
    // Bytes of room each name on the board, in the ranking and of the crown's wearer is given up
    // front (the longest bot name has 17); a longer player name makes its own room once.
    static constexpr std::size_t kNameRoom = 64;
    // The quotas of the team plans: bots of at least 10000 / 6000 / 4000 / 1000 / 150 points.
    static constexpr std::string_view k2x2Quota = "2/4/6/8/11";
    static constexpr std::string_view k3x3Quota = "1/3/4/9/14";
    static constexpr int k2x2PlanCalls = 31;
    static constexpr int k3x3PlanCalls = 32;

    // The bot names, in order.
    static constexpr std::array<std::string_view, 42> kDefaultNames = {
        "I should study", "Lol", "Pop", "Your mooom", "eater eatest", "nom nom nom", "longer",
        "lilli", "areum", "kom", "nuna", "ophidiophobia", "viper", "anaconda",
        "remember me?", "ignore me !!", "YOUR KING", "Eat Me", "What\u2019s this?", "smile more", "cari",
        "beea", "Im lost", "undeath", "fluffy", "eat him", "boom", "(*_*)",
        "Help! I\u2019m Lost!", "I\u2019m Doomed", "((^\u25BD^))", "AlaskanBullWorm", "wiggly", "babayaga", "babushka",
        "noodle tornado", "lodesea", "playas", "the D", "I m batman!", "your bla bla", "jsjsjsjs",
    };

    // `game` outlives the population. The class counts and MaxPopulation come from the scene's
    // "population" values, the duel start places from its "duel.positions".
    explicit Population(GameContext& game);

    // Fills in the match controller's hooks and starts the population routine.
    void OnStart() override;
    // The scoreboard cadence.
    void FixedUpdate() override;
    void OnDestroy() override;

    // Starts the population routine (a new classic or team match, ResetData).
    void Initialize();
    // Restarts the opening plan of the current mode; the top-up follows it.
    void SpawnPopulation();
    // Stops every routine of the population (before all snakes are cleared; a duel opening).
    void StopAllRoutines();
    void StopSnakeLoading() { StopAllRoutines(); }
    // Stops the opening plan and the top-up only.
    void StopAllSnakeIncrease();

    // One bot of `points` for `team` ("A", "B", "C" or "" outside a team match), unless the live
    // snake count is at MaxPopulation. `type` is not used. The bot, or null when none was made.
    std::shared_ptr<ECSSnake> SpawnSnake(int points, int type, std::string team);
    // One team bot whose size fills the first quota of `numbers` ("q1/q2/q3/q4/q5") that the
    // whole arena has not met yet. The bot, or null.
    std::shared_ptr<ECSSnake> SpawnSnakeAITeam(std::string team, std::string_view numbers);
    // The three duel bots of 150 points at duel places 1 to 3; the cap is not consulted.
    void AddSnakesDuel();

    // A name not handed out yet in this cycle of 42; a new cycle starts when all are used.
    [[nodiscard]] std::string GetRandomName();
    // Ranks the snakes onto the board of the current mode (see the .cpp for the rules).
    void UpdateScoreBoard();
    // Published points of every snake of `team` in the spawner's table, dead ones included.
    [[nodiscard]] int GetTotalTeamScore(std::string_view team) const;
    // Takes the crown off the snake that wears it and puts it on the leading snake named `name`
    // (the first live one in table order, as the board ranks it); a namesake gets no crown.
    void UpdateCrownedSnake(const std::string& name);

    // The ranking of the last classic or duel board refresh, top first: every live snake once per
    // name. Valid until the next refresh.
    [[nodiscard]] std::span<const ScoreEntry> Ranking() const { return {ranking_.data(), ranked_}; }
    // The player's place (1 = top) in Ranking(), or 0 when the player is not on it.
    [[nodiscard]] int PlayerRank() const;
    // The player's place on the last refresh that ranked the current player snake (which stays
    // known after its death), or 0 when no refresh has ranked it.
    [[nodiscard]] int LastPlayerRank() const;
    // Team totals of the last team board refresh, for teams A, B, C (C is 0 in 2x2).
    [[nodiscard]] const std::array<int, kTeamCount>& TeamTotals() const { return teamTotals_; }

    // Size classes of the classic opening plan, and the cap on live snakes (the player included).
    int small = 0, medium = 0, big = 0, reallybig = 0, superbig = 0;
    int MaxPopulation = 20;

    int updateScoreFrequency = 0;

    // The boards, top row first. The renderer draws them; they hold "-" on a row with nobody.
    std::array<ui::Text, kScoreRows> nameText, scoreText;
    std::array<ui::Text, kDuelScoreRows> nameTextDuel, scoreTextDuel;
    std::array<ColoredText, kTeamCount> teamsScore;
    std::array<ColoredText, kTeamCount> teamsLabels{{{{true, "A"}}, {{true, "B"}}, {{true, "C"}}}};
    std::array<ui::Panel, kTeamCount> teamsScoreObj{{{true}, {true}, {false}}};

    std::vector<std::string> defaultNames;
    std::vector<std::string> tempNames;
    std::string topperName = "none";
    std::string lastTopperName = "none";

    // Element 0 is the duel player's (the duel controller uses it), 1 to 3 the duel bots'.
    std::array<engine::float3, 4> duelMode_Position{};

    inline static Population* instance = nullptr;

private:
    [[nodiscard]] SnakeSpawner* Spawner() const;
    [[nodiscard]] bool DuelMatch() const;
    [[nodiscard]] bool TeamMatch() const;
    [[nodiscard]] bool ThreeTeams() const;
    [[nodiscard]] std::optional<MaskPicture> RandomMask(int odds);
    void UpdateTeamBoard();
    void UpdateTopOneTracking();
    engine::Routine PopulationRoutine();
    engine::Routine SpawnSnakePopulation();
    engine::Routine CheckSpawnSnake();
    void TopUp();
    [[nodiscard]] ECSSnake* FirstLiveNamed(const std::string& name) const;

    GameContext& game_;
    // The first ranked_ are the last refresh's ranking; the rest keep their room for later ones.
    std::vector<ScoreEntry> ranking_;
    std::size_t ranked_ = 0;
    std::array<int, kTeamCount> teamTotals_{};
    bool playerWearsCrown_ = false;  // as the last board refresh saw it
    engine::Entity crownedHead_;     // the head wearing the crown, null for none
    engine::Entity rankedPlayerHead_;  // the player snake LastPlayerRank is about
    int lastPlayerRank_ = 0;
};
