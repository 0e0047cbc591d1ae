#pragma once
// Process-wide flags and counters shared by the match controller, the reward widgets and the
// publisher layer, and the few preference helpers they use: the all-time high score, the counters
// that pace the bundle offer and the free-skin panel, first-time flags and the random pick of a
// free-skin mask.
//
// Contract with the Game: the fields are process-wide, so BuildMatch calls Bind() with the store
// and the random source of the new Game, which also puts every field back to its launch value;
// the match controller calls Unbind() when it goes. The preference operations need a bound store
// (asserted). Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Behaviour;
class PlayerPrefs;
class Random;
}

class KavenTool {
public:
    static void Bind(engine::PlayerPrefs* prefs, engine::Random* random);
    static void Unbind();
    // Every field back to its value at launch (the hook included).
    static void Reset();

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

    inline static bool IsStartTimer = false;
    inline static bool IsFirstMainMenu = false;
    inline static bool IsReturnGame = false;
    static constexpr std::string_view Verified = "verified";
    static constexpr std::string_view NonAge = "nonage";
    inline static bool IsOpenHealthSystem = false;
    inline static std::int32_t GameTime = 3600;
    inline static std::int32_t PlayAdCount = 0;
    inline static std::string BtnContent = "好的";
    inline static bool IsLoading = false;
    inline static bool IsLoadingInters = false;
    inline static bool IsLevelEnd = false;
    inline static bool CanSkip = false;
    inline static bool IsLoadingIntes = false;
    inline static bool CanShowUpgrade = false;
    inline static bool HasLoadHelper = false;
    inline static std::int32_t ADTime = 0;
    inline static std::int32_t GameMode = 1;  // 1 classic, 2 duel, 3 team
    inline static bool CanAutoAttack = false;
    inline static std::int32_t GetChestNum = 0;
    inline static std::int64_t GetCoinsNum = 0;
    inline static std::int32_t AutoTimer = 0;
    inline static std::int32_t CurrentUnLockLevel = 0;
    inline static std::int32_t CurrentLevel = 1;
    inline static std::int32_t CurrentPosSolt = 0;
    static constexpr std::string_view Animals = "animals";
    static constexpr std::string_view Characters = "characters";
    static constexpr std::string_view Faces = "faces";
    static constexpr std::string_view Flags = "flags";
    static constexpr std::string_view Eggs = "egg";
    inline static std::vector<std::int32_t> CurrentListId;
    inline static std::int32_t TableIndex = 0;
    inline static std::int32_t CurrentId = 0;
    // The floating reward items alive now; not owned.
    inline static std::vector<engine::Behaviour*> itemRewards;
    inline static std::int32_t RandomNum = 0;

    // Last mask id per table, index = table.
    static constexpr std::array<int, 6> kLastIds = {27, 19, 11, 23, 0, 9};

    // Puts the mask of (table, id) on the menu's display snake and hides its eyes; set by the mask
    // screens. Empty: nothing is shown.
    inline static std::function<void(int table, int id)> showMaskOnDisplaySnake;

private:
    [[nodiscard]] static engine::PlayerPrefs& Prefs();
    [[nodiscard]] static engine::Random& Rng();

    inline static engine::PlayerPrefs* prefs_ = nullptr;
    inline static engine::Random* random_ = nullptr;
};
