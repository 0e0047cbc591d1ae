#pragma once
// A fresh game with an empty food field, for kills, deaths and dissolving: snakes stand still
// where they are put, so contacts happen only where a test places a head.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Components.h"
#include "engine/Physics.h"
#include "engine/World.h"
#include "food/FoodSpawner.h"
#include "game/Game.h"
#include "game/GameManager.h"
#include "snake/Components.h"
#include "snake/SnakeSpawner.h"

class CollisionTest : public ::testing::Test {
protected:
    CollisionTest() : game(GameOptions{}), spawner(*SnakeSpawner::Instance), world(game.world) {
        FoodSpawner::Instance->foodQuantity = 0;
    }

    // A snake standing still at `at`, immune for its first 2 seconds unless `immune` is false.
    std::shared_ptr<ECSSnake> Snake(int points, engine::float3 at, std::string team = "", bool immune = false) {
        auto s = spawner.CreateNewSnake(points, "bot", at, spawner.stockColorTemplates[0], std::nullopt, false,
                                        std::move(team), false);
        EXPECT_TRUE(s);
        Still(*s, immune);
        return s;
    }
    std::shared_ptr<ECSSnake> Player(engine::float3 at, bool immune = false) {
        auto s = spawner.CreateNewSnake(SnakeSpawner::kPlayerPoints, "player", at, spawner.stockColorTemplates[0],
                                        std::nullopt, true, "", false);
        EXPECT_TRUE(s);
        Still(*s, immune);
        spawner.isGameStarted = true;
        return s;
    }
    std::shared_ptr<ECSSnake> Baby(engine::float3 at) {
        auto s = spawner.CreateNewSnake(SnakeSpawner::kBabyPoints, "BabySnake", at, spawner.stockColorTemplates[0],
                                        std::nullopt, false, "", true);
        EXPECT_TRUE(s);
        Still(*s, false);
        return s;
    }

    void Still(const ECSSnake& s, bool immune) {
        SnakeHeadData& head = Head(s);
        head.speed = 0;
        head.isImmune = immune;
    }
    // Puts the snake's head at `at`; its body stays where it was.
    void PutHead(const ECSSnake& s, engine::float3 at) { world.Get<engine::Translation>(s.snakeHead).value = at; }

    [[nodiscard]] SnakeHeadData& Head(const ECSSnake& s) { return world.Get<SnakeHeadData>(s.snakeHead); }
    [[nodiscard]] bool Occupied(const ECSSnake& s) const {
        return spawner.snakes[static_cast<std::size_t>(s.snakeId)].get() == &s;
    }

    struct Orb {
        engine::Entity entity;
        engine::float3 position;
        FoodData food;
        float scale = 0;
    };
    [[nodiscard]] std::vector<Orb> Orbs() {
        std::vector<Orb> orbs;
        world.View<const engine::Translation, const engine::NonUniformScale, const FoodData>().Each(
            [&](engine::Entity e, const engine::Translation& t, const engine::NonUniformScale& s, const FoodData& f) {
                orbs.push_back({e, t.value, f, s.value.x});
            });
        return orbs;
    }

    Game game;
    SnakeSpawner& spawner;
    engine::World& world;
};
