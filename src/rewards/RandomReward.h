#pragma once
// Drops the gift items over the main menu. The menu coming up (StartSpawnItemReward) drops one at
// once and one 3 s later; an item that goes (SpawnItemReward) brings the next 2 or 3 s later; and
// anything that leaves or covers the menu (DestroyItemReward) stops the drops and takes every item
// away. A drop happens only while spawning is allowed and at most two items are live, so the menu
// never shows more than three.
//
// One per Game (BuildGifts adds it). The lanes are drawn from a stream of its own, seeded from the
// game's seed, so that what falls over the menu never changes how the arena behind it plays.
#include <cstdint>
#include <vector>

#include "core/EventManager.h"
#include "core/Widgets.h"
#include "engine/Behaviour.h"
#include "engine/Random.h"
#include "engine/Routine.h"

class ItemReward;

class RandomReward final : public engine::Behaviour, public IClientEventListener {
public:
    static constexpr int kMostLive = 3;
    static constexpr float kSecondDrop = 3;  // seconds after the first, when the menu comes up
    static constexpr int kShortestWait = 2;  // whole seconds before the next item: 2 or 3
    static constexpr int kLongestWait = 3;

    // `menu` (the main menu's canvas) outlives the spawner.
    RandomReward(std::uint64_t seed, const ui::Panel& menu);

    void OnCreate() override;
    // The menu is up from the start, before anything could say that it came up.
    void OnStart() override;
    void OnDestroy() override;
    void OnClientEventHandler(ClientEventType type, const ClientEventParam& param) override;

    // The live items, oldest first.
    [[nodiscard]] std::vector<const ItemReward*> Items() const;
    [[nodiscard]] std::vector<ItemReward*> Items();

    bool CanSpawn = false;

private:
    engine::Routine StartSpawning();
    engine::Routine SpawnAfterWait();
    void Drop();

    engine::Random random_;
    const ui::Panel& menu_;
    engine::RoutineHandle starting_;  // the drops of the menu coming up
};
