#pragma once
// The mask manager: the mask categories (the tabs of the mask screen) and how many pictures each
// holds, the current tab, and the random mask a bot wears. A mask is named by (category, number);
// its picture is drawn from that pair by the renderer.
//
// One per Game (BuildBots adds it); `instance` points at it while it lives.
#include <array>
#include <optional>

#include "engine/Behaviour.h"
#include "core/Material.h"

namespace engine {
class Random;
}

enum class MaskType : int { Normal = 0, Pro = 1, Egg = 2, Animals = 3, Characters = 4, Faces = 5, Flags = 6 };

// Tab index of each category.
namespace MaskTab {
inline constexpr int kAnimals = 0;
inline constexpr int kCharacters = 1;
inline constexpr int kFaces = 2;
inline constexpr int kFlags = 3;
inline constexpr int kPros = 4;
inline constexpr int kEggs = 5;
inline constexpr int kHats = 6;  // never a tab; only the preview reads a stored 6 as a hat
inline constexpr int kCount = 7;
inline constexpr int kShownTabs = 6;  // 0..5
} // namespace MaskTab

class MaskManager final : public engine::Behaviour {
public:
    // Pictures per category, by tab: animals, characters, faces, flags, pros (one per
    // achievement), eggs, hats.
    static constexpr std::array<int, MaskTab::kCount> kCategorySizes = {28, 20, 12, 24, 9, 10, 2};
    // The unlock-key prefix of the categories 0..5 ("animals12", "pro0", "egg3").
    static constexpr std::array<const char*, MaskTab::kShownTabs> kUnlockPrefixes = {
        "animals", "characters", "faces", "flags", "pro", "egg"};

    // `random` is the game's one Random; it must outlive the manager.
    explicit MaskManager(engine::Random& random);

    void OnCreate() override;

    // Selects the current tab: 1 characters, 2 faces, 3 flags, 4 pros, 5 eggs, anything else animals.
    void SetTab(int tab);
    // Mask `maskNum` of category `maskTab` (0..5); nothing outside those or past the category's end.
    [[nodiscard]] std::optional<MaskPicture> GetMask(int maskNum, int maskTab) const;
    // The same for categories 0, 1, 2, 3 and 5; nothing for 4 (pros).
    [[nodiscard]] std::optional<MaskPicture> GetSprite(int tableIndex, int maskId) const;
    // A category drawn uniformly from 0..5, then a mask drawn uniformly from it.
    [[nodiscard]] MaskPicture GetRandomMask();

    // Pictures in category `tab`, 0 for no such category.
    [[nodiscard]] static int CategorySize(int tab);
    // The number of pictures of the current tab (the `masks` of the mask screen).
    [[nodiscard]] int MaskCount() const { return CategorySize(masks); }

    int masks = MaskTab::kAnimals;  // the category the current tab shows
    int tabIndex = 0;
    int hatCount = 2;

    inline static MaskManager* instance = nullptr;

private:
    engine::Random& random_;
};
