#pragma once
// The gift items falling over the home screen, each a control: "gift.item.0" is the oldest live
// item, "gift.item.1" the next, and so on. The layer stands behind the home screen in the stack, so
// that home stays the screen the player is on; it is drawn over it.
#include "core/ScreenStack.h"

class HomeScreen;
class RandomReward;

class GiftLayer final : public Screen {
public:
    // Both outlive the layer.
    GiftLayer(RandomReward& spawner, const HomeScreen& home);

    [[nodiscard]] bool IsUp() const override;
    void Controls(std::vector<ScreenControl>& out) override;
    BackResult Back() override { return BackResult::None; }

    [[nodiscard]] const RandomReward& Spawner() const { return spawner_; }

private:
    RandomReward& spawner_;
    const HomeScreen& home_;
};
