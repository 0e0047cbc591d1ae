#pragma once
// The skin catalogue: the colour templates a player may wear, the three team templates and the
// preview's colour for a player who never chose a skin. Loaded from assets/color_templates.json.
//
// Templates are shared objects: the spawner changes the alpha of their colours in place, and the
// change lasts as long as this game context.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ColorTemplate.h"
#include "engine/Behaviour.h"
#include "engine/Random.h"

// The catalogue file as read, before it is shared out.
struct SkinCatalogue {
    std::vector<ColorTemplate> availableColorTemplate;
    std::vector<ColorTemplate> teamBasedColorTemplate;  // exactly 3: teams "A", "B", "C"
    Color defaultSkinColor;

    // Bots wear the templates left once entry 1 and every template of more than 3 colours are
    // taken out; each match picks this many of them.
    static constexpr std::size_t kBotTemplatesPerMatch = 7;

    // Reads and checks the file; on failure returns nothing and sets `error` to one line naming
    // the file and the key.
    [[nodiscard]] static std::optional<SkinCatalogue> Load(const std::filesystem::path& file, std::string& error);
    // The catalogue of this build. A broken file is a start-up error: reported, and the program stops.
    [[nodiscard]] static SkinCatalogue LoadDefault();
};

class SkinManager final : public engine::Behaviour {
public:
    // `random` is the game's one Random; it must outlive the manager.
    SkinManager(engine::Random& random, const SkinCatalogue& catalogue);


    // Entry 0 for "A", 1 for "B", 2 for "C"; any other text gets entry 0.
    [[nodiscard]] std::shared_ptr<ColorTemplate> GetTeamBasedColorTemplate(std::string_view team) const;
    // Puts the team templates in a fresh random order, so the sides of a team match change colours.
    void ShuffleTeamColors();
    // The skin saved under "skin_index", or nothing when none is saved or the index is outside the
    // catalogue.
    [[nodiscard]] std::shared_ptr<ColorTemplate> SkinAt(int index) const;

    std::vector<std::shared_ptr<ColorTemplate>> availableColorTemplate;  // display order; the last is never offered
    std::vector<std::shared_ptr<ColorTemplate>> teamBasedColorTemplate;
    Color defaultSkinColor;

    static SkinManager* _instance;

private:
    engine::Random& random_;
};
