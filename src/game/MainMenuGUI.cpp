/*
 * Runs the main menu: binds its buttons to screens, links and hooks, and keeps what it shows in
 * step with the game. OnCreate does the binding and hangs OnMenuShown on the menu canvas, so each
 * showing restarts the gifts, the drawer and the text. Update then polls the last score, the
 * loading state and the available screens every frame, so nothing has to notify the menu of a
 * change. Clicks that lead to another screen go through Open, and those that lead to a web page go
 * through OpenLink.
 */
#include "game/MainMenuGUI.h"

#include "core/EventManager.h"
#include "core/GameContext.h"
#include "core/PrefKeys.h"
#include "core/Utf8.h"
#include "game/SceneChanger.h"
#include "progress/KavenTool.h"

namespace {

void Raise(ClientEventType type) { GlobalObject<EventManager>::Instance().DispatchClientEvent(type); }

} // namespace

MainMenuGUI::MainMenuGUI(GameContext& game, const SceneChanger* scenes)
    : Behaviour("MainMenuGUI"), game_(game), scenes_(scenes) {
    nameField.characterLimit = ui::Utf8::kMaxNameCodePoints;
}

void MainMenuGUI::OnCreate() {
    if (game_.prefs.HasKey(kPlayerName.key)) {
        const std::string stored = game_.prefs.Get(kPlayerName);
        if (!stored.empty()) nameField.SetText(stored, false);
    }
    // Bound after the field is filled, so putting the stored name in cannot write it back to the
    // store.
    nameField.onEndEdit = [this](std::string_view text) { OnNameEnter(text); };

    skinsButton.onClick = [this] { OnSkinsClick(); };
    recordsButton.onClick = [this] { OnRecordsClick(); };
    dailyButton.onClick = [this] { OnDailyClick(); };
    achievementsButton.onClick = [this] { OnAchievementButtonClicked(); };
    leaderboardButton.onClick = [this] { OnLeaderboardClick(); };
    duelLeaderboardButton.onClick = [this] { OnDuelModeLeaderboardClick(); };
    bundleButton.onClick = [this] { OnBundleButtonClick(); };
    gearButton.onClick = [this] { drawer.GearButtonClicked(); };
    settingsButton.onClick = [this] { OnSettingsButtonClicked(); };
    shareButton.onClick = [this] { ShareScore(); };
    rateButton.onClick = [this] { OnRateButtonClick(); };
    newGameButton.onClick = [this] { OnClickNewGame(); };
    zombieButton.onClick = [this] { OpenZombiePopup(); };
    zombiePlayButton.onClick = [this] {
        OpenZombie();
        CloseZombiePopup();
    };
    zombieCloseButton.onClick = [this] { CloseZombiePopup(); };

    lineFeed.myText = game_.strings.Get("home.tagline");
    // The canvas outlives the menu: once the menu is gone its hook only passes the call on.
    ui::Panel& canvas = game_.screens.mainMenuCanvas;
    // The earlier hook is copied into the new one and runs first, so other users of the canvas
    // keep their call. The flag is held by shared pointer and tested before `this` is touched,
    // which keeps the hook valid after the menu is destroyed.
    canvas.onShow = [this, alive = alive_, before = canvas.onShow] {
        if (before) before();
        if (*alive) OnMenuShown();
    };
    // A canvas that is already up will not call onShow for this showing, so the work is done here
    // once.
    if (game_.screens.mainMenuCanvas.active) OnMenuShown();
}

// The canvas hook holds its own share of the flag and can still read it after this object is gone.
void MainMenuGUI::OnDestroy() { *alive_ = false; }

void MainMenuGUI::OnMenuShown() {
    KavenTool::IsStartTimer = false;
    // Counterpart of the DestroyItemReward raised when the settings or the achievements screen
    // opens.
    Raise(ClientEventType::StartSpawnItemReward);
    drawer.OnEnable();
    lineFeed.OnEnable();
    shownLastScore_ = game_.prefs.Get(kLastScore);
    scoreLast.text = std::to_string(shownLastScore_);
    RefreshButtons();
}

void MainMenuGUI::Update() {
    // Unscaled time keeps the drawer and the loading circle moving at normal speed whatever the
    // game's time scale.
    const float dt = game_.scene.time.unscaledDeltaTime;
    drawer.Update(dt);
    loadingCircle.active = scenes_ != nullptr && scenes_->IsLoading();
    loadingCircle.Update(dt);
    // The label is rewritten when the stored score differs from the one shown, which spares
    // building a string every frame.
    if (const int last = game_.prefs.Get(kLastScore); last != shownLastScore_) {
        shownLastScore_ = last;
        scoreLast.text = std::to_string(last);
    }
    // Repeated every frame, so a link, a share hook or a screen that arrives after OnCreate gets
    // its button on the next one.
    RefreshButtons();
}

void MainMenuGUI::RefreshButtons() {
    skinsButton.active = Offers(kSkinsScreen);
    recordsButton.active = Offers(kRecordsScreen);
    dailyButton.active = !dailyElsewhere && Offers(kDailyScreen);
    achievementsButton.active = Offers(kAchievementsScreen);
    leaderboardButton.active = duelLeaderboardButton.active = Offers(kLeaderboardScreen);
    bundleButton.active = Offers(kBundleScreen);
    settingsButton.active = Offers(kSettingsScreen);
    shareButton.active = static_cast<bool>(game_.services.menu.ShareScore);
    rateButton.active = newGameButton.active = !androidNewAppLink.empty();
    zombieButton.active = !zombieGameLink.empty();
    // The drawer's buttons can be pressed only while it is out.
    const bool out = drawer.isOpen && !drawer.Sliding();
    for (ui::Button* b : {&shareButton, &rateButton, &newGameButton, &zombieButton, &duelLeaderboardButton})
        b->interactable = out;
    // The gear shows when at least one drawer button does. newGameButton is left out because it
    // shares rateButton's condition: with a store link alone, rateButton already brings the gear
    // up.
    gearButton.active = shareButton.active || rateButton.active || zombieButton.active || duelLeaderboardButton.active;
}

bool MainMenuGUI::Offers(std::string_view screen) const { return game_.screenStack.Has(screen); }

// Returns whether the screen opened, so callers can tie further steps to it. The name field loses
// focus even when the screen does not open.
bool MainMenuGUI::Open(std::string_view screen) {
    nameField.LoseFocus();
    return game_.screenStack.Open(screen);
}

void MainMenuGUI::OnNameEnter(std::string_view name) {
    if (name.empty()) return;
    game_.prefs.Set(kPlayerName, std::string(name));
    game_.prefs.Save();
}

// Shares the label's text, which Update keeps equal to the stored last score.
void MainMenuGUI::ShareScore() { CallHook(game_.services.menu.ShareScore, scoreLast.text); }

void MainMenuGUI::OpenLink(std::string_view url) {
    // Stored before the attempt, so it holds the address even when opening fails. A missing hook
    // and a hook that returns false both end in the log line.
    lastOpenedLink = url;
    if (!game_.services.menu.OpenLink || !game_.services.menu.OpenLink(url)) game_.logger.Write("link: " + lastOpenedLink);
}

void MainMenuGUI::OnRateButtonClick() { OpenLink(androidNewAppLink); }

// Opens the same page as the rate button; both buttons appear and vanish with that one link.
void MainMenuGUI::OnClickNewGame() { OpenLink(androidNewAppLink); }

void MainMenuGUI::OpenZombiePopup() {
    // The card is not on the screen stack, so the focus that Open would drop has to be dropped
    // here.
    nameField.LoseFocus();
    for (ui::Panel& part : zombieDownloadPopup) part.Show();
}

void MainMenuGUI::CloseZombiePopup() {
    for (ui::Panel& part : zombieDownloadPopup) part.Hide();
}

void MainMenuGUI::OpenZombie() { OpenLink(zombieGameLink); }

void MainMenuGUI::OnSettingsButtonClicked() {
    // The gifts go only if the screen opened: they return when the settings hide, and a screen
    // that failed to open would never bring them back.
    if (Open(kSettingsScreen)) Raise(ClientEventType::DestroyItemReward);
}

void MainMenuGUI::OnAchievementButtonClicked() {
    game_.logger.Write("打开排行榜");
    if (Open(kAchievementsScreen)) Raise(ClientEventType::DestroyItemReward);
}

// Raises no gift event itself, unlike the settings: BuildGifts hooks the boards panel, which
// removes the gifts when shown and restarts them when hidden.
void MainMenuGUI::OnLeaderboardClick() { Open(kLeaderboardScreen); }

void MainMenuGUI::OnDuelModeLeaderboardClick() { Open(kLeaderboardScreen); }

void MainMenuGUI::OnBundleButtonClick() { Open(kBundleScreen); }

void MainMenuGUI::OnSkinsClick() { Open(kSkinsScreen); }

void MainMenuGUI::OnDailyClick() { Open(kDailyScreen); }

void MainMenuGUI::OnRecordsClick() { Open(kRecordsScreen); }
