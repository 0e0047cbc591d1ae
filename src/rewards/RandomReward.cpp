/*
 * Decides when gift items appear, driven by three events. A start or a departed item launches a
 * coroutine that ends in Drop, which checks the permission and the count at the moment of
 * dropping, not when the drop was asked for. New items join KavenTool::itemRewards, the list that
 * Drop counts and Items filters.
 */
#include "rewards/RandomReward.h"

#include "engine/Scene.h"
#include "progress/KavenTool.h"
#include "rewards/ItemReward.h"

namespace {

// One list serves both registering and unregistering, so the two stay matched.
constexpr ClientEventType kHandled[] = {ClientEventType::SpawnItemReward, ClientEventType::DestroyItemReward,
                                        ClientEventType::StartSpawnItemReward};

// Keeps the drops apart from the game's own draws while following its seed.
constexpr std::uint64_t kStream = 0x9e3779b97f4a7c15ull;

} // namespace

RandomReward::RandomReward(std::uint64_t seed, const ui::Panel& menu)
    : Behaviour("RandomReward"), random_(seed ^ kStream), menu_(menu) {}

void RandomReward::OnCreate() {
    EventManager& bus = GlobalObject<EventManager>::Instance();
    for (const ClientEventType type : kHandled) bus.RegisterClientEventListener(type, this);
}

void RandomReward::OnStart() {
    // Takes the same path as the event, so a StartSpawnItemReward within the next 3 s finds these
    // drops running and adds none.
    if (menu_.active) OnClientEventHandler(ClientEventType::StartSpawnItemReward, EmptyClientEventParam());
}

void RandomReward::OnDestroy() {
    EventManager& bus = GlobalObject<EventManager>::Instance();
    for (const ClientEventType type : kHandled) bus.UnRegisterClientEventListener(type, this);
    KavenTool::itemRewards.clear();
}

void RandomReward::OnClientEventHandler(ClientEventType type, const ClientEventParam&) {
    switch (type) {
        case ClientEventType::StartSpawnItemReward:
            // The menu can say twice in one go that it is up (the way back from the skins does):
            // the drops it started are under way, and the second time adds none.
            if (CanSpawn && GetScene().routines.IsRunning(starting_)) break;
            CanSpawn = true;
            starting_ = StartCoroutine(StartSpawning(), "StartSpawning");
            break;
        case ClientEventType::SpawnItemReward:
            // Each request waits on its own, so two items leaving together ask for two
            // replacements.
            StartCoroutine(SpawnAfterWait(), "SpawnAfterWait");
            break;
        case ClientEventType::DestroyItemReward:
            CanSpawn = false;
            // Cancels the pending waits as well; one left running could drop an extra item after
            // the menu had come back and set CanSpawn again.
            StopAllCoroutines();
            // The items take themselves away on the same event.
            KavenTool::itemRewards.clear();
            break;
        default:
            break;
    }
}

engine::Routine RandomReward::StartSpawning() {
    Drop();
    co_await engine::WaitForSeconds{kSecondDrop};
    Drop();
}

engine::Routine RandomReward::SpawnAfterWait() {
    // The upper bound is exclusive, hence the + 1: Range(2, 4) draws 2 or 3.
    co_await engine::WaitForSeconds{static_cast<float>(random_.Range(kShortestWait, kLongestWait + 1))};
    Drop();
}

void RandomReward::Drop() {
    // Two live items let a third in; with three the drop is refused and not kept for later.
    if (!CanSpawn || static_cast<int>(KavenTool::itemRewards.size()) >= kMostLive) return;
    ItemReward& item = GetScene().Add<ItemReward>(random_);
    KavenTool::itemRewards.push_back(&item);
}

std::vector<const ItemReward*> RandomReward::Items() const {
    std::vector<const ItemReward*> items;
    // The list holds Behaviour pointers in the order of dropping, so the cast recovers the type
    // and the walk keeps the oldest first.
    for (engine::Behaviour* b : KavenTool::itemRewards)
        if (const auto* item = dynamic_cast<const ItemReward*>(b); item != nullptr && !item->IsDestroyed())
            items.push_back(item);
    return items;
}

std::vector<ItemReward*> RandomReward::Items() {
    std::vector<ItemReward*> items;
    for (engine::Behaviour* b : KavenTool::itemRewards)
        if (auto* item = dynamic_cast<ItemReward*>(b); item != nullptr && !item->IsDestroyed()) items.push_back(item);
    return items;
}
