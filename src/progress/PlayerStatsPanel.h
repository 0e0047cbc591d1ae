#pragma once
// The records screen: the eight values of the statistics store, refilled each time it is shown.
#include "engine/Behaviour.h"
#include "core/Widgets.h"

class PlayerStatsManager;

class PlayerStatsPanel : public engine::Behaviour {
public:
    // The store must outlive the panel.
    explicit PlayerStatsPanel(PlayerStatsManager& statsManager)
        : Behaviour("PlayerStatsPanel"), _playerStatsManager(&statsManager) {}

    void OnEnable() override { Refresh(); }
    // Scores and kills as plain numbers, times as "hh:mm:ss".
    void Refresh();

    PlayerStatsManager* _playerStatsManager;
    ui::Text _bestScore, _bestKills, _bestTopOne, _bestTime;
    ui::Text _lastScore, _lastKills, _lastTopOne, _lastTime;
};
