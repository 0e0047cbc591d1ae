#include "game/screens/HomeScreen.h"

#include "controls/SteeringHint.h"
#include "game/DuelModeController.h"
#include "game/GameManager.h"
#include "controls/SettingsManager.h"
#include "rewards/DailyTimer.h"
#include "rewards/FreeDaily.h"

HomeScreen::HomeScreen(MatchScreens& screens, GameManager& gm, const DuelModeController& duel,
                       const engine::PlayerPrefs& prefs, SettingsManager& settings)
    : Screen("home", 0, false), screens_(screens), duel_(duel), prefs_(prefs), gm_(gm) {
    settingsButton.onClick = [&settings] { settings.Open(); };
    for (const ModeEntry& mode : kModes)
        ButtonFor(mode.choice).onClick = [&gm, menuMode = mode.menuMode] { gm.ShowFreeSkinPanel(menuMode); };
    skinsButton.onClick = [&gm] { gm.OnSkinsClick(); };
}

ui::Button& HomeScreen::ButtonFor(ModeChoice choice) {
    switch (choice) {
        case ModeChoice::Classic: return classicButton;
        case ModeChoice::Duel: return duelButton;
        case ModeChoice::Team2:
        case ModeChoice::Team3: return teamButton;
    }
    return classicButton;
}

bool HomeScreen::IsUp() const {
    // The duel's preparation replaces the menu; the arena behind it is already the duel field.
    return screens_.mainMenuCanvas.active && !screens_.InGameCanvas.active && !duel_.lookingForPlayersPanel.active;
}

void HomeScreen::Controls(std::vector<ScreenControl>& out) {
    Add(out, "classic", classicButton);
    Add(out, "duel", duelButton);
    Add(out, "team", teamButton);
    Add(out, "settings", settingsButton);
    Add(out, "skins", skinsButton);
    Add(out, "share", shareButton);
    Add(out, "rate", rateButton);
    Add(out, "achievements", achievementsButton);
    Add(out, "leaderboard", leaderboardButton);
    if (daily_ != nullptr) Add(out, "daily", daily_->btn);
    if (gift_ != nullptr) Add(out, "gift", gift_->btn);
}

void HomeScreen::SetRewards(DailyTimer* daily, FreeDaily* gift, const EggsManager* eggs) {
    daily_ = daily;
    gift_ = gift;
    eggs_ = eggs;
    if (gift_ != nullptr) gift_->btn.onClick = [this] { gm_.WatchRewardedVideoEgg(); };
}

std::string_view HomeScreen::SteeringHelpKey() const { return ::SteeringHelpKey(prefs_); }
