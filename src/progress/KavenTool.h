#pragma once
// Flags and counters shared by the match controller, the reward widgets and the publisher layer,
// and the few preference helpers they use: the all-time high score, the counters that pace the
// bundle offer and the free-skin panel, first-time flags and the random pick of a free-skin mask.
//
// Contract with the Game: the fields are one State per Game, made with the Game's store and random
// source and at their launch values. The static members are references into `live_`, the state of
// the current Game, which the Game trades for its own with SwapState() as it is made current (see
// src/game/SingletonBinding.h), so two Games never share a counter. References rather than
// accessors keep the field syntax of every caller (KavenTool::IsStartTimer = true) and stay valid
// for good; what they refer to is always the current Game's. The preference operations need a
// store (asserted): with no Game current there is none. Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class Behaviour;
class PlayerPrefs;
class Random;
}

class KavenTool {
public:
    // Everything the class keeps, at its launch values (see the fields below for their meaning).
    struct State {
        bool IsStartTimer = false;
        bool IsFirstMainMenu = false;
        bool IsReturnGame = false;
        bool IsOpenHealthSystem = false;
        std::int32_t GameTime = 3600;
        std::int32_t PlayAdCount = 0;
        std::string BtnContent = "好的";
        bool IsLoading = false;
        bool IsLoadingInters = false;
        bool IsLevelEnd = false;
        bool CanSkip = false;
        bool IsLoadingIntes = false;
        bool CanShowUpgrade = false;
        bool HasLoadHelper = false;
        std::int32_t ADTime = 0;
        std::int32_t GameMode = 1;
        bool CanAutoAttack = false;
        std::int32_t GetChestNum = 0;
        std::int64_t GetCoinsNum = 0;
        std::int32_t AutoTimer = 0;
        std::int32_t CurrentUnLockLevel = 0;
        std::int32_t CurrentLevel = 1;
        std::int32_t CurrentPosSolt = 0;
        std::vector<std::int32_t> CurrentListId;
        std::int32_t TableIndex = 0;
        std::int32_t CurrentId = 0;
        std::vector<engine::Behaviour*> itemRewards;
        std::int32_t RandomNum = 0;
        std::function<void(int table, int id)> showMaskOnDisplaySnake;
        engine::PlayerPrefs* prefs = nullptr;  // the Game's store, not owned
        engine::Random* random = nullptr;      // the Game's random source, not owned
    };

    // Trades the current state for `other`; twice gives both back. Allocates nothing.
    static void SwapState(State& other) noexcept { std::swap(live_, other); }
    // Every field back to its value at launch (the hook included); the store and the random source stay.
    static void Reset();
    // The bound store, or null.
    [[nodiscard]] static engine::PlayerPrefs* BoundPrefs() { return live_.prefs; }
    // Makes `random` the source the random picks draw from and returns the one it replaces.
    static engine::Random* SwapRandom(engine::Random* random) noexcept { return std::exchange(live_.random, random); }

    // The auto timer in seconds, capped at an hour when read (the cap is stored too).
    [[nodiscard]] static std::int32_t AUTOTIMER();
    static void AUTOTIMER(std::int32_t value) { AutoTimer = value; }
    // Ten more minutes on the auto timer, then StartAutoAttack on the bus.
    static void SetAutoTimer();

    // Keeps the best score ever seen under "PlayerScore"; saves the store when it rises.
    static void SetHighScore(int score);
    // Stores the chosen mask and shows the mask of (TableIndex, CurrentId) on the menu's display
    // snake through `showMaskOnDisplaySnake`.
    static void SetMask(int maskId, int tabIndex);

    // One of the mask tables 0, 1, 2, 3, 5, uniformly (4 has no masks).
    [[nodiscard]] static int GetRandomTableIndex();
    // Refills CurrentListId with the candidate ids of `tableIndex`.
    static void GetRandomId(int tableIndex);
    // The last mask id of a table; 0 for table 4 and for any index outside 0..5.
    [[nodiscard]] static int GetLastId(int tableIndex);
    // Picks the free-skin trial mask into TableIndex and CurrentId.
    static void GetRandowData();

    // False the first time ever, true afterwards.
    [[nodiscard]] static bool CanShowToggle_Sign();
    // False on the first three calls ever, true afterwards.
    [[nodiscard]] static bool CanShowToggle_Skin();

    static void SetGameOverCount();
    [[nodiscard]] static std::int32_t GetGameOverCount();
    static void SetSkinPanelCount();
    [[nodiscard]] static std::int32_t GetSkinPanelCount();

private:
    static State live_;  // defined with the class's code

public:
    inline static bool& IsStartTimer = live_.IsStartTimer;
    inline static bool& IsFirstMainMenu = live_.IsFirstMainMenu;
    inline static bool& IsReturnGame = live_.IsReturnGame;
    static constexpr std::string_view Verified = "verified";
    static constexpr std::string_view NonAge = "nonage";
    inline static bool& IsOpenHealthSystem = live_.IsOpenHealthSystem;
    inline static std::int32_t& GameTime = live_.GameTime;
    inline static std::int32_t& PlayAdCount = live_.PlayAdCount;
    inline static std::string& BtnContent = live_.BtnContent;
    inline static bool& IsLoading = live_.IsLoading;
    inline static bool& IsLoadingInters = live_.IsLoadingInters;
    inline static bool& IsLevelEnd = live_.IsLevelEnd;
    inline static bool& CanSkip = live_.CanSkip;
    inline static bool& IsLoadingIntes = live_.IsLoadingIntes;
    inline static bool& CanShowUpgrade = live_.CanShowUpgrade;
    inline static bool& HasLoadHelper = live_.HasLoadHelper;
    inline static std::int32_t& ADTime = live_.ADTime;
    inline static std::int32_t& GameMode = live_.GameMode;  // 1 classic, 2 duel, 3 team
    inline static bool& CanAutoAttack = live_.CanAutoAttack;
    inline static std::int32_t& GetChestNum = live_.GetChestNum;
    inline static std::int64_t& GetCoinsNum = live_.GetCoinsNum;
    inline static std::int32_t& AutoTimer = live_.AutoTimer;
    inline static std::int32_t& CurrentUnLockLevel = live_.CurrentUnLockLevel;
    inline static std::int32_t& CurrentLevel = live_.CurrentLevel;
    inline static std::int32_t& CurrentPosSolt = live_.CurrentPosSolt;
    static constexpr std::string_view Animals = "animals";
    static constexpr std::string_view Characters = "characters";
    static constexpr std::string_view Faces = "faces";
    static constexpr std::string_view Flags = "flags";
    static constexpr std::string_view Eggs = "egg";
    inline static std::vector<std::int32_t>& CurrentListId = live_.CurrentListId;
    inline static std::int32_t& TableIndex = live_.TableIndex;
    inline static std::int32_t& CurrentId = live_.CurrentId;
    // The floating reward items alive now; not owned.
    inline static std::vector<engine::Behaviour*>& itemRewards = live_.itemRewards;
    inline static std::int32_t& RandomNum = live_.RandomNum;

    // Last mask id per table, index = table.
    static constexpr std::array<int, 6> kLastIds = {27, 19, 11, 23, 0, 9};

    // Puts the mask of (table, id) on the menu's display snake and hides its eyes; set by the mask
    // screens. Empty: nothing is shown.
    inline static std::function<void(int table, int id)>& showMaskOnDisplaySnake = live_.showMaskOnDisplaySnake;

private:
    [[nodiscard]] static engine::PlayerPrefs& Prefs();
    [[nodiscard]] static engine::Random& Rng();
};
