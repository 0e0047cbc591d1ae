#include "food/FoodSpawner.h"

#include <cassert>
#include <cmath>

#include "engine/Components.h"
#include "engine/Physics.h"
#include "engine/World.h"
#include "core/GameContext.h"
#include "snake/Components.h"
#include "snake/SnakeSpawner.h"

FoodSpawner* FoodSpawner::Instance = nullptr;

FoodSpawner::FoodSpawner(GameContext& game)
    : engine::Behaviour("FoodSpawner"), game_(game), random_(game.scene.random) {}

FoodSpawner::~FoodSpawner() {
    if (Instance == this) Instance = nullptr;
}

void FoodSpawner::OnCreate() {
    // A second spawner leaves the first in place.
    if (Instance == nullptr) Instance = this;

    const SceneConfig::Food& food = game_.config.food;
    minFoodSize = food.minFoodSize;
    maxFoodSize = food.maxFoodSize;
    foodQuantity = food.foodQuantity;
    std::vector<Color> colors = food.foodColors;
    if (colors.empty()) colors.push_back(Color::White());
    for (const Color& color : colors) {
        auto material = std::make_shared<Material>(Material{.kind = MaterialKind::Food, .color = color});
        if (SnakeSpawner::Instance != nullptr) SnakeSpawner::Instance->materials.Add(material);
        foodMats.push_back(std::move(material));
    }

    world = &game_.world;
    foodEntity = world->Create();
    world->Add(foodEntity, engine::Prefab{});
    world->Add(foodEntity, engine::Translation{});
    world->Add(foodEntity, engine::NonUniformScale{});
    world->Add(foodEntity, FoodData{});
    world->Add(foodEntity, RenderMesh{foodMesh});
    world->Add(foodEntity, RenderMaterial{foodMats.front()->id});
    world->Add(foodEntity, engine::CircleCollider{
                               .radius = game_.config.colliders.orbPerScale,
                               .belongsTo = PhysicsLayer::kFood,
                               .collidesWith = PhysicsLayer::kHead | PhysicsLayer::kFoodDetector | PhysicsLayer::kBotSensor,
                           });

    SetDuelModeSpawnSize();
}

void FoodSpawner::OnDestroy() {
    if (SnakeSpawner::Instance == nullptr) return;
    for (const auto& material : foodMats) SnakeSpawner::Instance->materials.Release(material->id);
}

void FoodSpawner::FixedUpdate() {
    if (!isWiped) return;
    isWiped = false;
    if (foodSpawnType == FoodSpawnType::DuelMode) {
        SpawnDuelFood();
    } else {
        SpawnNormalFood();
    }
    lastFoodSpawnType = foodSpawnType;
}

void FoodSpawner::SwitchToDuelModeAndReset() {
    lastFoodSpawnType = foodSpawnType;
    foodSpawnType = FoodSpawnType::DuelMode;
    isReset = true;
}

void FoodSpawner::SwitchToNormalModeAndReset() {
    lastFoodSpawnType = foodSpawnType;
    foodSpawnType = FoodSpawnType::Normal;
    isReset = true;
}

void FoodSpawner::SetScreenSize(int widthPixels, int heightPixels) {
    assert(widthPixels > 0 && heightPixels > 0 && "a screen has a positive size");
    screenWidth_ = widthPixels;
    screenHeight_ = heightPixels;
}

engine::float3 FoodSpawner::ComputeDuelModeSpawnSize() const {
    const SceneConfig::Camera& camera = game_.config.camera;
    const float aspect = static_cast<float>(screenWidth_) / static_cast<float>(screenHeight_);
    // The corner is taken at a depth of the screen height in pixels, which puts it far below the
    // floor; only its x and z matter.
    return {camera.duelPosition.x + camera.duelSize * aspect,
            camera.duelPosition.y - static_cast<float>(screenHeight_),
            camera.duelPosition.z - camera.duelSize};
}

void FoodSpawner::SetDuelModeSpawnSize() {
    duelModeSpawnSize = ComputeDuelModeSpawnSize();
    if (SnakeSpawner::Instance != nullptr) SnakeSpawner::Instance->duelCorner = duelModeSpawnSize;
}

void FoodSpawner::SpawnNormalFood() {
    for (int i = 0; i < foodQuantity; ++i) {
        // Successive orbs sweep round the origin one radian apart, each at its own distance per axis.
        const float a = static_cast<float>(random_.Range(0, static_cast<int>(kArenaRadius)));
        const float b = static_cast<float>(random_.Range(0, static_cast<int>(kArenaRadius)));
        const float angle = static_cast<float>(i);
        SpawnOrb({std::sin(angle) * a, 0, std::cos(angle) * b});
    }
}

void FoodSpawner::SpawnDuelFood() {
    SetDuelModeSpawnSize();
    const engine::float3 e = duelModeSpawnSize;
    for (int i = 0; i < kDuelFoodCount; ++i) {
        const float x = random_.Range(-e.x, e.x);
        const float z = random_.Range(-e.z, e.z);
        SpawnOrb({x, 0, z});
    }
}

void FoodSpawner::SpawnOrb(engine::float3 position) {
    const engine::Entity orb = world->Instantiate(foodEntity);
    const float size = random_.Range(minFoodSize, maxFoodSize);
    const int material = random_.Range(0, static_cast<int>(foodMats.size()));
    SetUpOrb(*world, orb, position, size, static_cast<int>(size * 5), true);
    world->Get<RenderMaterial>(orb).material = foodMats[static_cast<std::size_t>(material)]->id;
}

void SetUpOrb(engine::World& world, engine::Entity orb, engine::float3 position, float size, int value, bool isNewSpawn) {
    world.Get<engine::Translation>(orb).value = position;
    world.Get<engine::NonUniformScale>(orb).value = {size, size, size};
    if (auto* collider = world.TryGet<engine::CircleCollider>(orb)) collider->scale = size;
    world.Get<FoodData>(orb) = FoodData{.foodValue = value,
                                        .shouldDestroy = false,
                                        .isNewSpawn = isNewSpawn,
                                        .absorbed = false,
                                        .isAbsorbing = false,
                                        .positionToMove = {}};
}
