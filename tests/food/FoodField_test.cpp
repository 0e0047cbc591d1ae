#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "bots/Population.h"
#include "engine/Components.h"
#include "engine/Physics.h"
#include "food/FoodSpawner.h"
#include "food/SnakePieceDestroySystem.h"
#include "game/Game.h"
#include "snake/Components.h"
#include "snake/SnakeSpawner.h"
#include "core/Material.h"
#include "snake/SnakeSpawner.h"

namespace {

using engine::Entity;
using engine::World;

struct Orb {
    Entity entity;
    engine::float3 position;
    float scale = 0;
    FoodData food;
};

std::vector<Orb> Orbs(World& world) {
    std::vector<Orb> orbs;
    world.View<const engine::Translation, const engine::NonUniformScale, const FoodData>().Each(
        [&](Entity e, const engine::Translation& t, const engine::NonUniformScale& s, const FoodData& f) {
            orbs.push_back({e, t.value, s.value.x, f});
        });
    return orbs;
}

FoodSpawner& Spawner() {
    EXPECT_NE(FoodSpawner::Instance, nullptr);
    return *FoodSpawner::Instance;
}

TEST(FoodField, TheFirstFixedStepLaysTheClassicField) {
    Game game(GameOptions{});
    EXPECT_TRUE(Orbs(game.world).empty());
    game.Frame();

    const std::vector<Orb> orbs = Orbs(game.world);
    ASSERT_EQ(orbs.size(), 600u);
    const FoodSpawner& spawner = Spawner();
    EXPECT_EQ(spawner.foodMats.size(), game.config.food.foodColors.size());
    std::map<std::uint32_t, int> worn;  // orbs per material
    for (const Orb& orb : orbs) {
        EXPECT_LE(std::abs(orb.position.x), 339.0f);
        EXPECT_LE(std::abs(orb.position.z), 339.0f);
        EXPECT_EQ(orb.position.y, 0.0f);
        EXPECT_GE(orb.scale, 2.0f);
        EXPECT_LE(orb.scale, 6.0f);
        EXPECT_EQ(orb.food.foodValue, static_cast<int>(orb.scale * 5));
        EXPECT_TRUE(orb.food.isNewSpawn);
        EXPECT_FALSE(orb.food.shouldDestroy || orb.food.absorbed || orb.food.isAbsorbing);
        EXPECT_EQ(game.world.Get<RenderMesh>(orb.entity).mesh, MeshKind::Orb);
        const MaterialId material = game.world.Get<RenderMaterial>(orb.entity).material;
        ++worn[material.index];
        EXPECT_TRUE(std::any_of(spawner.foodMats.begin(), spawner.foodMats.end(),
                                [&](const auto& m) { return m->id == material; }));
        if (SnakeSpawner::Instance != nullptr) {
            EXPECT_EQ(SnakeSpawner::Instance->materials.Get(material)->kind, MaterialKind::Food);
        }
        EXPECT_FLOAT_EQ(game.world.Get<engine::CircleCollider>(orb.entity).WorldRadius(),
                        game.config.colliders.orbPerScale * orb.scale);
    }
    if (SnakeSpawner::Instance != nullptr) {
        EXPECT_EQ(worn.size(), spawner.foodMats.size());  // every colour is used
    }
    EXPECT_FALSE(spawner.isWiped);
    EXPECT_EQ(spawner.lastFoodSpawnType, FoodSpawnType::Normal);

    // Laid once: later steps add nothing.
    for (int i = 0; i < 10; ++i) game.Frame();
    EXPECT_EQ(Orbs(game.world).size(), 600u);
}

TEST(FoodField, SpawnerSettingsShapeTheField) {
    struct Case {
        const char* name;
        int quantity;
        float minSize, maxSize;
        std::size_t orbs;
        int value;  // every orb's value, or -1 for any
    };
    const Case cases[] = {
        {"empty classic field", 0, 2, 6, 0, -1},
        {"one size", 50, 4, 4, 50, 20},
        {"largest size only", 10, 6, 6, 10, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game game(GameOptions{});
        Spawner().foodQuantity = c.quantity;
        Spawner().minFoodSize = c.minSize;
        Spawner().maxFoodSize = c.maxSize;
        game.Frame();
        const std::vector<Orb> orbs = Orbs(game.world);
        EXPECT_EQ(orbs.size(), c.orbs);
        for (const Orb& orb : orbs) {
            if (c.value >= 0) {
                EXPECT_EQ(orb.food.foodValue, c.value);
            }
            if (c.minSize == c.maxSize) {
                EXPECT_FLOAT_EQ(orb.scale, c.minSize);
            }
        }
    }
}

TEST(FoodField, DuelExtentsAreTheFieldsScreenAreaUnderTheDuelCameraLessTheEdge) {
    Game game(GameOptions{});
    FoodSpawner& spawner = Spawner();
    const float edge = FoodSpawner::kDuelEdgeMargin;
    // Duel camera over the origin, 50 units from the middle of the view to its nearer edge, 16:9.
    EXPECT_NEAR(spawner.duelModeSpawnSize.x, 50.0f * 16 / 9 - edge, 1e-3);
    EXPECT_NEAR(spawner.duelModeSpawnSize.z, -50.0f + edge, 1e-4);

    struct Case {
        int w, h;
        float areaX, areaY, areaW, areaH;  // the field's part of the screen, pixels
        float x, z;                        // the half-extents before the edge comes off
        float cameraX, cameraZ;            // where the duel camera stands
    };
    const Case cases[] = {
        {1000, 500, 0, 0, 1000, 500, 100, 50, 0, 0},
        // A portrait screen: the width sets the scale, so the field is taller than it is wide.
        {500, 1000, 0, 0, 500, 1000, 50, 100, 0, 0},
        // The board on the right and the clock on top: the field is smaller and the camera moves
        // so the field's middle is drawn in the middle of its area (5 pixels a unit): left of and
        // below the picture's middle, so the camera stands right of and above the origin.
        {1000, 500, 0, 50, 800, 450, 80, 45, 20, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " area at " + std::to_string(c.areaX));
        spawner.SetScreenSize(c.w, c.h);
        spawner.SetDuelScreenArea(c.areaX, c.areaY, c.areaW, c.areaH);
        const engine::float3 corner = spawner.ComputeDuelModeSpawnSize();
        EXPECT_NEAR(corner.x, c.x - edge, 1e-3);
        EXPECT_NEAR(corner.z, -(c.z - edge), 1e-3);
        const engine::float3 camera = spawner.DuelCameraPosition();
        EXPECT_NEAR(camera.x, c.cameraX, 1e-3);
        EXPECT_NEAR(camera.z, c.cameraZ, 1e-3);
        EXPECT_FLOAT_EQ(camera.y, game.config.camera.duelPosition.y);
    }
    // An area that leaves almost nothing still gives a field to fight on.
    spawner.SetDuelScreenArea(0, 0, 3, 3);
    EXPECT_GE(spawner.ComputeDuelModeSpawnSize().x, FoodSpawner::kDuelMinHalfExtent);
}

TEST(FoodField, ChangingKindWipesTheFieldAndLaysTheOtherAtTheNextFixedStep) {
    Game game(GameOptions{});
    game.Frame();
    FoodSpawner& spawner = Spawner();
    spawner.foodQuantity = 0;  // the duel field does not depend on it
    spawner.SetScreenSize(800, 800);

    spawner.SwitchToDuelModeAndReset();
    game.Frame();  // the reset is served after this frame's fixed steps
    EXPECT_TRUE(Orbs(game.world).empty());
    EXPECT_TRUE(spawner.isWiped);
    EXPECT_FALSE(spawner.isReset);

    game.Frame();
    const std::vector<Orb> duel = Orbs(game.world);
    ASSERT_EQ(duel.size(), 60u);
    EXPECT_EQ(spawner.lastFoodSpawnType, FoodSpawnType::DuelMode);
    const engine::float3 e = spawner.duelModeSpawnSize;
    EXPECT_NEAR(e.x, 50.0f - FoodSpawner::kDuelEdgeMargin, 1e-4);  // recomputed for the square screen
    for (const Orb& orb : duel) {
        EXPECT_LE(std::abs(orb.position.x), e.x);
        EXPECT_LE(std::abs(orb.position.z), std::abs(e.z));
        EXPECT_GE(orb.food.foodValue, 10);
        EXPECT_LE(orb.food.foodValue, 30);
    }

    spawner.foodQuantity = 120;
    spawner.SwitchToNormalModeAndReset();
    game.Frame();
    EXPECT_TRUE(Orbs(game.world).empty());
    game.Frame();
    EXPECT_EQ(Orbs(game.world).size(), 120u);
    EXPECT_EQ(spawner.lastFoodSpawnType, FoodSpawnType::Normal);
}

TEST(FoodField, AResizedScreenRefitsALaidDuelFieldAndOnlyTakesTheExtentsOtherwise) {
    Game game(GameOptions{});
    game.Frame();
    FoodSpawner& spawner = Spawner();
    // Between duels a new screen changes the extents and moves no orb of the classic field.
    const std::vector<Orb> classic = Orbs(game.world);
    spawner.SetScreenSize(1000, 500);
    spawner.FitDuelField();
    EXPECT_NEAR(spawner.duelModeSpawnSize.x, 100 - FoodSpawner::kDuelEdgeMargin, 1e-3);
    const std::vector<Orb> still = Orbs(game.world);
    ASSERT_EQ(still.size(), classic.size());
    for (std::size_t i = 0; i < still.size(); ++i) EXPECT_EQ(still[i].position, classic[i].position);

    spawner.SwitchToDuelModeAndReset();
    game.Frame();
    game.Frame();
    ASSERT_EQ(Orbs(game.world).size(), 60u);
    // The window narrows to a portrait one a third as wide: every orb is inside the new field,
    // the orbs that were inside it have not moved, and none is lost.
    const std::vector<Orb> wide = Orbs(game.world);
    spawner.SetScreenSize(333, 500);
    spawner.FitDuelField();
    const engine::float3 e = spawner.duelModeSpawnSize;
    EXPECT_LT(e.x, 50.0f);
    const std::vector<Orb> narrow = Orbs(game.world);
    ASSERT_EQ(narrow.size(), 60u);
    int moved = 0;
    for (std::size_t i = 0; i < narrow.size(); ++i) {
        EXPECT_LE(std::abs(narrow[i].position.x), e.x);
        EXPECT_LE(std::abs(narrow[i].position.z), -e.z);
        const bool wasInside = std::abs(wide[i].position.x) <= e.x && std::abs(wide[i].position.z) <= -e.z;
        if (wasInside) {
            EXPECT_EQ(narrow[i].position, wide[i].position);
        } else {
            ++moved;
        }
    }
    EXPECT_GT(moved, 0) << "a field a third as wide left every orb where it was";
    // The heads are kept inside the same extents.
    EXPECT_EQ(SnakeSpawner::Instance->duelCorner, e);
}

TEST(FoodField, AResetOfTheSameKindLaysTheFieldAfreshAndLeavesDroppedOrbsDropped) {
    for (const bool duel : {false, true}) {
        SCOPED_TRACE(duel ? "duel" : "classic");
        Game game(GameOptions{});
        Population::instance->MaxPopulation = 0;  // nobody eats or dies but the test's own
        game.Frame();
        FoodSpawner& spawner = Spawner();
        if (duel) {
            spawner.SwitchToDuelModeAndReset();
            game.Frame();
            game.Frame();
        }
        const std::size_t field = duel ? 60u : 600u;
        const auto reset = [&] {
            if (duel) {
                spawner.SwitchToDuelModeAndReset();
            } else {
                spawner.SwitchToNormalModeAndReset();
            }
        };

        // Eaten field orbs come back small; orbs dropped by the dead lie about.
        std::vector<Orb> orbs = Orbs(game.world);
        for (std::size_t i = 0; i < 50; ++i) game.world.Get<FoodData>(orbs[i].entity).shouldDestroy = true;
        const Entity dropped = game.world.Instantiate(spawner.foodEntity);
        SetUpOrb(game.world, dropped, {5, 0, 5}, 7, 7, false);
        game.Frame();

        // Three replays: the field is the field each time, the dropped orb stays dropped.
        for (int replay = 0; replay < 3; ++replay) {
            SCOPED_TRACE(replay);
            const std::vector<Orb> before = Orbs(game.world);
            reset();
            game.Frame();
            EXPECT_FALSE(spawner.isReset);
            game.Frame();
            EXPECT_FALSE(spawner.isWiped);
            const std::vector<Orb> after = Orbs(game.world);
            ASSERT_EQ(after.size(), field + 1);
            for (const Orb& old : before) EXPECT_EQ(game.world.IsAlive(old.entity), old.entity == dropped);
            for (const Orb& orb : after) {
                if (orb.entity == dropped) continue;
                EXPECT_TRUE(orb.food.isNewSpawn);
                EXPECT_GE(orb.food.foodValue, 10) << "laid, not a replacement";
                EXPECT_LE(orb.food.foodValue, 30);
            }
            EXPECT_FALSE(game.world.Get<FoodData>(dropped).isNewSpawn);
            EXPECT_EQ(game.world.Get<engine::Translation>(dropped).value, (engine::float3{5, 0, 5}));
        }

        // Eaten, the dropped orb is gone for good.
        game.world.Get<FoodData>(dropped).shouldDestroy = true;
        game.Frame();
        EXPECT_FALSE(game.world.IsAlive(dropped));
        EXPECT_EQ(Orbs(game.world).size(), field);
    }
}

TEST(FoodField, OnlyTheFirstSpawnerIsTheInstance) {
    Game game(GameOptions{});
    FoodSpawner* first = FoodSpawner::Instance;
    ASSERT_NE(first, nullptr);
    FoodSpawner& second = game.scene.Add<FoodSpawner>(game);
    EXPECT_EQ(FoodSpawner::Instance, first);
    second.Destroy();
    game.Frame();
    EXPECT_EQ(FoodSpawner::Instance, first);
}

} // namespace

TEST(FoodField, ADroppedOrbGrowsWithItsValueUpToTwiceTheLargestFieldOrb) {
    struct Case {
        float minSize, maxSize;
    };
    for (const Case c : {Case{2, 6}, Case{4, 4}, Case{1, 10}}) {
        SCOPED_TRACE(c.maxSize);
        float last = 0;
        for (int value = SnakePieceDestroySystem::kMinOrbValue; value <= SnakePieceDestroySystem::kMaxOrbValue; ++value) {
            const float size = SnakePieceDestroySystem::DroppedOrbSize(value, c.minSize, c.maxSize);
            EXPECT_GT(size, last) << "value " << value;
            EXPECT_GE(size, c.minSize);
            EXPECT_LE(size, 2 * c.maxSize);
            last = size;
        }
        EXPECT_FLOAT_EQ(last, 2 * c.maxSize);
        // Values past the cap are drawn no larger.
        EXPECT_FLOAT_EQ(SnakePieceDestroySystem::DroppedOrbSize(400, c.minSize, c.maxSize), 2 * c.maxSize);
    }
}
