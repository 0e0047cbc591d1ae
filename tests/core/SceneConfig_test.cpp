/*
 * Loads scene settings from JSON and checks both outcomes: the shipped scene loads and its values
 * fit together, while a damaged copy is refused with an error naming the file and the dotted key.
 * The damaged copies are made from the shipped scene, one fault at a time, so that file has to be
 * good for those cases to mean anything. Colour strings are checked on their own.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "core/Assets.h"
#include "core/SceneConfig.h"

namespace {

namespace fs = std::filesystem;

TEST(SceneConfig, ShippedSceneLoads) {
    std::string error;
    const auto scene = SceneConfig::Load(AssetsDir() / "scene.json", error);
    ASSERT_TRUE(scene) << error;
    EXPECT_FALSE(scene->playerSpawnPoints.empty());
    EXPECT_FALSE(scene->aiSpawnPoints.empty());
    EXPECT_GE(scene->food.foodColors.size(), 6u);
    EXPECT_GT(scene->colliders.foodDetector, scene->colliders.head);
    const auto& p = scene->population;
    EXPECT_LE(p.small + p.medium + p.big + p.reallybig + p.superbig, p.maxPopulation - 1)
        << "the opening plan leaves room for the player";
}

TEST(SceneConfig, BrokenValuesNameTheFileAndKey) {
    std::ifstream in(AssetsDir() / "scene.json");
    const nlohmann::json good = nlohmann::json::parse(in);
    const fs::path file = fs::temp_directory_path() / "quillorn-scene-test.json";

    // `pointer` places the bad value in the document and `key` is the path the error must show:
    // "/food/foodColors/2" is reported as "food.foodColors.2". Some values have the wrong type,
    // such as "big"; others, such as 0.5, are numbers refused for their size.
    const struct {
        const char* pointer;
        nlohmann::json value;
        const char* key;
    } cases[] = {
        {"/colliders/head", "big", "colliders.head"},
        {"/colliders/foodDetector", 0.5, "colliders.foodDetector"},
        {"/colliders/botSensorGrowth", 1.5, "colliders.botSensorGrowth"},
        {"/food/foodColors/2", "orange", "food.foodColors.2"},
        {"/food/minFoodSize", 9, "food.minFoodSize"},
        {"/duel/positions", nlohmann::json::array({{0, 0, 0}}), "duel.positions"},
        {"/population/maxPopulation", 41, "population.maxPopulation"},
        {"/playerSpawnPoints/0/baby", nlohmann::json::array({1, 2}), "playerSpawnPoints.0.baby"},
    };
    for (const auto& c : cases) {
        // Each case starts from a new copy, so an earlier fault can't be the one reported.
        nlohmann::json doc = good;
        doc[nlohmann::json::json_pointer(c.pointer)] = c.value;
        // The temporary stream closes at the end of the statement, so the file is complete before
        // Load reads it.
        std::ofstream(file) << doc.dump();
        std::string error;
        EXPECT_FALSE(SceneConfig::Load(file, error)) << c.key;
        EXPECT_NE(error.find(c.key), std::string::npos) << error;
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    }

    nlohmann::json missing = good;
    missing["snake"].erase("pointsForScale");
    std::ofstream(file) << missing.dump();
    std::string error;
    EXPECT_FALSE(SceneConfig::Load(file, error));
    EXPECT_NE(error.find("snake.pointsForScale\" is missing"), std::string::npos) << error;

    std::ofstream(file) << "{ not json";
    EXPECT_FALSE(SceneConfig::Load(file, error));
    EXPECT_NE(error.find("not valid JSON"), std::string::npos);
    fs::remove(file);
}

TEST(SceneConfig, Colours) {
    // Each pair of digits is scaled to 0..1, so ff gives 1. Six digits mean an alpha of 1; eight
    // carry their own.
    EXPECT_EQ(ParseColor("#ff0000"), (Color{1, 0, 0, 1}));
    EXPECT_EQ(ParseColor("#00000000"), (Color{0, 0, 0, 0}));
    // Signs and spaces are not hexadecimal digits, however a number reader might take them.
    for (const char* bad : {"ff0000", "#ff00", "#gg0000", "#ff0000ff00", "", "#-1-1-1", "# f0000", "#+f+f+f"})
        EXPECT_FALSE(ParseColor(bad)) << bad;
}

} // namespace
