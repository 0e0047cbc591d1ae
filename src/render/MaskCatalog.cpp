/*
 * Turns a JSON file of emoji lists into one vector per mask category and answers lookups by
 * category and number. Load fills a local catalog and returns it only once all lists have passed,
 * so a caller gets a complete table or nothing. The lookups check their indices and give an empty
 * view or a count of 0 outside the table.
 */
#include "render/MaskCatalog.h"

#include "core/Assets.h"

namespace render {
namespace {

// The longest emoji sequence a mask uses is a few code points (a flag is two); anything past this
// is text, not one picture.
constexpr std::size_t kMaxEmojiBytes = 32;

} // namespace

std::optional<MaskCatalog> MaskCatalog::Load(const std::filesystem::path& file, std::string& error) {
    const std::optional<nlohmann::json> document = ReadJsonFile(file, error);
    if (!document) return std::nullopt;
    MaskCatalog catalog;
    for (int tab = 0; tab < MaskTab::kCount; ++tab) {
        const char* key = kCategoryKeys[static_cast<std::size_t>(tab)];
        const auto it = document->find(key);
        if (it == document->end() || !it->is_array()) {
            error = file.string() + ": \"" + key + "\" must be a list of emoji";
            return std::nullopt;
        }
        // An entry's place in its list is its mask number, so one left out would shift each later
        // mask to its neighbour's picture.
        const int expected = MaskManager::CategorySize(tab);
        if (static_cast<int>(it->size()) != expected) {
            error = file.string() + ": \"" + key + "\" has " + std::to_string(it->size()) + " emoji, the mask manager " +
                    std::to_string(expected);
            return std::nullopt;
        }
        for (std::size_t i = 0; i < it->size(); ++i) {
            const nlohmann::json& entry = (*it)[i];
            // The type test must come first, as get_ref throws on a value that is not a string.
            // The limit counts bytes: a flag of two four-byte code points takes 8 of the 32.
            if (!entry.is_string() || entry.get_ref<const std::string&>().empty() ||
                entry.get_ref<const std::string&>().size() > kMaxEmojiBytes) {
                error = file.string() + ": \"" + key + "." + std::to_string(i) + "\" must be one emoji";
                return std::nullopt;
            }
            catalog.emoji_[static_cast<std::size_t>(tab)].push_back(entry.get<std::string>());
        }
    }
    return catalog;
}

MaskCatalog MaskCatalog::LoadDefault() { return LoadRequiredAsset("masks.json", Load); }

// The view points into the catalog's own string, so it must not outlive the catalog.
std::string_view MaskCatalog::Emoji(int category, int number) const {
    if (category < 0 || category >= MaskTab::kCount) return {};
    const auto& list = emoji_[static_cast<std::size_t>(category)];
    if (number < 0 || number >= static_cast<int>(list.size())) return {};
    return list[static_cast<std::size_t>(number)];
}

int MaskCatalog::Count(int category) const {
    if (category < 0 || category >= MaskTab::kCount) return 0;
    return static_cast<int>(emoji_[static_cast<std::size_t>(category)].size());
}

} // namespace render
