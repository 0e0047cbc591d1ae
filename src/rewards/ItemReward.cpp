/*
 * Runs one falling gift from its choice of lane to its removal. Expiry and a click both raise
 * SpawnItemReward and then call Leave, while DestroyItemReward leads to Leave alone and so asks
 * for no successor. KavenTool holds what the items share: the last lane and the list of live ones.
 */
#include "rewards/ItemReward.h"

#include <algorithm>

#include "engine/Random.h"
#include "engine/Scene.h"
#include "progress/KavenTool.h"

namespace {

void Raise(ClientEventType type) { GlobalObject<EventManager>::Instance().DispatchClientEvent(type); }

} // namespace

void ItemReward::OnEnable() {
    GlobalObject<EventManager>::Instance().RegisterClientEventListener(ClientEventType::DestroyItemReward, this);
    registered_ = true;
    // Two items in a row never share a lane.
    const int lanes = static_cast<int>(posList.size());
    int k = random_.Range(0, lanes);
    // A repeat moves one lane on and wraps at the end: with five lanes, 2 after 2 becomes 3, and 4
    // after 4 becomes 0.
    if (k == KavenTool::RandomNum) k = k + 1 < lanes ? k + 1 : 0;
    KavenTool::RandomNum = k;
    lane = k;
    position = {static_cast<float>(posList[static_cast<std::size_t>(k)]), kStartHeight};
    StartCoroutine(Expiry(), "cor");
    button.onClick = [this] { OnClick(); };
}

void ItemReward::Update() {
    const float dt = GetScene().time.deltaTime;
    speed += kAcceleration * dt;
    position.y -= speed * dt;
}

engine::Routine ItemReward::Expiry() {
    // In 6 s an item falls about 150 * 6 + 50 * 36 / 2 = 1800 units, just past the canvas height
    // of 1750.
    co_await engine::WaitForSeconds{kLifetime};
    Raise(ClientEventType::SpawnItemReward);
    Leave();
}

void ItemReward::OnClick() {
    // A click on an item that has already left must not ask for a second successor.
    if (IsDestroyed()) return;
    Raise(ClientEventType::OpenRewardPanel);
    Raise(ClientEventType::SpawnItemReward);
    Leave();
}

void ItemReward::Leave() {
    auto& live = KavenTool::itemRewards;
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    button.onClick = nullptr;
    button.active = false;
    Destroy();
}

void ItemReward::OnClientEventHandler(ClientEventType type, const ClientEventParam&) {
    if (type == ClientEventType::DestroyItemReward) Leave();
}

void ItemReward::OnDestroy() {
    if (registered_)
        GlobalObject<EventManager>::Instance().UnRegisterClientEventListener(ClientEventType::DestroyItemReward, this);
    registered_ = false;
    StopAllCoroutines();
    auto& live = KavenTool::itemRewards;
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}
