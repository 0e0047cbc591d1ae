#pragma once
// A fresh game with its spawner, and helpers to read one snake's entities.
#include <gtest/gtest.h>

#include <memory>

#include "engine/World.h"
#include "game/Game.h"
#include "snake/Components.h"
#include "snake/SnakeInvariants.h"
#include "snake/SnakeSpawner.h"

class SnakeTest : public ::testing::Test {
protected:
    SnakeTest() : game(GameOptions{}), spawner(*SnakeSpawner::Instance), world(game.world) {}

    // Runs frames, checking every occupied slot's invariants after each.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            game.Frame();
            for (const auto& s : spawner.snakes) {
                if (!s || s->isDestroyed) continue;
                const std::string error = CheckSnakeInvariants(world, *s);
                ASSERT_TRUE(error.empty()) << error << " after frame " << i;
            }
        }
    }

    std::shared_ptr<ECSSnake> Bot(int points, engine::float3 at = {1, 0, 1}, std::string team = "") {
        return spawner.CreateNewSnake(points, "bot", at, spawner.stockColorTemplates[0], std::nullopt, false,
                                      std::move(team), false);
    }

    [[nodiscard]] SnakeHeadData& Head(const ECSSnake& s) { return world.Get<SnakeHeadData>(s.snakeHead); }
    [[nodiscard]] engine::float3 Position(engine::Entity e) { return world.Get<engine::Translation>(e).value; }
    [[nodiscard]] SnakeTrail& Trail(const ECSSnake& s) { return world.GetBuffer<SnakePartBuffer>(s.snakeHead); }
    [[nodiscard]] int& Points(const ECSSnake& s) { return world.Get<SnakePointsData>(s.snakeHead).points; }
    [[nodiscard]] int Parts(const ECSSnake& s) { return world.Get<SnakeHeadPartsData>(s.snakeHead).snakeParts; }

    Game game;
    SnakeSpawner& spawner;
    engine::World& world;
};
