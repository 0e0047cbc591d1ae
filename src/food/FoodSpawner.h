#pragma once
// The owner of the food field: builds the orb template and lays a complete field of orbs whenever
// the field has been wiped (a classic field over the arena disc, or a duel field on the screen).
#include <cstdint>
#include <memory>
#include <vector>

#include "core/ColorTemplate.h"
#include "engine/Behaviour.h"
#include "engine/Entity.h"
#include "engine/Math.h"
#include "core/Material.h"

class GameContext;
namespace engine {
class World;
class Random;
}

enum class FoodSpawnType : std::int32_t { Normal = 0, DuelMode = 1 };

class FoodSpawner final : public engine::Behaviour {
public:
    // The one spawner of the game; set by the first spawner created, cleared when it goes.
    static FoodSpawner* Instance;

    static constexpr float kArenaRadius = 340;  // radius of the classic field
    static constexpr int kDuelFoodCount = 60;

    explicit FoodSpawner(GameContext& game);
    ~FoodSpawner() override;

    void OnCreate() override;
    // Lays the field for `foodSpawnType` when `isWiped` asks for it.
    void FixedUpdate() override;
    // Hands the orb materials back to the material table.
    void OnDestroy() override;

    // Asks for the field of a duel (or a classic match): a change of kind wipes the field, the
    // same kind only relocates its orbs.
    void SwitchToDuelModeAndReset();
    void SwitchToNormalModeAndReset();
    [[nodiscard]] engine::Entity GetFoodEntity() const { return foodEntity; }

    // The screen the duel field is fitted to. Its aspect ratio (width / height) sets the duel
    // field's width; its height in pixels is the distance of the mapped corner below the camera.
    // Call before the next duel field is laid.
    void SetScreenSize(int widthPixels, int heightPixels);
    // The world point under the bottom-right corner of the screen seen through the duel camera
    // (SceneConfig camera.duelPosition, looking straight down with +z up the screen, camera.duelSize
    // world units from the middle of the view to its top). x > 0 and z < 0; their magnitudes are the
    // half-extents of the duel field.
    [[nodiscard]] engine::float3 ComputeDuelModeSpawnSize() const;

    FoodSpawnType foodSpawnType = FoodSpawnType::Normal;
    FoodSpawnType lastFoodSpawnType = FoodSpawnType::Normal;
    float minFoodSize = 2;
    float maxFoodSize = 6;
    int foodQuantity = 600;
    engine::Entity foodEntity;  // the orb template (tagged Prefab); every orb is a copy of it
    engine::World* world = nullptr;
    bool isReset = false;  // served by the food clean-up system
    bool isWiped = true;   // lay a fresh field at the next fixed step
    // The orb colours, one material each (registered in the snake spawner's material table, which
    // the renderer reads); every orb wears one of them.
    std::vector<std::shared_ptr<Material>> foodMats;
    MeshKind foodMesh = MeshKind::Orb;
    engine::float3 duelModeSpawnSize;

private:
    void SpawnNormalFood();
    void SpawnDuelFood();
    // Copies the template at `position` with a size drawn from [minFoodSize, maxFoodSize].
    void SpawnOrb(engine::float3 position);

    // Stores the duel extents here and where the snakes' steering reads them.
    void SetDuelModeSpawnSize();

    GameContext& game_;
    engine::Random& random_;
    int screenWidth_ = 1280;
    int screenHeight_ = 720;
};

// Makes `orb` (a copy of the orb template or of another orb) an orb at rest at `position`, drawn at
// `size` and worth `value` points; its trigger radius follows its size. `isNewSpawn` tells whether a
// fresh orb takes its place when it is removed. The orb keeps its mesh and material.
void SetUpOrb(engine::World& world, engine::Entity orb, engine::float3 position, float size, int value, bool isNewSpawn);
