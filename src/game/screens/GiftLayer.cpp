/*
 * Lists the spawner's items as controls while home is up. Numbering restarts at 0 on each call, so
 * names shift when an older item goes.
 */
#include "game/screens/GiftLayer.h"

#include <string>

#include "game/screens/HomeScreen.h"
#include "rewards/ItemReward.h"
#include "rewards/RandomReward.h"

GiftLayer::GiftLayer(RandomReward& spawner, const HomeScreen& home)
    : Screen("gift", -1, false), spawner_(spawner), home_(home) {}

bool GiftLayer::IsUp() const { return home_.IsUp(); }

void GiftLayer::Controls(std::vector<ScreenControl>& out) {
    int n = 0;
    for (ItemReward* item : spawner_.Items()) Add(out, "item." + std::to_string(n++), item->button);
}
