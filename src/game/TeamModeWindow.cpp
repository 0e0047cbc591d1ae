/*
 * Carries the choice of team size from a hook to the start of a match. OnCreate places a callback
 * in the controller's services that opens the canvas; a size button hides the canvas and passes
 * its TeamMode to OnPlayWithAITeam, which prepares the mode and then kills the snakes.
 */
#include "game/TeamModeWindow.h"

#include <cassert>

#include "bots/Population.h"
#include "customisation/SkinManager.h"
#include "core/EventManager.h"
#include "game/GameManager.h"
#include "progress/KavenTool.h"

TeamModeWindow::TeamModeWindow(GameManager& gm) : Behaviour("TeamModeWindow"), gm_(gm) {}

void TeamModeWindow::OnCreate() {
    gm_.services.duel.OpenTeamModeWindow = [this] { OpenTeamModeWindow(); };
    play2x2Button.onClick = [this] { Play2x2TeamGame(); };
    play3x3Button.onClick = [this] { Play3x3TeamGame(); };
    // Closed without a match: the play timer its opening started stops again (the menu stayed up
    // all along, so its coming back cannot stop it).
    closeButton.onClick = [this] {
        gm_.screens.teamModeCanvas.Hide();
        KavenTool::IsStartTimer = false;
    };
}

// The hook's lambda holds `this`, so it must not outlive the window.
void TeamModeWindow::OnDestroy() {
    gm_.services.duel.OpenTeamModeWindow = nullptr;
}

void TeamModeWindow::OpenTeamModeWindow() {
    CallHook(gm_.services.ads.HideBanner);
    CallHook(gm_.services.ads.ShowInterstitial);
    GlobalObject<EventManager>::Instance().DispatchClientEvent(ClientEventType::DestroyItemReward);
    gm_.screens.teamModeCanvas.Show();
}

void TeamModeWindow::Play2x2TeamGame() {
    gm_.screens.teamModeCanvas.Hide();
    OnPlayWithAITeam(TeamMode::_2x2);
}

void TeamModeWindow::Play3x3TeamGame() {
    gm_.screens.teamModeCanvas.Hide();
    OnPlayWithAITeam(TeamMode::_3x3);
}

void TeamModeWindow::OnPlayWithAITeam(TeamMode mode) {
    gm_.screens.loadingGUI.Show();
    if (SkinManager* skins = SkinManager::_instance) skins->ShuffleTeamColors();
    // Size and mode are both written before KillAllSnakes, so whatever runs from that call already
    // finds the team match's settings.
    gm_.teamMode = mode;
    gm_.gameMode = GameMode::TeamMode;
    if (Population* population = Population::instance) population->StopAllSnakeIncrease();
    gm_.KillAllSnakes();
}
