#pragma once
// The authored values of the main scene, loaded once from assets/scene.json and checked at load.
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/ColorTemplate.h"
#include "engine/Math.h"

struct PlayerSpawnPointConfig {
    engine::float3 position;
    engine::float3 baby;  // where the baby companion starts
};

struct SceneConfig {
    // Every authored place on the floor (spawn points, babies, duel positions) lies this close to
    // the middle of the field: the classic field's radius (FoodSpawner::kArenaRadius).
    static constexpr float kFieldRadius = 340;

    struct Camera {
        float height = 100;
        float startSize = 30;  // world units from the middle of the view to its top
        engine::float3 duelPosition{0, 50, 0};
        float duelSize = 50;
    } camera;

    // Trigger radii at scale 1; they grow with the snake's scale. Orbs: radius per unit of scale.
    struct Colliders {
        float head = 1.3f;
        float piece = 1.2f;
        float orbPerScale = 0.15f;
        float foodDetector = 5;
        float botSensor = 14;
        // How far a bot sees grows with its scale to this power: 1 as its body does, 0.5 as the
        // square root. A giant turns no wider than a small bot, so it needs to see less far ahead
        // than its size would say.
        float botSensorGrowth = 0.5f;
    } colliders;

    struct Snake {
        float maxSnakeScale = 10;
        int pointsForScale = 500;
        float scaleOffset = 0.04f;
        bool useLastSnakePoints = false;
    } snake;

    struct Food {
        int foodQuantity = 600;
        float minFoodSize = 2;
        float maxFoodSize = 6;
        std::vector<Color> foodColors;
    } food;

    std::vector<PlayerSpawnPointConfig> playerSpawnPoints;
    std::vector<engine::float3> aiSpawnPoints;

    struct Population {
        int maxPopulation = 20;
        int small = 0, medium = 0, big = 0, reallybig = 0, superbig = 0;
    } population;

    struct Duel {
        std::array<engine::float3, 4> positions{};  // player first, then the three duel bots
        float countdownValue = 3;
        float timerCount = 60;
    } duel;

    struct Achievements {
        // Whether the achievements are reported to the game service at all.
        bool ifAchievementReportingEnabled = true;
    } achievements;

    // Reads and checks the file; on failure returns nothing and sets `error` to one line naming
    // the file and the key.
    [[nodiscard]] static std::optional<SceneConfig> Load(const std::filesystem::path& file, std::string& error);
    // The scene of this build (assets/scene.json). A broken file is a start-up error: it is
    // reported and the program stops, since the game cannot be played without its scene.
    [[nodiscard]] static const SceneConfig& Default();
};

// Parses "#rrggbb" or "#rrggbbaa" (hexadecimal digits only).
[[nodiscard]] std::optional<Color> ParseColor(const std::string& text);
