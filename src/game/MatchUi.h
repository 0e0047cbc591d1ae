#pragma once
// The buttons of the match screens and what the screens show when, kept apart from drawing so the
// screens' logic runs and is tested without a window.
//
// The match controller owns the screens (MatchScreens: which canvas is up, the length texts); the
// buttons on them are bound here to its operations, and the drawing layer presses them. The duel
// result's and the team window's buttons are the duel controller's and the team window's own. Until the
// free-skin panel and the bundle offer have screens of their own, MatchUi shows a plain card for
// each that closes as those screens do.
//
// One per Game (BuildScreens adds it after the match controller).
#include <string>

#include "engine/Behaviour.h"
#include "core/EventManager.h"
#include "core/Widgets.h"

class Game;
class GameManager;

namespace render::ui {

// What the screens draw this frame; read from the match controller's screens and the objects
// around it. Every flag is an independent layer, drawn in the order listed.
struct ScreenPlan {
    bool home = false;               // the main menu with the mode buttons, when nothing replaces it
    bool inMatch = false;            // the in-match layer
    bool length = false;             // the player's length, bottom centre
    bool scoreboard = false;         // the classic board, top right
    bool teamTotals = false;         // the team totals, top right
    bool duelBoard = false;          // the duel board, top right
    bool speed = false;              // the sprint indicator
    bool homeButton = false;         // top left, 3 s into a match
    bool babyBox = false;            // the baby companion's badge
    bool controls = false;           // the steering and sprint controls
    bool lookingForPlayers = false;  // the duel is being prepared
    bool readyCount = false;         // the duel's count before the fight
    bool clock = false;              // the duel's clock
    bool gameOver = false;           // the classic (and team) game-over panel
    bool duelResult = false;         // the duel's result panel
    bool duelWon = false;            //   with the won picture (else the lost one)
    bool duelContinue = false;       //   and the continue button
    bool teamWindow = false;         // the choice of team size
    bool bundleOffer = false;
    bool freeSkin = false;
    bool loading = false;            // the loading screen, over everything
};

// What Esc did.
enum class BackAction { None, Closed, Home, Quit };

class MatchUi : public engine::Behaviour, public IClientEventListener {
public:
    // `game` outlives the screens.
    explicit MatchUi(Game& game);

    // Binds the buttons to the match controller and listens for the free-skin panel.
    void OnCreate() override;
    void OnDestroy() override;
    void OnClientEventHandler(ClientEventType type, const ClientEventParam& param) override;

    [[nodiscard]] ScreenPlan Plan() const;
    // The duel's ready count and clock as shown ("3", "45"); empty outside a duel.
    [[nodiscard]] std::string ReadyCountText() const;
    [[nodiscard]] std::string ClockText() const;
    // The buttons other objects own: the duel result's and the team window's (null while their
    // objects are missing).
    [[nodiscard]] ::ui::Button* DuelContinueButton() const;
    [[nodiscard]] ::ui::Button* DuelHomeButton() const;
    [[nodiscard]] ::ui::Button* DuelReplayButton() const;
    [[nodiscard]] ::ui::Button* Team2x2Button() const;
    [[nodiscard]] ::ui::Button* Team3x3Button() const;
    [[nodiscard]] ::ui::Button* TeamCloseButton() const;
    // Esc: closes the top card, leaves a match or its result for home, and at home asks to quit.
    BackAction Back();

    // Home.
    ::ui::Button classicButton{true, true, "Classic"};
    ::ui::Button duelButton{true, true, "Duel"};
    ::ui::Button teamButton{true, true, "Teams"};
    // In a match.
    ::ui::Button homeButton{true, true, "\xF0\x9F\x8F\xA0 Home"};
    // Game over (classic and team).
    ::ui::Button gameOverHomeButton{true, true, "Home"};
    ::ui::Button replayButton{true, true, "Play again"};
    // The stand-in cards.
    ::ui::Panel freeSkinPanel;
    ::ui::Button freeSkinCloseButton{true, true, "Play"};
    ::ui::Button bundleCloseButton{true, true, "No thanks"};

    inline static MatchUi* instance = nullptr;

private:
    void LeaveMatch();
    void CloseFreeSkinPanel();
    template <class T>
    [[nodiscard]] T* Find() const;
    void CloseBundleOffer();
    [[nodiscard]] GameManager* Manager() const;

    Game& game_;
};

// Adds the screens' logic to a Game; call once, after the Game is built.
MatchUi& BuildScreens(Game& game);

} // namespace render::ui
