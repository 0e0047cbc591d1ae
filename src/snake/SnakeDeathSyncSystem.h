#pragma once
// Carries a death from the entity world back to the scene side: a head marked dead loses its
// physics body (and a bot its sensor and steering target), and its ECSSnake is marked destroyed.
// The player's first death in a duel is a lost life instead, which the duel may continue.
#include <functional>
#include <vector>

#include "engine/Entity.h"
#include "engine/Systems.h"

class ECSSnake;

class SnakeDeathSyncSystem final : public engine::System {
public:
    void OnUpdate(engine::World& world, const engine::Time& time) override;

    // Whether the current match is a duel; unset means never a duel.
    std::function<bool()> isDuelMatch;

private:
    void BotPass(engine::World& world);
    void PlayerPass(engine::World& world);
    // The snake in slot `snakeId` of the spawner's table, or null.
    [[nodiscard]] static ECSSnake* SnakeInSlot(int snakeId);

    std::vector<engine::Entity> dying_;  // scratch of one pass
};
