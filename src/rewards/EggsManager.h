#pragma once
// Pet eggs, the game's one currency: the balance (9 on a fresh install, never below 0), kept in
// the store on every change and shown by `eggNumber`; the daily button's poll once a second; the
// egg a duel win pays; and the payment for masks.
//
// One per Game (BuildRewards adds it); the first copy is `instance` (see SingletonBinding.cpp).
#include <functional>

#include "core/Widgets.h"
#include "customisation/MaskManager.h"
#include "engine/Behaviour.h"
#include "engine/Routine.h"

class DailyReward;
class GameContext;

class EggsManager final : public engine::Behaviour {
public:
    // `game` and `dailyReward` outlive the manager.
    EggsManager(GameContext& game, DailyReward& dailyReward);

    // Reads the balance, shows it and plugs the egg hook into the match.
    void OnCreate() override;
    // Begins the daily poll, for as long as the manager lives.
    void OnStart() override;
    void OnDestroy() override;

    void IncreaseEgg(int num);
    // Takes `num` eggs; false (and nothing changes) when the balance would go below 0.
    [[nodiscard]] bool DecreaseEgg(int num);

    // A locked mask the player is about to pay for; `unlockAndSelect` unlocks and selects it.
    struct MaskPurchase {
        int price = 0;
        MaskType maskType = MaskType::Animals;
        std::function<void()> unlockAndSelect;
    };
    // The yes of the buy box: pays and unlocks (only the egg-bought categories unlock; the eggs
    // of any other are spent), or says that more eggs are needed. The box closes either way.
    // True when paid.
    bool YesToBuy(const MaskPurchase& selector);
    void NoToBuy() { eggBuyBox.Hide(); }

    // The duel won: the box that announces the egg, and the egg. The duel over: the box goes.
    void ShowEggsAndGetEggs();
    void HideEggs();

    // The daily button pressable and the egg twitching while a claim is available.
    void ToggleDailyRewardBtns(bool trig);

    [[nodiscard]] int Eggs() const { return eggs; }

    int eggs = 0;
    ui::Text eggNumber;  // the balance on the home screen
    ui::Panel duelEggBox;
    ui::Panel eggBuyBox;
    ui::Button* btnDaily = nullptr;  // the menu's daily button, when there is one
    bool twitch = false;             // the egg icon's twitch

    inline static EggsManager* instance = nullptr;

private:
    engine::Routine DailyPoll();
    void Refresh();

    GameContext& game_;
    DailyReward& dailyReward_;
};
