#pragma once
// The team window: offers the two team sizes and starts a team match of the chosen size. A team
// match is a classic match in which every snake belongs to a team; the player is always in team
// "A" and wears its template. Playing again stays in team mode, going home returns to classic
// (both are the match controller's classic steps).
//
// The window itself is the match controller's `teamModeCanvas`; this object fills in the
// controller's OpenTeamModeWindow hook (the ShowTeamMode bus event) and owns the window's buttons.
// One per Game (BuildDuelModes adds it).
#include "engine/Behaviour.h"
#include "core/GameMode.h"
#include "core/Widgets.h"

class GameManager;

class TeamModeWindow final : public engine::Behaviour {
public:
    // `gm` outlives the window.
    explicit TeamModeWindow(GameManager& gm);

    void OnCreate() override;
    void OnDestroy() override;

    // Hides the banner, shows an interstitial, takes the item rewards away and shows the window.
    void OpenTeamModeWindow();
    void Play2x2TeamGame();
    void Play3x3TeamGame();
    // Shuffles the team colours, sets the team mode and runs the match controller's replay
    // routine, which fills every team and brings the player in.
    void OnPlayWithAITeam(TeamMode mode);

    ui::Button play2x2Button;
    ui::Button play3x3Button;
    ui::Button closeButton;

    inline static TeamModeWindow* instance = nullptr;

private:
    GameManager& gm_;
};
