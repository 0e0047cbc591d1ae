#pragma once
// The menu's free gift: eggs for a rewarded video at any time, with a cool-down between videos
// (KavenTool::ADTime) that the advertising layer counts down and announces once a second.
//
// One per Game (BuildRewards adds it). What a press does is the match controller's
// (GameManager::WatchRewardedVideoEgg), plugged in by the home screen.
#include "core/EventManager.h"
#include "core/Widgets.h"
#include "engine/Behaviour.h"

class GameContext;

class FreeDaily final : public engine::Behaviour, public IClientEventListener {
public:
    explicit FreeDaily(GameContext& game);

    void OnCreate() override;
    void OnDestroy() override;
    void Update() override;

    // The button as the menu shows it: pressable with no text while no cool-down runs.
    void OnButtonShown();
    // ShowTimer: the cool-down began. SetTimer: its text for this second ("00:29").
    void OnClientEventHandler(ClientEventType type, const ClientEventParam& param) override;

    ui::Button btn;
    ui::Text TxtTimer;

private:
    GameContext& game_;
    bool menuShown_ = false;
};
