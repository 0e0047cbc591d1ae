#pragma once
// A fresh game on the virtual clock with an empty food field and a population that brings in no
// bots of its own, so a test sees only the snakes and orbs it makes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "bots/Population.h"
#include "bots/SnakeAICollisionSystem.h"
#include "bots/SnakeManager.h"
#include "engine/Components.h"
#include "engine/World.h"
#include "food/FoodSpawner.h"
#include "game/Game.h"
#include "game/GameManager.h"
#include "snake/Components.h"
#include "snake/SnakeSpawner.h"

struct BotArena {
    BotArena()
        : game(GameOptions{}), spawner(*SnakeSpawner::Instance), world(game.world), population(*Population::instance),
          gm(*GameManager::instance) {
        game.logger.enabled = false;
        FoodSpawner::Instance->foodQuantity = 0;
        population.MaxPopulation = 0;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) game.Frame();
    }
    void Seconds(double s) { Frames(static_cast<int>(s * game.options.framesPerSecond + 0.5)); }

    std::shared_ptr<ECSSnake> Bot(int points, engine::float3 at, std::string name = "bot", std::string team = "") {
        auto s = spawner.CreateNewSnake(points, std::move(name), at, spawner.stockColorTemplates[0], std::nullopt, false,
                                        std::move(team), false);
        EXPECT_TRUE(s);
        return s;
    }
    std::shared_ptr<ECSSnake> Player(int points, engine::float3 at, std::string name = "You") {
        auto s = spawner.CreateNewSnake(points, std::move(name), at, spawner.stockColorTemplates[0], std::nullopt, true,
                                        "", false);
        EXPECT_TRUE(s);
        return s;
    }
    // A bot frozen where it stands: it neither moves nor steers, but its sensor still senses and
    // its decisions are still taken.
    std::shared_ptr<ECSSnake> StillBot(int points, engine::float3 at, std::string name = "bot", std::string team = "") {
        auto s = Bot(points, at, std::move(name), std::move(team));
        if (s) spawner.PauseSnake(*s);
        return s;
    }

    engine::Entity Orb(engine::float3 at, int value = 3) {
        const engine::Entity orb = world.Instantiate(FoodSpawner::Instance->foodEntity);
        SetUpOrb(world, orb, at, 3, value, false);
        return orb;
    }

    [[nodiscard]] SnakeHeadTargetData& Target(const ECSSnake& s) { return world.Get<SnakeHeadTargetData>(s.snakeHead); }
    [[nodiscard]] AIData& AI(const ECSSnake& s) { return world.Get<AIData>(Target(s).ai); }
    [[nodiscard]] engine::float3& Position(engine::Entity e) { return world.Get<engine::Translation>(e).value; }

    Game game;
    SnakeSpawner& spawner;
    engine::World& world;
    Population& population;
    GameManager& gm;
};

class BotsTest : public ::testing::Test, public BotArena {};
