#include "food/DestroyFoodSystem.h"

#include "engine/Components.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "food/FoodSpawner.h"
#include "snake/Components.h"

void DestroyFoodSystem::OnUpdate(engine::World& world, const engine::Time&) {
    FoodSpawner* spawner = FoodSpawner::Instance;
    if (spawner != nullptr && spawner->isReset) ServeReset(world);

    const bool duel = isDuelMatch && isDuelMatch();
    const engine::float3 duelSize = spawner != nullptr ? spawner->duelModeSpawnSize : engine::float3{};

    // The orbs are set aside during the pass and changed after it, in the order they were seen.
    pulls_.clear();
    eaten_.clear();
    world.View<FoodData>().Each([this](engine::Entity orb, FoodData& food) {
        if (food.absorbed && !food.isAbsorbing) {
            food.isAbsorbing = true;
            pulls_.push_back({orb, food.positionToMove});
        }
        if (food.shouldDestroy) eaten_.push_back({orb, food.isNewSpawn});
    });

    for (const Pull& pull : pulls_) world.Add(pull.orb, FoodAbsorbData{true, pull.positionToMove});
    for (const Eaten& eaten : eaten_) {
        if (eaten.isNewSpawn) {
            // The copy keeps the eaten orb's material and mesh.
            const engine::Entity fresh = world.Instantiate(eaten.orb);
            const engine::float3 place = ReplacementPlace(duel, duelSize);
            const int value = random_.Range(kMinReplacementValue, kMaxReplacementValue + 1);
            SetUpOrb(world, fresh, place, static_cast<float>(value), value, true);
            world.Remove<FoodAbsorbData>(fresh);
        }
        world.Destroy(eaten.orb);
    }
}

void DestroyFoodSystem::ServeReset(engine::World& world) {
    FoodSpawner& spawner = *FoodSpawner::Instance;
    // A change of kind clears every orb. The same kind clears the field's own orbs and lays the
    // field afresh, and leaves what dead snakes dropped lying as it is, still not replaced when
    // eaten: turning dropped orbs into field orbs would grow the field by every match's dead.
    const bool wipe = spawner.foodSpawnType != spawner.lastFoodSpawnType;
    world.View<FoodData>().Each([wipe](FoodData& food) {
        if (!wipe && !food.isNewSpawn) return;
        food.shouldDestroy = true;
        food.absorbed = false;
        food.isAbsorbing = false;
        food.isNewSpawn = false;
    });
    spawner.isWiped = true;
    spawner.isReset = false;
}

engine::float3 DestroyFoodSystem::ReplacementPlace(bool duel, engine::float3 duelSize) {
    if (!duel) {
        const engine::float2 p = random_.InsideUnitCircle() * FoodSpawner::kArenaRadius;
        return {p.x, 0, p.y};
    }
    const float x = random_.Range(-duelSize.x, duelSize.x);
    const float z = random_.Range(-duelSize.z, duelSize.z);
    return {x, 0, z};
}
