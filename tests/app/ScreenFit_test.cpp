// A window that changes size during a duel: the field, its orbs, its heads and the camera follow.
#include <gtest/gtest.h>

#include <cmath>

#include "app/ScreenFit.h"
#include "engine/Components.h"
#include "engine/World.h"
#include "food/FoodSpawner.h"
#include "game/DuelMatch.h"
#include "render/screens/HudLayout.h"
#include "snake/Components.h"

namespace {

TEST(ScreenFit, AResizeDuringADuelRefitsTheFieldTheOrbsTheHeadsAndTheCamera) {
    Game game{GameOptions{}};
    app::FitGameToWindow(game, 1280, 720);
    DuelMatch m{game};
    FoodSpawner& food = *FoodSpawner::Instance;
    ASSERT_TRUE(m.OpenAndFight());
    const engine::float3 wide = food.duelModeSpawnSize;
    EXPECT_EQ(m.duel.camera->position, food.DuelCameraPosition());
    EXPECT_NE(engine::XZ(m.duel.camera->position), engine::XZ(game.config.camera.duelPosition))
        << "the board on the right moves the field's middle left of the window's";
    m.Seconds(2);

    // To a portrait window: a field narrower than it was, and taller.
    app::FitGameToWindow(game, 720, 1280);
    const engine::float3 tall = food.duelModeSpawnSize;
    EXPECT_LT(tall.x, wide.x);
    EXPECT_GT(-tall.z, -wide.z);
    EXPECT_EQ(m.spawner.duelCorner, tall);
    EXPECT_EQ(m.duel.camera->position, food.DuelCameraPosition());
    int orbs = 0;
    game.world.View<const engine::Translation, const FoodData>().Each(
        [&](const engine::Translation& t, const FoodData& f) {
            if (f.absorbed) return;
            ++orbs;
            EXPECT_LE(std::fabs(t.value.x), tall.x);
            EXPECT_LE(std::fabs(t.value.z), -tall.z);
        });
    EXPECT_GE(orbs, FoodSpawner::kDuelFoodCount - 5);
    // The heads left outside turn back in within a few seconds.
    m.Seconds(4);
    for (const auto& s : m.spawner.snakes) {
        if (!s || s->isDestroyed) continue;
        const engine::float3 p = game.world.Get<engine::Translation>(s->snakeHead).value;
        EXPECT_LE(std::fabs(p.x), tall.x + FoodSpawner::kDuelEdgeMargin) << s->snakeName;
        EXPECT_LE(std::fabs(p.z), -tall.z + FoodSpawner::kDuelEdgeMargin) << s->snakeName;
    }

    // Back home the camera follows the player again; the next duel is laid for the new window.
    m.duel.homeBtnDuelMode.Click();
    m.Seconds(3);
    EXPECT_TRUE(m.duel.camera->followEnabled);
    ASSERT_TRUE(m.OpenAndFight());
    EXPECT_EQ(food.duelModeSpawnSize, tall);
}

} // namespace
