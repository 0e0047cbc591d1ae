/*
 * Copies the statistics object's best and last values into the text fields, reading all eight
 * afresh on every call.
 */
#include "progress/PlayerStatsPanel.h"

#include <string>

#include "progress/PlayerStatsManager.h"

void PlayerStatsPanel::Refresh() {
    const PlayerStatsManager& stats = *_playerStatsManager;
    _bestScore.text = std::to_string(stats.LoadBestScore());
    _bestKills.text = std::to_string(stats.LoadBestKills());
    // The format wraps its hours at 24, so a record of 25 hours reads "01:00:00".
    _bestTopOne.text = FormatStatsTime(stats.LoadBestTopOneTime());
    _bestTime.text = FormatStatsTime(stats.LoadBestSurvivalTime());
    _lastScore.text = std::to_string(stats.LoadLastScore());
    _lastKills.text = std::to_string(stats.LoadLastKills());
    _lastTopOne.text = FormatStatsTime(stats.LoadLastTopOneTime());
    _lastTime.text = FormatStatsTime(stats.LoadLastSurvivalTime());
}
