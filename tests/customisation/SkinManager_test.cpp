/*
 * Covers the way from the skin file to the menu preview: loading and checking the colour
 * catalogue, handing it to SkinManager, and building a LooknFeelDisplay from it and the saved
 * preferences. Broken catalogues are written to temporary files, while the manager and preview
 * tests use the shipped one. A preview needs its preferences set and a SkinManager in place before
 * it is added, since its look is checked straight after the Add.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>

#include "customisation/LooknFeelDisplay.h"
#include "customisation/SkinManager.h"
#include "engine/PlayerPrefs.h"
#include "engine/Scene.h"
#include "game/Game.h"
#include "core/PrefKeys.h"
#include "core/Assets.h"
#include "core/SceneConfig.h"

namespace {

namespace fs = std::filesystem;

// A failed load is reported with its error, and an empty catalogue is returned so that the calling
// test can go on.
SkinCatalogue Shipped() {
    std::string error;
    auto c = SkinCatalogue::Load(AssetsDir() / "color_templates.json", error);
    EXPECT_TRUE(c.has_value()) << error;
    return c.value_or(SkinCatalogue{});
}

// Owns a temporary file for as long as the object lives. The random number in the name keeps test
// runs at the same time from sharing a file.
class CatalogueFile {
public:
    explicit CatalogueFile(const std::string& text)
        : path_(fs::temp_directory_path() / ("quillorn-skins-" + std::to_string(std::random_device{}()) + ".json")) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before a test opens the file.
        std::ofstream(path_) << text;
    }
    ~CatalogueFile() { fs::remove(path_); }
    [[nodiscard]] const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// A valid catalogue with `extra` spliced in place of one of its parts.
std::string Catalogue(const std::string& available, const std::string& teams, const std::string& def) {
    // The arguments are pasted in as raw JSON, so a string value needs its own quotes, and a case
    // can pass a value of the wrong type, such as 3 for the default colour.
    return "{\"availableColorTemplate\": " + available + ", \"teamBasedColorTemplate\": " + teams +
           ", \"defaultSkinColor\": " + def + "}";
}
// These eight, together with kTeams and a proper default colour, make a catalogue that loads, so a
// case using them can fail only through the part it breaks.
const std::string kEight = R"([{"colors":["#111111"]},{"colors":["#222222"]},{"colors":["#333333"]},
    {"colors":["#444444"]},{"colors":["#555555"]},{"colors":["#666666"]},{"colors":["#777777"]},{"colors":["#888888"]}])";
const std::string kTeams = R"([{"colors":["#ff0000"]},{"colors":["#00ff00"]},{"colors":["#0000ff"]}])";

} // namespace

TEST(SkinCatalogue, TheShippedCatalogueLoads) {
    const SkinCatalogue c = Shipped();
    EXPECT_GE(c.availableColorTemplate.size(), 8u);
    EXPECT_EQ(c.teamBasedColorTemplate.size(), 3u);
}

TEST(SkinCatalogue, ABrokenFileNamesTheKeyAtFault) {
    struct Case {
        const char* name;
        std::string text;
        const char* key;
    };
    // Each key is a piece of the expected message. For a bad value it is the path to it with
    // indexes from 0: availableColorTemplate.0.colors.0 is the first colour of the first template.
    const std::vector<Case> cases = {
        {"not JSON", "{", "not valid JSON"},
        {"no templates", R"({"teamBasedColorTemplate": [], "defaultSkinColor": "#ffffff"})", "\"availableColorTemplate\" is missing"},
        {"bad colour", Catalogue(R"([{"colors":["red"]}])", kTeams, "\"#ffffff\""), "availableColorTemplate.0.colors.0"},
        {"empty template", Catalogue(R"([{"colors":[]}])", kTeams, "\"#ffffff\""), "availableColorTemplate.0.colors"},
        {"two teams", Catalogue(kEight, R"([{"colors":["#ff0000"]},{"colors":["#00ff00"]}])", "\"#ffffff\""),
         "exactly 3"},
        {"too few for bots", Catalogue(R"([{"colors":["#111111"]},{"colors":["#222222"]},{"colors":["#333333"]},
            {"colors":["#444444"]},{"colors":["#555555"]},{"colors":["#666666"]},{"colors":["#777777"]}])",
                                       kTeams, "\"#ffffff\""),
         "at least 7"},
        {"no default colour", Catalogue(kEight, kTeams, "3"), "defaultSkinColor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CatalogueFile file(c.text);
        std::string error;
        EXPECT_FALSE(SkinCatalogue::Load(file.path(), error).has_value());
        EXPECT_NE(error.find(c.key), std::string::npos) << error;
        // The message has to name the file as well as the key.
        EXPECT_NE(error.find(file.path().string()), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(SkinCatalogue::Load("/no/such/file.json", error).has_value());
    EXPECT_NE(error.find("/no/such/file.json: is missing"), std::string::npos);

    // The counterpart to the cases above: with all three parts intact the same helper gives a file
    // that loads, so their failures don't come from the helper.
    const CatalogueFile good(Catalogue(kEight, kTeams, "\"#ffffff\""));
    EXPECT_TRUE(SkinCatalogue::Load(good.path(), error).has_value()) << error;
}

// The skin managers and previews below join a Game's scene, which binds the last one added.
TEST(SkinManager, TeamLettersPickTheirTemplateAndShufflingPermutesThem) {
    Game game(GameOptions{.seed = 5});
    engine::Scene& scene = game.scene;
    SkinManager& skins = scene.Add<SkinManager>(scene.random, Shipped());
    EXPECT_EQ(SkinManager::_instance, &skins);
    // Copies taken before any shuffle, to compare against once the manager's own array has been
    // reordered.
    const auto a = skins.teamBasedColorTemplate[0], b = skins.teamBasedColorTemplate[1], c = skins.teamBasedColorTemplate[2];
    EXPECT_EQ(skins.GetTeamBasedColorTemplate("A"), a);
    EXPECT_EQ(skins.GetTeamBasedColorTemplate("B"), b);
    EXPECT_EQ(skins.GetTeamBasedColorTemplate("C"), c);
    // An empty or unknown letter gets the same template as A.
    EXPECT_EQ(skins.GetTeamBasedColorTemplate(""), a);
    EXPECT_EQ(skins.GetTeamBasedColorTemplate("D"), a);

    // Keyed by the templates' addresses, so two templates with equal colours would still count as
    // different.
    std::map<std::vector<const ColorTemplate*>, int> orders;
    for (int i = 0; i < 300; ++i) {
        skins.ShuffleTeamColors();
        std::vector<const ColorTemplate*> order;
        for (const auto& t : skins.teamBasedColorTemplate) order.push_back(t.get());
        ++orders[order];
        // Sorting both lists takes the order out of the comparison, leaving only the question
        // whether the same three templates are there.
        std::vector<const ColorTemplate*> sorted = order, expected{a.get(), b.get(), c.get()};
        std::sort(sorted.begin(), sorted.end());
        std::sort(expected.begin(), expected.end());
        ASSERT_EQ(sorted, expected) << "a shuffle lost or doubled a template";
    }
    // Three templates have 3 * 2 * 1 = 6 orders. With 300 even shuffles, the chance of missing one
    // is negligible.
    EXPECT_EQ(orders.size(), 6u) << "every order of three comes up";
    skins.Destroy();
    // The instance is checked only after the frame has ended, once the destroyed manager has been
    // cleared away.
    scene.EndFrame();
    EXPECT_EQ(SkinManager::_instance, nullptr);
}

TEST(LooknFeelDisplay, ThePreviewShowsTheSavedSkinOrTheDefaultColour) {
    Game game(GameOptions{.seed = 1});
    engine::Scene& scene = game.scene;
    engine::PlayerPrefs prefs;
    SkinManager& skins = scene.Add<SkinManager>(scene.random, Shipped());
    {
        // Nothing has been saved yet, so the preview makes do with a template of one colour, the
        // catalogue's default.
        LooknFeelDisplay& preview = scene.Add<LooknFeelDisplay>(prefs, skins);
        ASSERT_TRUE(preview.selectedColorTemplate);
        ASSERT_EQ(preview.selectedColorTemplate->colors.size(), 1u);
        EXPECT_EQ(preview.selectedColorTemplate->colors[0], skins.defaultSkinColor);
        preview.Destroy();
        scene.EndFrame();
    }
    // 0 is tried because it is a real saved index and must not be taken for nothing saved.
    for (const int saved : {0, 3}) {
        prefs.Set(kSkinIndex, saved);
        LooknFeelDisplay& preview = scene.Add<LooknFeelDisplay>(prefs, skins);
        EXPECT_EQ(LooknFeelDisplay::_instance, &preview);
        // The preview points at the catalogue's own template, not at a copy with the same colours.
        EXPECT_EQ(preview.selectedColorTemplate, skins.availableColorTemplate[static_cast<std::size_t>(saved)]);
        preview.Destroy();
        scene.EndFrame();
    }
    // An index the catalogue no longer has falls back to the first-launch look.
    prefs.Set(kSkinIndex, 99);
    const LooknFeelDisplay& preview = scene.Add<LooknFeelDisplay>(prefs, skins);
    EXPECT_EQ(preview.selectedColorTemplate->colors[0], skins.defaultSkinColor);
}

TEST(LooknFeelDisplay, TheSavedMaskGivesThePreviewItsLook) {
    struct Case {
        int mask, tab;
        bool disc, eyes;
        std::optional<MaskPicture> picture, hat;
        // What the preferences hold once the preview is built, as building it can correct the
        // saved mask.
        int savedMask;
    };
    // Mask 99 is past the end of its category, so it becomes 0 and is saved that way. -1 means no
    // mask and is kept, and with it the eyes show. Tab 9 matches no category: there is no picture
    // and no eyes, but the saved 4 is left alone.
    const Case cases[] = {
        {3, 2, true, false, MaskPicture{2, 3}, std::nullopt, 3},   // a face sits on a disc of colour 0
        {5, 0, false, false, MaskPicture{0, 5}, std::nullopt, 5},  // an animal covers the eyes
        {99, 0, false, false, MaskPicture{0, 0}, std::nullopt, 0}, // past the category: mask 0
        {1, 6, false, true, std::nullopt, MaskPicture{6, 1}, 1},   // a hat over the plain head
        {-1, 3, false, true, std::nullopt, std::nullopt, -1},      // no mask
        {4, 9, false, false, std::nullopt, std::nullopt, 4},       // no such tab: no picture
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mask << " of tab " << c.tab);
        engine::Scene scene(1);
        // Fresh preferences for each case, because a preview can write to them and would otherwise
        // affect the next row.
        engine::PlayerPrefs prefs;
        // Selects template 0, so that the colours below can be compared with its first colour.
        prefs.Set(kSkinIndex, 0);
        prefs.Set(kPlayerMask, c.mask);
        prefs.Set(kTabIndex, c.tab);
        SkinManager& skins = scene.Add<SkinManager>(scene.random, Shipped());
        const LooknFeelDisplay& preview = scene.Add<LooknFeelDisplay>(prefs, skins);
        const Color first = skins.availableColorTemplate[0]->colors[0];
        // A face on a disc is kept in smiley_image, and other masks in maskPicture, so the flag
        // also decides which field to check.
        EXPECT_EQ(preview.smiley.active, c.disc);
        if (c.disc) {
            EXPECT_EQ(preview.smiley.color, first);
            EXPECT_EQ(preview.smiley_image, c.picture);
        } else {
            EXPECT_EQ(preview.maskPicture, c.picture);
        }
        EXPECT_EQ(preview.eyes, c.eyes);
        EXPECT_EQ(preview.hatPicture, c.hat);
        if (c.hat) {
            EXPECT_EQ(preview.maskRenderer.color, preview.color1) << "the head under a hat";
        }
        if (c.mask == -1) {
            EXPECT_EQ(preview.maskRenderer.color, first) << "no mask: the head wears colour 0";
        }
        EXPECT_EQ(prefs.Get(kPlayerMask), c.savedMask);
    }
}
