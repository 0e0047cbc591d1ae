#pragma once
// Which emoji shows each mask picture: the table (category, number) -> emoji of assets/masks.json,
// one list per category in mask-number order, checked against the mask manager's category sizes.
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "customisation/MaskManager.h"

namespace render {

class MaskCatalog {
public:
    // The key of each category in the file, by tab index (the hats last).
    static constexpr std::array<const char*, MaskTab::kCount> kCategoryKeys = {
        "animals", "characters", "faces", "flags", "pros", "eggs", "hats"};

    // Reads and checks the file: every category present, as many emoji as the mask manager has
    // pictures in it, each one emoji sequence (1 to 32 bytes). On failure returns nothing and sets `error` to one line.
    [[nodiscard]] static std::optional<MaskCatalog> Load(const std::filesystem::path& file, std::string& error);
    // assets/masks.json of this build. A broken file is a start-up error: reported, and the
    // program stops.
    [[nodiscard]] static MaskCatalog LoadDefault();

    // The emoji of mask `number` of `category` (a tab index, 6 for the hats), or "" for none.
    [[nodiscard]] std::string_view Emoji(int category, int number) const;
    [[nodiscard]] std::string_view Emoji(const MaskPicture& mask) const { return Emoji(mask.category, mask.number); }
    [[nodiscard]] int Count(int category) const;

private:
    std::array<std::vector<std::string>, MaskTab::kCount> emoji_;
};

} // namespace render
