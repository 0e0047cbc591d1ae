#pragma once
// The home screen over the roaming arena: the game's name, the mode buttons, how to steer and the
// settings.
#include <string_view>

#include "core/ScreenStack.h"
#include "game/screens/ModeStart.h"

class DailyTimer;
class DuelModeController;
class EggsManager;
class FreeDaily;
class GameManager;
class SettingsManager;
class LooknFeelDisplay;
struct MatchScreens;
namespace engine {
class PlayerPrefs;
}

class HomeScreen final : public Screen {
public:
    // Everything passed outlives the screen.
    HomeScreen(MatchScreens& screens, GameManager& gm, const DuelModeController& duel, const engine::PlayerPrefs& prefs,
               SettingsManager& settings);

    [[nodiscard]] bool IsUp() const override;
    void Controls(std::vector<ScreenControl>& out) override;
    // At home, going back quits the game.
    BackResult Back() override { return BackResult::Quit; }

    // The button that starts `choice` (the team button for both team sizes).
    [[nodiscard]] ui::Button& ButtonFor(ModeChoice choice);

    ui::Button classicButton;
    ui::Button duelButton;
    ui::Button teamButton;
    ui::Button settingsButton;  // opens the settings panel
    // Opens the customisation screen (skins).
    ui::Button skinsButton;
    // The snake preview drawn on the home screen; null in a game without one.
    const LooknFeelDisplay* preview = nullptr;
    // Sharing the last score and the game's page; their handlers are the publisher's.
    ui::Button shareButton;
    ui::Button rateButton;
    // The local leaderboard and the game service's leaderboards.
    ui::Button achievementsButton;
    ui::Button leaderboardButton;

    // The rewards on the menu: the daily button, the free gift and the egg balance (each may be
    // missing in a Game built without them).
    void SetRewards(DailyTimer* daily, FreeDaily* gift, const EggsManager* eggs);
    [[nodiscard]] const DailyTimer* Daily() const { return daily_; }
    [[nodiscard]] const FreeDaily* Gift() const { return gift_; }
    [[nodiscard]] const EggsManager* Eggs() const { return eggs_; }

    // The key of the line that says how to steer with the saved settings.
    [[nodiscard]] std::string_view SteeringHelpKey() const;

private:
    const MatchScreens& screens_;
    const DuelModeController& duel_;
    const engine::PlayerPrefs& prefs_;
    GameManager& gm_;
    DailyTimer* daily_ = nullptr;
    FreeDaily* gift_ = nullptr;
    const EggsManager* eggs_ = nullptr;
};
