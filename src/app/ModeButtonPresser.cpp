/*
 * Starts a mode in one call: Press asks the game manager for it and, if the free-skin panel's
 * opening event arrives during that call, raises the mode's start event itself before picking a
 * team size.
 */
#include "app/ModeButtonPresser.h"

#include "game/GameManager.h"
#include "core/GlobalObject.h"
#include "game/TeamModeWindow.h"

ModeButtonPresser::ModeButtonPresser() {
    GlobalObject<EventManager>::Instance().RegisterClientEventListener(ClientEventType::OpenFreeSkinPanel, this);
}

ModeButtonPresser::~ModeButtonPresser() {
    GlobalObject<EventManager>::Instance().UnRegisterClientEventListener(ClientEventType::OpenFreeSkinPanel, this);
}

void ModeButtonPresser::OnClientEventHandler(ClientEventType, const ClientEventParam&) { panelOpened_ = true; }

void ModeButtonPresser::Press(std::string_view mode) {
    GameManager* gm = GameManager::instance;
    if (gm == nullptr) return;
    const bool classic = mode == "classic" || mode.empty();
    const bool duel = mode == "duel";
    // Cleared before the request, since the handler also records an opening that happens between
    // presses.
    panelOpened_ = false;
    // Any name but classic, duel or an empty one asks for 3; "team2" and "team3" differ only in
    // the size button clicked below.
    gm->ShowFreeSkinPanel(classic ? 1 : duel ? 2 : 3);
    if (panelOpened_) {
        const ClientEventType start = classic ? ClientEventType::GameStart
                                      : duel  ? ClientEventType::ShowDuelMode
                                              : ClientEventType::ShowTeamMode;
        GlobalObject<EventManager>::Instance().DispatchClientEvent(start);
    }
    if (TeamModeWindow* teams = TeamModeWindow::instance) {
        if (mode == "team2") teams->play2x2Button.Click();
        if (mode == "team3") teams->play3x3Button.Click();
    }
}
