#pragma once
// Presses a mode button of the home screen the way a player who wants to play would: when the
// free-skin panel opens instead of the match, it is closed as the panel closes itself (raising the
// mode's event), and in the team window the team size is picked. Headless play and screenshots
// start their matches through it.
#include <string_view>

#include "core/EventManager.h"

class ModeButtonPresser final : public IClientEventListener {
public:
    // Listens on the current game's bus; must not outlive that game.
    ModeButtonPresser();
    ~ModeButtonPresser() override;
    ModeButtonPresser(const ModeButtonPresser&) = delete;
    ModeButtonPresser& operator=(const ModeButtonPresser&) = delete;

    // `mode` is "classic", "duel", "team2" or "team3". Does nothing without a match controller.
    void Press(std::string_view mode);

    void OnClientEventHandler(ClientEventType type, const ClientEventParam& param) override;

private:
    bool panelOpened_ = false;
};
