/*
 * Holds the egg balance and takes gains and payments through IncreaseEgg and DecreaseEgg, which
 * change the number, write it to the store and then redraw the label. The match reaches it through
 * a hook plugged in from OnCreate to OnDestroy. A one-second coroutine keeps the daily button and
 * the twitch in step with DailyReward.
 */
#include "rewards/EggsManager.h"

#include <string>

#include "core/GameContext.h"
#include "core/PrefKeys.h"
#include "engine/Log.h"
#include "rewards/DailyReward.h"

EggsManager::EggsManager(GameContext& game, DailyReward& dailyReward)
    : Behaviour("EggsManager"), game_(game), dailyReward_(dailyReward) {}

void EggsManager::OnCreate() {
    eggs = std::max(0, game_.prefs.Get(kEggs));
    Refresh();
    game_.services.menu.IncreaseEgg = [this](int num) { IncreaseEgg(num); };
}

void EggsManager::OnStart() { StartCoroutine(DailyPoll(), "DailyPoll"); }

// The hook captured this, so it must not outlast the manager.
void EggsManager::OnDestroy() { game_.services.menu.IncreaseEgg = nullptr; }

engine::Routine EggsManager::DailyPoll() {
    for (;;) {
        ToggleDailyRewardBtns(dailyReward_.CheckAvailableReward());
        co_await engine::WaitForSeconds{1};
    }
}

void EggsManager::Refresh() { eggNumber.text = std::to_string(eggs); }

void EggsManager::IncreaseEgg(int num) {
    eggs += num;
    game_.prefs.Set(kEggs, eggs);
    Refresh();
    engine::Log("增加宠物蛋的数量：" + std::to_string(num));
}

bool EggsManager::DecreaseEgg(int num) {
    // A price equal to the balance passes: 5 eggs less 5 leaves 0.
    if (eggs - num < 0) return false;
    eggs -= num;
    game_.prefs.Set(kEggs, eggs);
    Refresh();
    engine::Log("减少宠物蛋的数量：" + std::to_string(num));
    return true;
}

bool EggsManager::YesToBuy(const MaskPurchase& selector) {
    // The eggs are taken before anything unlocks, so a refused payment never reaches
    // unlockAndSelect.
    const bool paid = DecreaseEgg(selector.price);
    if (paid) {
        switch (selector.maskType) {
            case MaskType::Egg:
            case MaskType::Animals:
            case MaskType::Characters:
            case MaskType::Faces:
            case MaskType::Flags:
                if (selector.unlockAndSelect) selector.unlockAndSelect();
                break;
            default: break;
        }
    } else {
        game_.screens.dialogMessage.text = std::string(game_.strings.Get("eggs.needMore"));
        game_.screens.dialogBox.Show();
        CallHook(game_.services.ads.ShowInterstitial);
    }
    eggBuyBox.Hide();
    return paid;
}

void EggsManager::ShowEggsAndGetEggs() {
    duelEggBox.Show();
    IncreaseEgg(1);
}

void EggsManager::HideEggs() {
    engine::Log("hide eggs");
    duelEggBox.Hide();
}

void EggsManager::ToggleDailyRewardBtns(bool trig) {
    // DailyTimer::Refresh writes the same flag on its fixed steps. BuildRewards sets the pointer
    // after construction, so it starts out null.
    if (btnDaily != nullptr) btnDaily->interactable = trig;
    twitch = trig;
}
