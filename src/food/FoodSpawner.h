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

    // The screen the duel field is fitted to, in pixels; the field's part of it becomes the whole
    // screen again. The duel camera shows camera.duelSize world units from the middle of the view
    // to its nearer edge, so the screen's shorter side sets the world scale.
    void SetScreenSize(int widthPixels, int heightPixels);
    // The part of the screen the duel field may fill, in pixels from the top-left corner (x, y,
    // width, height); the rest holds the match's board, clock and controls. Kept inside the screen.
    void SetDuelScreenArea(float x, float y, float width, float height);
    // The half-extents of the duel field: the field's screen area seen through the duel camera, less
    // kDuelEdgeMargin on every side, so that a head on the field's edge is drawn whole inside the
    // border. x > 0 and z < 0 (the bottom-right corner); y lies far below the floor and is unused.
    [[nodiscard]] engine::float3 ComputeDuelModeSpawnSize() const;
    // Where the duel camera stands so that the field (centred on the world's origin) fills its area.
    [[nodiscard]] engine::float3 DuelCameraPosition() const;
    // Fits the duel field to the screen as it is now: new extents for the orbs and the heads, and
    // every laid orb outside them moved to a random place inside. Called when the window changes
    // size; between duels it only takes the new extents.
    void FitDuelField();

    // World units kept clear inside the field's screen area, around the field: a head's ball and the
    // little a turning head runs past the edge stay inside the drawn border.
    static constexpr float kDuelEdgeMargin = 4;
    // The field never gets narrower than this many world units from its middle to an edge.
    static constexpr float kDuelMinHalfExtent = 12;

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
    float areaX_ = 0, areaY_ = 0, areaW_ = 1280, areaH_ = 720;  // the field's part of the screen
};

// Makes `orb` (a copy of the orb template or of another orb) an orb at rest at `position`, drawn at
// `size` and worth `value` points; its trigger radius follows its size. `isNewSpawn` tells whether a
// fresh orb takes its place when it is removed. The orb keeps its mesh and material.
void SetUpOrb(engine::World& world, engine::Entity orb, engine::float3 position, float size, int value, bool isNewSpawn);
