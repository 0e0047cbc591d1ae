#pragma once
// The local leaderboard: ten made-up rivals and the player's own best score, best first, the rows
// coming up one after another when the panel opens.
//
// One per Game; `_instance` is bound to the current Game's (SingletonBinding).
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/Widgets.h"
#include "engine/Behaviour.h"
#include "engine/Random.h"

class GameContext;

// One entry of the board.
struct Character {
    int Id = 0;
    std::string Name;
    int Score = 0;
};

// One row of the panel: which entry it shows, and its two texts.
struct LeaderboardItem {
    int Index = 0;
    bool active = false;
    ui::Text m_txtName;
    ui::Text m_txtScore;
};

class LeaderBoard final : public engine::Behaviour {
public:
    static constexpr int kRivals = 10;
    static constexpr int kPlayerId = 11;
    static constexpr int kLowestRivalScore = 40000;   // rivals score from this …
    static constexpr int kHighestRivalScore = 79999;  // … to this, both included
    static constexpr float kRevealWait = 0.2f;        // game seconds before the first row
    static constexpr float kRevealStep = 0.1f;        // game seconds between two rows
    // The name the player goes by on the board (the string tables have it as "leaderboard.player").
    static constexpr std::string_view kPlayerName = "玩家";
    static constexpr std::string_view kFallbackName = "52d5g";
    // What the rivals' names are made of ("k" twice).
    static constexpr std::array<std::string_view, 24> strs = {"a", "2", "b", "c", "9", "z", "4", "d",
                                                              "e", "k", "m", "n", "k", "j", "Q", "S",
                                                              "5", "0", "6", "7", "f", "r", "t", "x"};

    // `game` outlives the board. The rivals are drawn from a source of their own, seeded from the
    // game's seed, so opening the board never changes a match.
    explicit LeaderBoard(GameContext& game);

    // Makes the rivals and ranks them with the player.
    void OnCreate() override;

    // Ten new rivals and the player with the stored best score, ranked.
    void GetCharacters();
    // A name of 3 to 8 characters of `strs`.
    [[nodiscard]] static std::string GetRandomName(engine::Random& random);
    [[nodiscard]] static int GetRandomScore(engine::Random& random);
    // The close button: the banner back, the gift items may fall again, the panel hidden.
    void OnBtnClick();

    // The panel: opening it hides the rows, ranks the player's best afresh and reveals the rows.
    ui::Panel panel;
    ui::Button btn;
    std::vector<LeaderboardItem> items;  // one row per entry, in ranked order
    std::vector<Character> Characters;

    inline static LeaderBoard* _instance = nullptr;

private:
    void Rank();
    void FillRow(LeaderboardItem& row);
    engine::Routine Reveal();

    GameContext& game_;
    engine::Random random_;
    std::vector<Character> rivals_;
};
