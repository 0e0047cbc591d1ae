#pragma once
// A gift item over the main menu: it appears at the top of the menu canvas in one of five lanes,
// falls faster and faster, and goes 6 s later or when it is clicked, which opens the reward panel
// (OpenRewardPanel). Either way it asks the spawner for the next one (SpawnItemReward). Every live
// item goes at once on DestroyItemReward, when something leaves or covers the menu.
//
// RandomReward makes the items and lists the live ones in KavenTool::itemRewards; an item takes
// itself off that list as it goes.
#include <array>
#include <vector>

#include "core/EventManager.h"
#include "core/Widgets.h"
#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/Routine.h"

namespace engine {
class Random;
}

class ItemReward final : public engine::Behaviour, public IClientEventListener {
public:
    // The menu canvas the lanes and the start are given in: x from its left edge, y up from its
    // bottom edge. An item starts on the top edge and has fallen past the bottom when it expires.
    static constexpr float kCanvasWidth = 2500;
    static constexpr float kCanvasHeight = 1750;
    static constexpr std::array<int, 5> kLanes = {500, 900, 1300, 1600, 2000};
    static constexpr float kStartHeight = 1750;
    static constexpr float kStartSpeed = 150;   // canvas units per second
    static constexpr float kAcceleration = 50;  // canvas units per second, every second
    static constexpr float kLifetime = 6;       // seconds of game time

    // `random` (the spawner's) outlives the item.
    explicit ItemReward(engine::Random& random) : Behaviour("ItemReward"), random_(random) {}

    // Registers, takes a lane other than the last item's, starts at the top and begins to expire.
    void OnEnable() override;
    // Falls: the speed grows first, then the item moves by it.
    void Update() override;
    void OnDestroy() override;
    void OnClientEventHandler(ClientEventType type, const ClientEventParam& param) override;

    // The player's click: the reward panel opens and the next item is asked for.
    void OnClick();

    float speed = kStartSpeed;
    std::vector<int> posList{kLanes.begin(), kLanes.end()};
    int lane = 0;                // index into posList
    engine::float2 position{};   // in the menu canvas
    ui::Button button;           // the item's click

private:
    engine::Routine Expiry();
    // Off the list of live items, and gone at the end of the frame.
    void Leave();

    engine::Random& random_;
    bool registered_ = false;
};
