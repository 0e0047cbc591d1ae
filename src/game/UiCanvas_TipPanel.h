#pragma once
// The survival tip: the line the advertising facade raises after every minute of a match
// (OpenGameTip), shown on a card that pauses the whole game while it is up: game time stops and
// every snake is frozen. Closing it hides the card at once and lets the game run again one second
// of real time later, so the player has a moment to take the controls back.
//
// One per Game (the first made; KavenTool::HasLoadHelper says one exists). Main thread only.
#include <string>

#include "core/EventManager.h"
#include "core/Widgets.h"
#include "engine/Behaviour.h"
#include "engine/Routine.h"

class GameContext;

class UiCanvas_TipPanel final : public engine::Behaviour, public IClientEventListener {
public:
    static constexpr float kResumeDelay = 1.0f;  // real seconds from the close to the game running

    // `game` outlives the panel.
    explicit UiCanvas_TipPanel(GameContext& game) : Behaviour("UiCanvas_TipPanel"), game_(game) {}

    void OnCreate() override;
    void OnDestroy() override;
    void OnClientEventHandler(ClientEventType type, const ClientEventParam& param) override;

    // Shows the card with `text` and pauses the game.
    void show(const std::string& text);
    // The close button: the card goes, the game runs again kResumeDelay real seconds later.
    void OnClickClose();

    // Whether the game is held by the tip: from the opening until the resume after the close.
    [[nodiscard]] bool Holding() const { return holding_; }

    ui::Panel panel;
    ui::Text TxtContent;
    ui::Button BtnClose;

private:
    engine::Routine ResumeLater();
    void Resume();

    GameContext& game_;
    bool holding_ = false;
    bool registered_ = false;
};
