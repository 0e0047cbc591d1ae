#pragma once
// The reward panel of the menu's gift items: a gift clicked (OpenRewardPanel) offers 20 pet eggs
// for a rewarded video. Its close stays hidden for the first 2 s of real time, so the offer is
// seen before it can be dismissed; the claim asks for the video and pays, and closes, only when
// the video was watched to the end.
//
// The panel's state is `panel` and its buttons; the reward card draws them.
#include "core/EventManager.h"
#include "core/Widgets.h"
#include "engine/Behaviour.h"
#include "engine/Routine.h"

class GameContext;

class UiCanvas_RewardPanel final : public engine::Behaviour, public IClientEventListener {
public:
    static constexpr int kEggs = 20;
    static constexpr float kCloseDelay = 2;  // real seconds

    // `game` outlives the panel.
    explicit UiCanvas_RewardPanel(GameContext& game) : Behaviour("UiCanvas_RewardPanel"), game_(game) {}

    // Registers for its opening event and starts hidden.
    void OnCreate() override;
    void OnDestroy() override;
    void OnClientEventHandler(ClientEventType type, const ClientEventParam& param) override;

    // What every opening does: the advertising around it, the buttons bound, the close hidden for
    // a while, the toggle away.
    void show();
    // Unbinds the buttons, the banner back, hidden.
    void OnClickClose();
    void OnClickClaim();
    // Flips IsToggle and applies it (ShowItem).
    void OnClickToggle();
    // true: the sign and the claim, no close; false: the close alone.
    void ShowItem(bool istoggle);

    ui::Panel panel;
    ui::Button BtnClaim;
    ui::Button BtnClose;
    ui::Button BtnToggle;
    ui::Panel ObjSign{true};
    bool IsToggle = false;

private:
    engine::Routine ShowCloseLater();

    GameContext& game_;
    int opening_ = 0;  // counts the openings: a late answer to an earlier one pays nothing
};
