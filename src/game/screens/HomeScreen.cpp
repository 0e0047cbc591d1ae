/*
 * Decides when the menu is the current screen, lists its controls and starts the modes. A mode
 * button leads to the GameManager's free-skin panel for that mode, while three GameButtons objects
 * tie the same buttons to the SDK. The other buttons and the drawer belong to MainMenuGUI, and the
 * drawer's state decides both the extra controls and what going back does. SetRewards is called
 * after construction and may replace the daily button.
 */
#include "game/screens/HomeScreen.h"

#include "controls/SteeringHint.h"
#include "game/DuelModeController.h"
#include "game/GameManager.h"
#include "game/MainMenuGUI.h"
#include "rewards/DailyTimer.h"
#include "rewards/FreeDaily.h"

HomeScreen::HomeScreen(MatchScreens& screens, GameManager& gm, const DuelModeController& duel,
                       const engine::PlayerPrefs& prefs, MainMenuGUI& menu, SdkHooks& sdk)
    : Screen("home", 0, false),
      screens_(screens),
      duel_(duel),
      prefs_(prefs),
      menu_(menu),
      gm_(gm),
      classicEvents_("StartGame_Bt", classicButton, sdk),
      duelEvents_("SelectLv_Bt_Duel", duelButton, sdk),
      teamEvents_("SelectLv_Bt_Team", teamButton, sdk) {
    for (const ModeEntry& mode : kModes)
        ButtonFor(mode.choice).onClick = [&gm, &menu, menuMode = mode.menuMode] {
            // Typing in the name field ends before the panel comes up.
            menu.nameField.LoseFocus();
            gm.ShowFreeSkinPanel(menuMode);
        };
    // Enabled after the loop, because assigning onClick later would replace any hook placed on it
    // here.
    classicEvents_.OnEnable();
    duelEvents_.OnEnable();
    teamEvents_.OnEnable();
}

ui::Button& HomeScreen::ButtonFor(ModeChoice choice) {
    switch (choice) {
        case ModeChoice::Classic: return classicButton;
        case ModeChoice::Duel: return duelButton;
        case ModeChoice::Team2:
        case ModeChoice::Team3: return teamButton;
    }
    // A value the switch does not name falls back to classic.
    return classicButton;
}

bool HomeScreen::IsUp() const {
    // The duel's preparation replaces the menu; the arena behind it is already the duel field.
    return screens_.mainMenuCanvas.active && !screens_.InGameCanvas.active && !duel_.lookingForPlayersPanel.active;
}

void HomeScreen::Controls(std::vector<ScreenControl>& out) {
    MainMenuGUI& m = menu_;
    // Done first, so that the buttons are up to date when they are listed.
    m.RefreshButtons();
    Add(out, "name", m.nameField);
    Add(out, "classic", classicButton);
    Add(out, "duel", duelButton);
    Add(out, "team", teamButton);
    Add(out, "records", m.recordsButton);
    Add(out, "skins", m.skinsButton);
    // Either way there is one control called "daily", so callers need not know whose button it is.
    if (daily_ != nullptr) {
        Add(out, "daily", daily_->btn);
    } else {
        Add(out, "daily", m.dailyButton);
    }
    if (gift_ != nullptr) Add(out, "gift", gift_->btn);
    Add(out, "achievements", m.achievementsButton);
    Add(out, "leaderboard", m.leaderboardButton);
    Add(out, "bundle", m.bundleButton);
    Add(out, "settings", m.settingsButton);
    Add(out, "gear", m.gearButton);
    // With the drawer in, its buttons cannot be reached by name either.
    if (m.drawer.isOpen) {
        Add(out, "share", m.shareButton);
        Add(out, "rate", m.rateButton);
        Add(out, "more", m.newGameButton);
        Add(out, "promo", m.zombieButton);
        Add(out, "duelboard", m.duelLeaderboardButton);
    }
}

void HomeScreen::SetRewards(DailyTimer* daily, FreeDaily* gift, const EggsManager* eggs) {
    daily_ = daily;
    // Keeps the menu in step with the choice of daily button in Controls.
    menu_.dailyElsewhere = daily != nullptr;
    gift_ = gift;
    eggs_ = eggs;
    if (gift_ != nullptr) gift_->btn.onClick = [this] { gm_.WatchRewardedVideoEgg(); };
}

BackResult HomeScreen::Back() {
    if (menu_.drawer.isOpen) {
        menu_.drawer.GearButtonClicked();
        return BackResult::Closed;
    }
    return BackResult::Quit;
}

// The leading :: is needed: without it the name would find this member, which takes no argument.
std::string_view HomeScreen::SteeringHelpKey() const { return ::SteeringHelpKey(prefs_); }
