#pragma once
// The main menu's own behaviour: the name field, the buttons that open the other screens of the
// home screen by name, sharing, the store page links, the drawer behind the gear, the card that
// shows the studio's other game, the loading circle and the line-feed text. The mode buttons are
// the home screen's.
//
// A button stands on the home screen only when the game has the screen it opens: a screen not
// built never shows a button that leads nowhere.
//
// The name: the field shows "PlayerName" when it holds a text; ending the entry with a non-empty
// text stores it and saves the store (the spawner reads it for the next match), an empty entry
// leaves the stored name as it was.
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "core/Widgets.h"
#include "customisation/LoadingCircle.h"
#include "customisation/NorvaTextLineFeed.h"
#include "customisation/SliderAnimation.h"
#include "engine/Behaviour.h"

class GameContext;
class SceneChanger;

class MainMenuGUI final : public engine::Behaviour {
public:
    // The screens the buttons open, by their names on the screen stack.
    static constexpr std::string_view kSettingsScreen = "settings";
    static constexpr std::string_view kSkinsScreen = "skins";
    // The achievements button opens the local leaderboard; both leaderboard buttons the game
    // service's boards, signing in first when needed.
    static constexpr std::string_view kAchievementsScreen = "leaderboard";
    static constexpr std::string_view kLeaderboardScreen = "boards";
    static constexpr std::string_view kDailyScreen = "daily";
    static constexpr std::string_view kRecordsScreen = "records";
    static constexpr std::string_view kBundleScreen = "bundle";

    // `game` outlives the menu; `scenes` (may be null) shows the loading circle while it loads.
    MainMenuGUI(GameContext& game, const SceneChanger* scenes);

    // The menu first activated: the stored name into the field, the buttons bound.
    void OnCreate() override;
    void Update() override;
    void OnDestroy() override;

    // Every time the menu is shown: the match tip timer stops, the floating rewards may come, the
    // drawer starts closed, the last score is read for sharing.
    void OnMenuShown();
    // Shows exactly the buttons whose screens (or services) the game has.
    void RefreshButtons();

    void OnNameEnter(std::string_view name);
    void ShareScore();
    void OnRateButtonClick();
    void OnClickNewGame();
    void OnSettingsButtonClicked();
    void OnAchievementButtonClicked();
    void OnLeaderboardClick();
    void OnDuelModeLeaderboardClick();
    void OnBundleButtonClick();
    void OnSkinsClick();
    void OnDailyClick();
    void OnRecordsClick();
    // The card of the studio's other game: shown and hidden with its backdrop; its play button
    // opens the game's page (and closes the card).
    void OpenZombiePopup();
    void CloseZombiePopup();
    void OpenZombie();

    // Whether the game has the screen named `screen` for a button to open.
    [[nodiscard]] bool Offers(std::string_view screen) const;

    ui::TextInput nameField;
    ui::Button skinsButton, recordsButton, dailyButton, achievementsButton, leaderboardButton, bundleButton, settingsButton;
    // The drawer behind the gear holds sharing, the store links, the other game's card and the
    // duel leaderboard.
    ui::Button gearButton, shareButton, rateButton, newGameButton, zombieButton, duelLeaderboardButton;
    // The other game's card: the dimmed backdrop and the card itself, always shown together.
    std::array<ui::Panel, 2> zombieDownloadPopup;
    ui::Button zombiePlayButton, zombieCloseButton;
    // The daily reward brings a button of its own (with its countdown); this one then stays away.
    bool dailyElsewhere = false;
    SliderAnimation drawer;
    LoadingCircle loadingCircle;
    NorvaTextLineFeed lineFeed;  // the line under the title
    ui::Text scoreLast;          // the last score, as shared

    // The store page, opened by the rate and new-game buttons (assets/links.json); no buttons
    // while it is empty.
    std::string androidNewAppLink;
    // The other game's page (assets/links.json), opened from its card; no drawer button while it
    // is empty.
    std::string zombieGameLink;
    // The last link asked to open (kept also when no browser could open it).
    std::string lastOpenedLink;

private:
    bool Open(std::string_view screen);
    void OpenLink(std::string_view url);

    GameContext& game_;
    const SceneChanger* scenes_;
    int shownLastScore_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
