/*
 * Connects the match's buttons to the match controller and tells the rest of the interface which
 * screens are up. Presses go to GameManager, looked up at the moment of the press, and the
 * canvases it shows or hides are read back by Plan. Plan stores nothing, so every call reflects
 * the current state. Back uses the same plan to decide what the back action means at that moment.
 * The free-skin panel is owned here: a bus event opens it, and closing it raises the event that
 * starts the chosen mode.
 */
#include "game/MatchUi.h"

#include <cassert>

#include "bots/SnakeManager.h"
#include "core/CoroutineHelper.h"
#include "game/DuelModeController.h"
#include "game/DuelReadyCountdown.h"
#include "game/Game.h"
#include "game/GameManager.h"
#include "game/TeamModeWindow.h"
#include "game/TimerCountdown.h"
#include "progress/KavenTool.h"

namespace render::ui {
namespace {

// Seconds between closing the free-skin panel and asking for the banner.
constexpr float kBannerDelay = 3.0f;

void Raise(ClientEventType type) { GlobalObject<EventManager>::Instance().DispatchClientEvent(type); }

} // namespace

MatchUi::MatchUi(Game& game) : Behaviour("MatchUi"), game_(game) {}

GameManager* MatchUi::Manager() const { return GameManager::instance; }

void MatchUi::OnCreate() {
    assert(instance == nullptr && "one set of match screens per game");
    instance = this;
    GlobalObject<EventManager>::Instance().RegisterClientEventListener(ClientEventType::OpenFreeSkinPanel, this);

    // Each handler finds the controller when pressed: a button outlives nothing it calls.
    const auto call = [this](auto action) {
        // The handler holds its own copy of the action, because `call` and its argument are gone
        // once OnCreate returns. Without a controller the press does nothing.
        return [this, action] {
            if (GameManager* gm = Manager()) action(*gm);
        };
    };
    // The numbers 1, 2 and 3 are the modes that CloseFreeSkinPanel later turns into events; the
    // two places have to agree.
    classicButton.onClick = call([](GameManager& gm) { gm.ShowFreeSkinPanel(1); });
    duelButton.onClick = call([](GameManager& gm) { gm.ShowFreeSkinPanel(2); });
    teamButton.onClick = call([](GameManager& gm) { gm.ShowFreeSkinPanel(3); });
    homeButton.onClick = [this] { LeaveMatch(); };
    gameOverHomeButton.onClick = call([](GameManager& gm) { gm.OnGameOverPlayButton_2(); });
    replayButton.onClick = call([](GameManager& gm) { gm.OnReplayButtonPressed(); });
    freeSkinCloseButton.onClick = [this] { CloseFreeSkinPanel(); };
    bundleCloseButton.onClick = [this] { CloseBundleOffer(); };
}

void MatchUi::OnDestroy() {
    // The bus keeps the raw pointer given in OnCreate, so leaving it registered would send the
    // next event to a destroyed object.
    GlobalObject<EventManager>::Instance().UnRegisterClientEventListener(ClientEventType::OpenFreeSkinPanel, this);
    if (instance == this) instance = nullptr;
}

void MatchUi::OnClientEventHandler(ClientEventType type, const ClientEventParam&) {
    // Showing the panel holds the match back: the mode's event is not raised until
    // CloseFreeSkinPanel runs.
    if (type == ClientEventType::OpenFreeSkinPanel) freeSkinPanel.Show();
}

void MatchUi::LeaveMatch() {
    GameManager* gm = Manager();
    if (gm == nullptr) return;
    // The way home of the game-over panel, taken mid-match: the records count the time played so
    // far, and the player is no longer in a match (no game over comes to say so).
    gm->OnGameOverPlayButton(true);
    // This is a reference to the flag kept in the Game, so every subsystem that reads it there
    // sees the match as over.
    gm->isPlayerActive = false;
}

void MatchUi::CloseFreeSkinPanel() {
    freeSkinPanel.Hide();
    // As the free-skin panel does when it closes: the chosen mode starts, the banner follows.
    switch (KavenTool::GameMode) {
        case 1: Raise(ClientEventType::GameStart); break;
        case 2: Raise(ClientEventType::ShowDuelMode); break;
        case 3: Raise(ClientEventType::ShowTeamMode); break;
        default: break;
    }
    // The callback captures nothing and looks the controller up again when it runs, since the
    // controller may have gone during the wait.
    CoroutineHelper::DelayInvoke(
        [] {
            if (GameManager* gm = GameManager::instance) CallHook(gm->services.ads.ShowBanner, "0");
        },
        kBannerDelay, true);
}

void MatchUi::CloseBundleOffer() {
    if (GameManager* gm = Manager()) gm->screens.BundleOfferPage.Hide();
    // Resumes the way home that the offer interrupted; hiding the page alone would leave the
    // player on the game-over panel.
    Raise(ClientEventType::OnGameoverGoToHome);
}

// Later entries build on earlier ones, so the order matters: homeButton needs controls, duelWon
// needs duelResult, and home needs inMatch, lookingForPlayers and teamWindow. Without a
// controller, only freeSkin is filled in and the rest keeps its defaults.
ScreenPlan MatchUi::Plan() const {
    ScreenPlan plan;
    plan.freeSkin = freeSkinPanel.active;
    const GameManager* gm = Manager();
    if (gm == nullptr) return plan;
    const MatchScreens& s = gm->screens;
    const SnakeManager* snakes = SnakeManager::instance;
    plan.loading = s.loadingGUI.active || s.loadingOverlay.active || (snakes != nullptr && snakes->loadingUI.active);
    plan.inMatch = s.InGameCanvas.active;
    // An active label with no text yet does not count as shown.
    plan.length = plan.inMatch && s.InGameLenghtText.active && !s.InGameLenghtText.text.empty();
    plan.scoreboard = s.scoreboardCanvas.active;
    plan.teamTotals = s.scoreboardCanvas_Team.active;
    plan.duelBoard = s.scoreboardCanvas_Duel.active;
    plan.speed = s.Speed.active;
    plan.controls = s.InGameJoystickCanvas.active;
    plan.homeButton = s.inGameJoystickHomeButton.active && plan.controls;
    plan.babyBox = s.babyBox.active && plan.inMatch;
    plan.readyCount = s.duelReadyCount.active;
    plan.clock = s.duelTimer.active;
    plan.gameOver = s.gameOverCanvas.active;
    plan.duelResult = s.gameOverDuelCanvas.active;
    plan.duelWon = plan.duelResult && s.duelWonImage.active;
    const DuelModeController* duel = DuelModeController::instance;
    plan.lookingForPlayers = duel != nullptr && duel->lookingForPlayersPanel.active;
    // Continuing is offered after a lost duel only, and only while the duel controller has its
    // button up.
    plan.duelContinue = plan.duelResult && !plan.duelWon && duel != nullptr && duel->continueBtnDuelMode.active;
    plan.teamWindow = s.teamModeCanvas.active;
    plan.bundleOffer = s.BundleOfferPage.active;
    // The menu stays up under the duel's preparation and the team window; they replace it.
    plan.home = s.mainMenuCanvas.active && !plan.inMatch && !plan.lookingForPlayers && !plan.teamWindow;
    return plan;
}

// Several screens can be up together, so the first match wins and the order is the rule. With the
// bundle offer over the game-over panel, back closes the offer and does not press the home button
// beneath it.
BackAction MatchUi::Back() {
    const ScreenPlan plan = Plan();
    GameManager* gm = Manager();
    // Tested before the controller is checked, because this panel belongs to MatchUi and can be
    // closed without one.
    if (plan.freeSkin) {
        CloseFreeSkinPanel();
        return BackAction::Closed;
    }
    if (gm == nullptr) return BackAction::Quit;
    if (plan.bundleOffer) {
        CloseBundleOffer();
        return BackAction::Closed;
    }
    // While something loads, back is swallowed, so a way home or a start already under way is not
    // triggered a second time.
    if (plan.loading) return BackAction::None;
    if (plan.teamWindow) {
        gm->screens.teamModeCanvas.Hide();
        return BackAction::Closed;
    }
    // Comes before the plain game over, so a duel's result leaves through its own button even if
    // both canvases are active.
    if (plan.duelResult) {
        // As the result's own home button: a lost duel is counted first.
        if (::ui::Button* home = DuelHomeButton()) {
            home->Click();
        } else {
            gm->OnGameOverPlayButton_2();
        }
        return BackAction::Home;
    }
    if (plan.gameOver) {
        gm->OnGameOverPlayButton_2();
        return BackAction::Home;
    }
    // The duel test also catches a duel with neither the match canvas nor the controls up, such as
    // one still looking for players. It precedes the home test, so the mode must have left
    // DuelMode by the time the player is home, or back would leave a match instead of quitting.
    if (plan.inMatch || plan.controls || gm->IsDuelMode()) {
        LeaveMatch();
        return BackAction::Home;
    }
    if (plan.home) return BackAction::Quit;
    return BackAction::None;
}

template <class T>
T* MatchUi::Find() const {
    // The template is defined in this source file, so it can be used only here.
    return game_.scene.Find<T>();
}

std::string MatchUi::ReadyCountText() const {
    // The text is copied from the countdown's own label, so both show the same value; without a
    // countdown the result is empty.
    const DuelReadyCountdown* count = Find<DuelReadyCountdown>();
    return count != nullptr ? count->countdownText.text : std::string();
}

std::string MatchUi::ClockText() const {
    const TimerCountdown* clock = Find<TimerCountdown>();
    return clock != nullptr ? clock->timerText.text : std::string();
}

::ui::Button* MatchUi::DuelContinueButton() const {
    // The pointer leads into the controller and is valid only while that lives, so fetch it anew
    // for each use and expect null when there is no duel controller. The same holds for the other
    // button getters below.
    DuelModeController* duel = DuelModeController::instance;
    return duel != nullptr ? &duel->continueBtnDuelMode : nullptr;
}

::ui::Button* MatchUi::DuelHomeButton() const {
    DuelModeController* duel = DuelModeController::instance;
    return duel != nullptr ? &duel->homeBtnDuelMode : nullptr;
}

::ui::Button* MatchUi::DuelReplayButton() const {
    DuelModeController* duel = DuelModeController::instance;
    return duel != nullptr ? &duel->replayBtnDuelMode : nullptr;
}

::ui::Button* MatchUi::Team2x2Button() const {
    // The leading :: in these return types is needed because a plain `ui` in this namespace means
    // render::ui, not the widgets.
    TeamModeWindow* window = TeamModeWindow::instance;
    return window != nullptr ? &window->play2x2Button : nullptr;
}

::ui::Button* MatchUi::Team3x3Button() const {
    TeamModeWindow* window = TeamModeWindow::instance;
    return window != nullptr ? &window->play3x3Button : nullptr;
}

::ui::Button* MatchUi::TeamCloseButton() const {
    TeamModeWindow* window = TeamModeWindow::instance;
    return window != nullptr ? &window->closeButton : nullptr;
}

// The button bindings are made in OnCreate, not in the constructor. While one MatchUi lives,
// creating a second trips the assert there.
MatchUi& BuildScreens(Game& game) { return game.scene.Add<MatchUi>(game); }

} // namespace render::ui
