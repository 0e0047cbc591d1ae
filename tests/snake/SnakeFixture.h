#pragma once
// A fresh game on the virtual clock with its spawner, and helpers to read one snake's entities.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/World.h"
#include "bots/Population.h"
#include "game/Game.h"
#include "snake/Components.h"
#include "snake/SnakeInvariants.h"
#include "snake/SnakeSpawner.h"

class SnakeTest : public ::testing::Test {
protected:
    SnakeTest() : game(GameOptions{}), spawner(*SnakeSpawner::Instance), world(game.world) {
        game.logger.enabled = false;
        // The tests place every snake themselves: no bots come in behind the menu.
        Population::instance->MaxPopulation = 0;
    }

    // Runs frames, checking every living snake's invariants after each; stops at the first fault.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            game.Frame();
            if (!CheckAll("frame " + std::to_string(i))) return;
        }
    }

    bool CheckAll(const std::string& when) {
        for (const auto& s : spawner.snakes) {
            if (!s || s->isDestroyed) continue;
            const std::string error = CheckSnakeInvariants(world, *s);
            if (!error.empty()) {
                ADD_FAILURE() << error << " after " << when;
                return false;
            }
        }
        return true;
    }

    // The first frame lays the food field; then it is cleared.
    void StartWithoutFood() {
        game.Frame();
        ClearFood();
    }

    // Removes every orb, so that no snake eats while a test watches its points. The field is laid
    // again only when wiped.
    void ClearFood() {
        std::vector<engine::Entity> orbs;
        world.View<const FoodData>().Each([&](engine::Entity e, const FoodData&) { orbs.push_back(e); });
        for (const engine::Entity e : orbs) world.Destroy(e);
    }

    // Kills the snake and runs frames until dead-snake dissolving has emptied its slot.
    void Dissolve(const std::shared_ptr<ECSSnake>& s) {
        spawner.DestroySnake(*s);
        for (int i = 0; i < 10 && spawner.snakes[static_cast<std::size_t>(s->snakeId)] == s; ++i) game.Frame();
        ASSERT_NE(spawner.snakes[static_cast<std::size_t>(s->snakeId)], s) << "the dead snake was never removed";
    }

    std::shared_ptr<ECSSnake> Bot(int points, engine::float3 at = {100, 0, 100}, std::string team = "") {
        return spawner.CreateNewSnake(points, "bot", at, spawner.stockColorTemplates[0], std::nullopt, false,
                                      std::move(team), false);
    }
    std::shared_ptr<ECSSnake> Player(int points, engine::float3 at = {0, 0, -60}) {
        return spawner.CreateNewSnake(points, "You", at, spawner.stockColorTemplates[1], std::nullopt, true, "", false);
    }

    [[nodiscard]] SnakeHeadData& Head(const ECSSnake& s) { return world.Get<SnakeHeadData>(s.snakeHead); }
    [[nodiscard]] engine::float3& Position(engine::Entity e) { return world.Get<engine::Translation>(e).value; }
    [[nodiscard]] engine::quaternion& Rotation(engine::Entity e) { return world.Get<engine::Rotation>(e).value; }
    [[nodiscard]] SnakeTrail& Trail(const ECSSnake& s) { return world.GetBuffer<SnakePartBuffer>(s.snakeHead); }
    [[nodiscard]] int& Points(const ECSSnake& s) { return world.Get<SnakePointsData>(s.snakeHead).points; }
    [[nodiscard]] int Parts(const ECSSnake& s) { return world.Get<SnakeHeadPartsData>(s.snakeHead).snakeParts; }
    [[nodiscard]] SnakeHeadTargetData& Target(const ECSSnake& s) { return world.Get<SnakeHeadTargetData>(s.snakeHead); }

    // The pieces of a snake by index (element 0 is the head).
    [[nodiscard]] std::vector<engine::Entity> Body(const ECSSnake& s) {
        std::vector<engine::Entity> body(static_cast<std::size_t>(Parts(s)) + 1);
        body[0] = s.snakeHead;
        for (const engine::Entity e : world.Group(SnakeGroupData{s.snakeId}))
            if (const auto* p = world.TryGet<PieceData>(e)) body.at(static_cast<std::size_t>(p->pieceIndex)) = e;
        return body;
    }
    // The material a head or piece's ball is drawn with.
    [[nodiscard]] MaterialId BallMaterial(engine::Entity e) {
        return world.Get<RenderMaterial>(world.Get<SnakeBallColorData>(e).snakeBallEntity).material;
    }

    Game game;
    SnakeSpawner& spawner;
    engine::World& world;
};
