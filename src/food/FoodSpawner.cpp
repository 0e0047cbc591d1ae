/*
 * Builds the orb template and materials once, then lays whole fields of copies on request. The
 * Switch methods choose the kind and raise isReset; DestroyFoodSystem answers by marking the old
 * orbs and raising isWiped, and the next FixedUpdate lays the new field. That order matters: the
 * new orbs appear after the marking, so they are not swept away with the old ones. The duel
 * extents follow from the screen, the area set on it and the camera.
 */
#include "food/FoodSpawner.h"

#include <algorithm>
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

FoodSpawner::~FoodSpawner() = default;

void FoodSpawner::OnCreate() {
    const SceneConfig::Food& food = game_.config.food;
    minFoodSize = food.minFoodSize;
    maxFoodSize = food.maxFoodSize;
    foodQuantity = food.foodQuantity;
    std::vector<Color> colors = food.foodColors;
    // At least one material must exist: the template takes foodMats.front(), and SpawnOrb draws an
    // index below foodMats.size().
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
    // isWiped starts out true, so the first fixed step lays the opening field without any reset.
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
    // Keeps the outgoing kind for ServeReset to compare: coming from Normal the kinds differ and
    // every orb goes, coming from DuelMode they match and orbs with isNewSpawn unset stay.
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
    areaX_ = areaY_ = 0;
    areaW_ = static_cast<float>(widthPixels);
    areaH_ = static_cast<float>(heightPixels);
}

void FoodSpawner::SetDuelScreenArea(float x, float y, float width, float height) {
    const auto w = static_cast<float>(screenWidth_), h = static_cast<float>(screenHeight_);
    areaX_ = std::clamp(x, 0.0f, w - 1);
    areaY_ = std::clamp(y, 0.0f, h - 1);
    // The limit uses the clamped corner, so it never drops below 1: on a screen 1280 wide, x =
    // 1500 becomes 1279 and the width becomes 1. The extents change only when SetDuelModeSpawnSize
    // next runs.
    areaW_ = std::clamp(width, 1.0f, w - areaX_);
    areaH_ = std::clamp(height, 1.0f, h - areaY_);
}

namespace {

// Pixels per world unit through the duel camera on a screen of `w` x `h` pixels.
float DuelPixelsPerUnit(const SceneConfig::Camera& camera, int w, int h) {
    // A screen of 1280 x 720 with a duelSize of 45 gives 720 / 90 = 8 pixels per unit.
    return static_cast<float>(std::min(w, h)) / (2 * camera.duelSize);
}

} // namespace

engine::float3 FoodSpawner::ComputeDuelModeSpawnSize() const {
    const SceneConfig::Camera& camera = game_.config.camera;
    const float ppu = DuelPixelsPerUnit(camera, screenWidth_, screenHeight_);
    // At 8 pixels per unit, an area 1280 wide gives 640 / 8 - 4 = 76; one 200 wide gives 8.5,
    // which is raised to 12.
    const float x = std::max(areaW_ * 0.5f / ppu - kDuelEdgeMargin, kDuelMinHalfExtent);
    const float z = std::max(areaH_ * 0.5f / ppu - kDuelEdgeMargin, kDuelMinHalfExtent);
    // The corner is taken at a depth of the screen height in pixels, which puts it far below the
    // floor; only its x and z matter.
    return {x, camera.duelPosition.y - static_cast<float>(screenHeight_), -z};
}

engine::float3 FoodSpawner::DuelCameraPosition() const {
    const SceneConfig::Camera& camera = game_.config.camera;
    const float ppu = DuelPixelsPerUnit(camera, screenWidth_, screenHeight_);
    // The origin is drawn at the middle of the area: screen x grows with world x, screen y against z.
    const float areaMidX = areaX_ + areaW_ * 0.5f, areaMidY = areaY_ + areaH_ * 0.5f;
    // At 8 pixels per unit, an area from x = 320 to 1280 has its middle at 800, so dx = (640 -
    // 800) / 8 = -20: the camera moves left and the origin is drawn further right.
    const float dx = (static_cast<float>(screenWidth_) * 0.5f - areaMidX) / ppu;
    const float dz = (areaMidY - static_cast<float>(screenHeight_) * 0.5f) / ppu;
    return {camera.duelPosition.x + dx, camera.duelPosition.y, camera.duelPosition.z + dz};
}

void FoodSpawner::FitDuelField() {
    SetDuelModeSpawnSize();
    // Between a switch from Normal and the next FixedUpdate the kinds still differ, so classic
    // orbs are not squeezed into the duel extents; SpawnDuelFood computes the extents afresh
    // anyway.
    const bool duelFieldLaid =
        foodSpawnType == FoodSpawnType::DuelMode && lastFoodSpawnType == FoodSpawnType::DuelMode && !isWiped;
    if (!duelFieldLaid || world == nullptr) return;
    const engine::float3 e = duelModeSpawnSize;
    world->Each<engine::Translation, const FoodData>([&](engine::Entity, engine::Translation& t, const FoodData& food) {
        if (food.absorbed) return;  // on its way into a head
        // e.z is negative, so -e.z is the half-depth; an orb exactly on the edge counts as inside.
        if (std::fabs(t.value.x) <= e.x && std::fabs(t.value.z) <= -e.z) return;
        const float x = random_.Range(-e.x, e.x);
        const float z = random_.Range(e.z, -e.z);
        t.value = {x, 0, z};
    });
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
        // Orb 0 has sine 0 and cosine 1, so it lies at (0, 0, b). As a and b both stay below 340,
        // no orb lands outside the arena disc.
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
    // The points are five times the size, cut to a whole number: a size of 3.5 is worth 17.
    SetUpOrb(*world, orb, position, size, static_cast<int>(size * 5), true);
    // SetUpOrb leaves the material alone, so without this line every orb would keep the template's
    // first colour.
    world->Get<RenderMaterial>(orb).material = foodMats[static_cast<std::size_t>(material)]->id;
}

void SetUpOrb(engine::World& world, engine::Entity orb, engine::float3 position, float size, int value, bool isNewSpawn) {
    world.Get<engine::Translation>(orb).value = position;
    world.Get<engine::NonUniformScale>(orb).value = {size, size, size};
    if (auto* collider = world.TryGet<engine::CircleCollider>(orb)) collider->scale = size;
    // The whole FoodData is replaced because a copy of an eaten orb arrives with shouldDestroy
    // set; if that mark stayed, the next clean-up pass would remove the fresh orb too.
    world.Get<FoodData>(orb) = FoodData{.foodValue = value,
                                        .shouldDestroy = false,
                                        .isNewSpawn = isNewSpawn,
                                        .absorbed = false,
                                        .isAbsorbing = false,
                                        .positionToMove = {}};
}
