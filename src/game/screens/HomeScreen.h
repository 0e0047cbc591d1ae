#pragma once
// The home screen over the roaming arena: the game's name, the player's name, the mode buttons,
// the buttons of the main menu that open the other screens, the drawer behind the gear and how
// to steer.
#include <string_view>

#include "core/ScreenStack.h"
#include "game/GameButtons.h"
#include "game/screens/ModeStart.h"

class DailyTimer;
class DuelModeController;
class EggsManager;
class FreeDaily;
class GameManager;
class LooknFeelDisplay;
class MainMenuGUI;
struct MatchScreens;
struct SdkHooks;
namespace engine {
class PlayerPrefs;
}

class HomeScreen final : public Screen {
public:
    // Everything passed outlives the screen.
    HomeScreen(MatchScreens& screens, GameManager& gm, const DuelModeController& duel, const engine::PlayerPrefs& prefs,
               MainMenuGUI& menu, SdkHooks& sdk);

    [[nodiscard]] bool IsUp() const override;
    void Controls(std::vector<ScreenControl>& out) override;
    // At home, going back closes the drawer when it is out, and otherwise quits the game.
    BackResult Back() override;

    // The button that starts `choice` (the team button for both team sizes).
    [[nodiscard]] ui::Button& ButtonFor(ModeChoice choice);

    ui::Button classicButton;
    ui::Button duelButton;
    ui::Button teamButton;

    // The key of the line that says how to steer with the saved settings.
    [[nodiscard]] std::string_view SteeringHelpKey() const;
    [[nodiscard]] const MainMenuGUI& Menu() const { return menu_; }

    // The snake preview drawn on the home screen; null in a game without one.
    const LooknFeelDisplay* preview = nullptr;

    // The rewards on the menu: the daily button, the free gift and the egg balance (each may be
    // missing in a Game built without them). The daily button is the rewards' own.
    void SetRewards(DailyTimer* daily, FreeDaily* gift, const EggsManager* eggs);
    [[nodiscard]] const DailyTimer* Daily() const { return daily_; }
    [[nodiscard]] const FreeDaily* Gift() const { return gift_; }
    [[nodiscard]] const EggsManager* Eggs() const { return eggs_; }

private:
    const MatchScreens& screens_;
    const DuelModeController& duel_;
    const engine::PlayerPrefs& prefs_;
    MainMenuGUI& menu_;
    GameManager& gm_;
    GameButtons classicEvents_, duelEvents_, teamEvents_;
    DailyTimer* daily_ = nullptr;
    FreeDaily* gift_ = nullptr;
    const EggsManager* eggs_ = nullptr;
};
