// The main menu over whole fresh games: the name field and what the next match shows of it, the
// buttons that open the other screens (only when the game has them), the drawer behind the gear,
// the records card, the card of the studio's other game, the boot object and the buttons'
// analytics.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bots/Population.h"
#include "core/EventManager.h"
#include "core/PrefKeys.h"
#include "game/FirstIn.h"
#include "game/GameButtons.h"
#include "game/MainMenuGUI.h"
#include "game/SceneChanger.h"
#include "game/screens/RecordsCard.h"
#include "core/TimerTool.h"
#include "publisher/PublisherSdkCallback.h"
#include "publisher/PublisherSdkInterface.h"
#include "publisher/SDKInterfaceAndroid.h"
#include "publisher/SDKManager.h"
#include "publisher/PublisherServices.h"
#include "progress/PlayerStatsPanel.h"
#include "render/ScreensFixture.h"
#include "TempDir.h"
#include "publisher/PublisherFixture.h"

namespace {

// Keeps the stack's own order, which matters where a test compares the whole list, as for the
// records card and the other game's card.
std::vector<std::string> ControlNames(const ScreenStack& stack) {
    std::vector<std::string> names;
    for (const ScreenControl& c : stack.Controls()) names.push_back(c.name);
    return names;
}

bool Has(const std::vector<std::string>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// A screen of another part of the game, as the home buttons see it: up once opened, closed by
// going back.
class OtherScreen final : public Screen {
public:
    explicit OtherScreen(std::string name) : Screen(std::move(name), 30, true) {}
    [[nodiscard]] bool IsUp() const override { return up; }
    void Controls(std::vector<ScreenControl>&) override {}
    // The flag drops before Closed is answered, so IsUp already says no when the caller looks at
    // the stack again.
    BackResult Back() override {
        up = false;
        return BackResult::Closed;
    }
    bool Open() override {
        up = true;
        return true;
    }
    bool up = false;
};

struct MainMenuTest : ScreensTest {
    MainMenuGUI& menu = *game.scene.Find<MainMenuGUI>();

    // Types `text` into the name field and ends the entry with Enter.
    void EnterName(std::string_view text) {
        Press("home.name");
        ASSERT_TRUE(stack.Editing() != nullptr) << "the name field takes the typing";
        while (!menu.nameField.Text().empty()) stack.Backspace();
        // A stored name fills the field, so it is emptied first or the typing would be added to
        // the old name. An empty text types nothing and Submit then ends an empty entry. The copy
        // is made because a string_view need not end in a null character, which c_str guarantees.
        if (!text.empty()) stack.TypeText(std::string(text).c_str());
        stack.Submit();
    }
    // Starts a classic match and waits until the player's snake is on the board.
    void PlayClassic() {
        // The freeskin screen may come up between the press and the match; closing it lets the
        // match start, so callers need not count their own mode presses.
        Press("home.classic");
        if (Current() == "freeskin") Press("freeskin.close");  // every fourth mode press
        ASSERT_TRUE(RunUntilScreen("match", 4));
        // The match's home button comes 3 s in.
        ASSERT_TRUE(RunUntil([this] { return Parts().homeButton; }, 4));
        // Callers read playerSnake straight after this, so a missing snake is reported here first.
        ASSERT_TRUE(spawner.playerSnake);
    }
    // Looks for the exact name in the current ranking, so a name that was cut or altered on its
    // way to the board does not count.
    [[nodiscard]] bool OnBoard(const std::string& name) const {
        const auto ranking = Population::instance->Ranking();
        return std::any_of(ranking.begin(), ranking.end(), [&](const auto& row) { return row.name == name; });
    }
};

TEST_F(MainMenuTest, AFreshInstallPlaysAsYouAndAnEmptyEntryKeepsTheNameSaved) {
    ReachHome();
    EXPECT_TRUE(menu.nameField.Text().empty()) << "no name stored yet: the field shows its hint";
    EnterName("");
    EXPECT_FALSE(game.prefs.HasKey(kPlayerName.key)) << "an empty entry stores nothing";
    PlayClassic();
    // The fallback name belongs to the match alone: it appears on the snake although the
    // preferences hold no name.
    EXPECT_EQ(spawner.playerSnake->snakeName, "You");

    Press("match.home");
    ASSERT_TRUE(RunUntilScreen("home", 6));
    EnterName("Mira");
    EXPECT_TRUE(game.prefs.SaveAsked()) << "a name entered is saved at once";
    // The save request just seen has to be gone before the next entry. Without a frame in between,
    // the check below could not tell the old request from a new one.
    Frames(1);
    EnterName("");
    EXPECT_FALSE(game.prefs.SaveAsked());
    EXPECT_EQ(game.prefs.Get(kPlayerName), "Mira") << "ending with an empty field keeps the old name";
}

TEST_F(MainMenuTest, ANameInAnyScriptIsSavedCutToTheCapAndShownOverTheHeadAndOnTheBoard) {
    struct Case {
        const char* typed;
        const char* shown;
    };
    // The last case types 26 letters and 4 emoji, 30 code points, and keeps A to X, which is 24.
    // The others are under the cap and must come through whole: the second is 4 code points,
    // though 14 bytes in UTF-8.
    const Case cases[] = {
        {"李小龙", "李小龙"},
        {"🐍蛇王🐍", "🐍蛇王🐍"},
        {"Zoë Åström", "Zoë Åström"},
        // 30 code points: the field stops at the cap.
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ🙂🙂🙂🙂", "ABCDEFGHIJKLMNOPQRSTUVWX"},
    };
    ReachHome();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // From the second pass on, the field still holds the name before, so this also deletes
        // text of several bytes per character until nothing is left.
        EnterName(c.typed);
        EXPECT_EQ(game.prefs.Get(kPlayerName), c.shown);
        PlayClassic();
        EXPECT_EQ(spawner.playerSnake->snakeName, c.shown) << "over the player's head";
        EXPECT_TRUE(OnBoard(c.shown)) << "on the board";
        Press("match.home");
        ASSERT_TRUE(RunUntilScreen("home", 6));
        // Read again after the match, to show that the trip through the board and back leaves the
        // field with the stored name.
        EXPECT_EQ(menu.nameField.Text(), c.shown);
    }
}

TEST_F(MainMenuTest, TheStoredNameFillsTheFieldOfTheNextLaunch) {
    // Declared outside the inner block so that the folder outlives the first game and the second
    // finds its preferences there.
    TempDir dir;
    {
        Game first{GameOptions{.dataDir = dir.path}};
        first.prefs.Set(kPlayerName, "Ярослава");
        first.prefs.Save();
        // The first game gets one frame after Save and is then destroyed at the end of the block,
        // before the second is built on the same folder.
        first.Frame();
    }
    Game next{GameOptions{.dataDir = dir.path}};
    // No frame is run before this, so the field must be filled by the time the Game is built.
    EXPECT_EQ(next.scene.Find<MainMenuGUI>()->nameField.Text(), "Ярослава");
}

TEST_F(MainMenuTest, EachButtonOpensItsScreenByNameAndIsAbsentWithoutIt) {
    struct Case {
        const char* control;
        const char* screen;
    };
    // Two of the buttons lead to the same boards screen, so the cases check where a button goes
    // and not that each has a screen of its own.
    const Case cases[] = {
        {"home.skins", "skins"},
        {"home.settings", "settings"},
        {"home.achievements", "leaderboard"},  // the local leaderboard
        {"home.leaderboard", "boards"},        // the game service's boards
        {"home.duelboard", "boards"},
        {"home.records", "records"},
        {"home.daily", "daily"},  // the daily reward's own button
    };
    ReachHome();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        // The duel board's button sits behind the gear, and cannot be pressed until the drawer has
        // slid out.
        if (std::string_view(c.control) == "home.duelboard") OpenDrawer();
        Press(c.control);
        ASSERT_TRUE(RunUntilScreen(c.screen, 2));
        stack.Back();
        ASSERT_TRUE(RunUntilScreen("home", 2));
    }

    // A screen the game has not got: no button at all; once there, the button opens it.
    Screen* offer = stack.Find("bundle");
    ASSERT_NE(offer, nullptr);
    // Unregistering takes the screen off the stack without destroying it: the pointer is kept and
    // the same screen is registered again at the end.
    stack.Unregister(*offer);
    // The stack's controls are looked at only after a frame, here and after each later change, so
    // the menu has had an update with the new set of screens.
    Frames(1);
    EXPECT_FALSE(Has(ControlNames(stack), "home.bundle"));
    OtherScreen bundle("bundle");
    stack.Register(bundle);
    Frames(1);
    Press("home.bundle");
    EXPECT_EQ(Current(), "bundle");
    stack.Back();
    stack.Unregister(bundle);
    Frames(1);
    EXPECT_FALSE(Has(ControlNames(stack), "home.bundle"));
    stack.Register(*offer);
}

TEST_F(MainMenuTest, TheDrawerSlidesOutOfTheGearWithSharingTheStoreLinksAndTheDuelBoard) {
    ReachHome();
    std::vector<std::string> shared;
    // Stands in for the phone's sharing and keeps what it is given. The score arrives as text, so
    // the stored 1234 is expected back as "1234".
    game.services.menu.ShareScore = [&](std::string_view score) { shared.emplace_back(score); };
    game.prefs.Set(kLastScore, 1234);

    EXPECT_FALSE(menu.drawer.isOpen);
    EXPECT_EQ(menu.drawer.contentPanel.y, menu.drawer.lowerPosition);
    EXPECT_FALSE(Has(ControlNames(stack), "home.share")) << "behind the gear while it is in";
    const float x = menu.drawer.contentPanel.x;
    Press("home.gear");
    EXPECT_TRUE(menu.drawer.isOpen);
    Frames(1);
    // After one frame the panel has gone the fraction FrameDelta of the way, so the slide takes
    // one second in all: a frame of 0.02 s would move it 2 percent. The Seconds(1) below therefore
    // finishes it.
    EXPECT_NEAR(menu.drawer.contentPanel.y, engine::Lerp(menu.drawer.lowerPosition, menu.drawer.upperPosition,
                                                         static_cast<float>(game.FrameDelta())), 1e-4f);
    EXPECT_FALSE(stack.Press("home.share")) << "not while it slides";
    Seconds(1);
    EXPECT_EQ(menu.drawer.contentPanel.y, menu.drawer.upperPosition) << "the last step lands on the end";
    EXPECT_EQ(menu.drawer.contentPanel.x, x);

    Press("home.share");
    EXPECT_EQ(shared, (std::vector<std::string>{"1234"}));
    Press("home.rate");
    EXPECT_FALSE(menu.androidNewAppLink.empty());
    EXPECT_EQ(menu.lastOpenedLink, menu.androidNewAppLink);
    EXPECT_EQ(game.Publisher().rate.LastOpened(), menu.androidNewAppLink);
    // Rate and More open the same link, so the record is emptied in between; otherwise the second
    // press could do nothing and still pass.
    menu.lastOpenedLink.clear();
    Press("home.more");
    EXPECT_EQ(menu.lastOpenedLink, menu.androidNewAppLink);

    EXPECT_EQ(stack.Back(), BackResult::Closed) << "going back at home puts the drawer away first";
    EXPECT_FALSE(menu.drawer.isOpen);
    // Slightly more than the one second of the slide, so the panel has surely arrived. Only with
    // the drawer closed does going back mean quitting.
    Seconds(1.1f);
    EXPECT_EQ(menu.drawer.contentPanel.y, menu.drawer.lowerPosition);
    EXPECT_EQ(stack.Back(), BackResult::Quit);

    Press("home.gear");
    PlayClassic();
    Press("match.home");
    ASSERT_TRUE(RunUntilScreen("home", 6));
    EXPECT_FALSE(menu.drawer.isOpen) << "the menu comes back with the drawer in";
}

TEST_F(MainMenuTest, WithoutSharingOrLinksTheirButtonsAreNotThere) {
    // Sharing goes with its hook, Rate and More with the first link, and the other game's button
    // with the second. All are taken away before the menu is reached.
    game.services.menu.ShareScore = nullptr;
    menu.androidNewAppLink.clear();
    menu.zombieGameLink.clear();
    ReachHome();
    OpenDrawer();
    const std::vector<std::string> names = ControlNames(stack);
    EXPECT_FALSE(Has(names, "home.share") || Has(names, "home.rate") || Has(names, "home.more") ||
                 Has(names, "home.promo"));
    // The duel board's button proves that the drawer really is out, so the missing buttons above
    // are absent and not just hidden behind the gear.
    EXPECT_TRUE(Has(names, "home.duelboard"));
}

TEST_F(MainMenuTest, TheDrawersOtherGameOpensItsCardWhosePlayOpensTheAuthoredLink) {
    ReachHome();
    EXPECT_EQ(menu.zombieGameLink, "https://quillorn.example/zombies") << "as assets/links.json has it";
    EXPECT_FALSE(Has(ControlNames(stack), "home.promo")) << "behind the gear while it is in";
    OpenDrawer();
    const RateManager& links = game.Publisher().rate;
    // Opened links are counted from here, so the checks below hold whatever was opened before.
    const std::size_t opened = links.OpenedCount();

    Press("home.promo");
    EXPECT_EQ(Current(), "promo");
    EXPECT_TRUE(menu.zombieDownloadPopup[0].active && menu.zombieDownloadPopup[1].active) << "shown together";
    // The whole list is compared, so any home button still taking presses under the card would
    // show up as an extra name.
    EXPECT_EQ(ControlNames(stack), (std::vector<std::string>{"promo.play", "promo.close"}))
        << "the card alone takes presses";
    Press("promo.close");
    EXPECT_FALSE(menu.zombieDownloadPopup[0].active || menu.zombieDownloadPopup[1].active) << "hidden together";
    EXPECT_EQ(Current(), "home");
    EXPECT_EQ(links.OpenedCount(), opened) << "closing opens nothing";

    // Going back closes it as well, and leaves the drawer out.
    Press("home.promo");
    // Both the card and the drawer are open here, and one step back closes only the card on top.
    EXPECT_EQ(stack.Back(), BackResult::Closed);
    EXPECT_EQ(Current(), "home");
    EXPECT_TRUE(menu.drawer.isOpen);

    // Play: the other game's page, through the game's link opener, and the card goes.
    Press("home.promo");
    Press("promo.play");
    // One press must reach both records: the link opener's count and last link, and the menu's own
    // lastOpenedLink.
    EXPECT_EQ(links.OpenedCount(), opened + 1);
    EXPECT_EQ(links.LastOpened(), menu.zombieGameLink);
    EXPECT_EQ(menu.lastOpenedLink, menu.zombieGameLink);
    EXPECT_EQ(Current(), "home");
    EXPECT_FALSE(menu.zombieDownloadPopup[1].active);
}

TEST_F(MainMenuTest, TheRecordsCardShowsTheStoredRecordsAndTheDuelRecord) {
    // Each best value differs from its last value, so two fields swapped on the card would not
    // pass unseen.
    game.prefs.Set(kBestScore, 5120);
    game.prefs.Set(kLastScore, 120);
    game.prefs.Set(kBestKils, 7);
    game.prefs.Set(kLastKills, 2);
    // Times are stored as text in units of 100 ns, 10,000,000 to the second: 950000000 is 95 s,
    // shown as 00:01:35. The next one is 3661 s and its count is too large for 32 bits, so it
    // needs a wider integer when read.
    game.prefs.Set(kBestSurvivalTime, "950000000");   // 95 s
    game.prefs.Set(kLastSurvivalTime, "36610000000"); // 1 h 1 min 1 s
    game.prefs.Set(kBestTop, "600000000");
    game.prefs.Set(kLastTop, "0");
    game.prefs.Set(kDuelModeWins, 4);
    game.prefs.Set(kDuelModeLoose, 9);
    ReachHome();
    Press("home.records");
    EXPECT_EQ(Current(), "records");
    EXPECT_EQ(ControlNames(stack), (std::vector<std::string>{"records.close"}));
    // A cast to a reference throws if the screen is of another type, so nothing is read through a
    // wrong pointer. The panel reference stays in use after the card is reopened, when its texts
    // must have changed.
    const auto& card = dynamic_cast<const RecordsCard&>(*stack.Find("records"));
    const PlayerStatsPanel& p = card.Panel();
    const std::vector<std::string> shown = {p._bestScore.text, p._lastScore.text, p._bestKills.text, p._lastKills.text,
                                            p._bestTime.text,  p._lastTime.text,  p._bestTopOne.text, p._lastTopOne.text};
    EXPECT_EQ(shown, (std::vector<std::string>{"5120", "120", "7", "2", "00:01:35", "01:01:01", "00:01:00", "00:00:00"}));
    EXPECT_EQ(card.DuelWins(), 4);
    EXPECT_EQ(card.DuelLosses(), 9);
    Press("records.close");
    EXPECT_EQ(Current(), "home");

    // A match played: the card opened again shows its score as the last one.
    PlayClassic();
    spawner.playerSnake->points = 77;
    Press("match.home");
    ASSERT_TRUE(RunUntilScreen("home", 6));
    Press("home.records");
    // Compared with what the match stored and not with the 77 set above; the next line makes sure
    // that the old 120 is gone.
    EXPECT_EQ(p._lastScore.text, std::to_string(game.prefs.Get(kLastScore)));
    EXPECT_NE(p._lastScore.text, "120");
    EXPECT_EQ(p._bestScore.text, "5120");
    EXPECT_EQ(stack.Back(), BackResult::Closed);
    EXPECT_EQ(Current(), "home");
}

TEST_F(MainMenuTest, TheBootAsksTheSdkOnceAndShowsTheBannerAtZeroTwoAndFourSeconds) {
    // The game's own boot object went through the facade as the Game was built.
    SDKManager& facade = SDKManager::Instance();
    PublisherSdkCallback& receiver = *PublisherSdkCallback::InitCallback();
    // These three flags are read first, while they still hold what the game's own boot left;
    // further down the test changes two of them itself.
    EXPECT_TRUE(receiver.IsShowLogin) << "the game's own boot object asked for the sign-in";
    EXPECT_TRUE(facade.stopwatchRunning) << "and set the facade up";
    EXPECT_TRUE(TimerTool::IsHaveShowSplash) << "and asked for the splash";
    ReachHome();
    Seconds(5);  // past the banners the menu asks for itself

    // From here the phone's side of the SDK, with no banner offset, so that every banner asked
    // for reaches it; the boot's hooks are watched on their way to the facade.
    StandInActivity phone;
    PublisherSdkInterface::Use(std::make_unique<SDKInterfaceAndroid>(&phone));
    // The offset is static and would carry over into other tests, so its value is kept here and
    // put back at the end.
    const float bannerOffset = SDKManager::mShowBannerOffestTime;
    SDKManager::mShowBannerOffestTime = 0;
    SdkHooks& sdk = game.services.sdk;
    // A copy, taken before the hooks are replaced. The new hooks note the call and pass it on
    // through this copy; going through sdk instead, they would call themselves without end.
    const SdkHooks real = sdk;
    std::vector<std::string> calls;
    sdk.Login = [&] { calls.emplace_back("login"); real.Login(); };
    sdk.Init = [&] { calls.emplace_back("init"); real.Init(); };
    sdk.ShowSplash = [&] { calls.emplace_back("splash"); real.ShowSplash(); };
    sdk.ShowBanner = [&](std::string_view id) { calls.push_back("banner " + std::string(id)); real.ShowBanner(id); };
    const auto boot = [&] { game.scene.Add<FirstIn>(game, *game.scene.Find<SceneChanger>()); };
    std::vector<std::string> log;
    game.logger.SetSink([&](std::string_view line) { log.emplace_back(line); });
    game.logger.enabled = true;

    // A second boot object in the same Game sets the SDK's four answers and asks nothing.
    bool stale = false;
    // An old answer planted on purpose: if the second boot object did not replace it, the
    // successful sign-in below would set stale.
    PublisherSdkInterface::Instance().OnLoginSuccess = [&] { stale = true; };
    boot();
    EXPECT_TRUE(calls.empty()) << "a second boot object only sets the answers";
    EXPECT_TRUE(phone.calls.empty());
    // Each answer is known by the line it logs. The successful sign-in, type 2, comes last, so
    // that its effect on IsLogin can be checked after the loop.
    const struct {
        const char* answer;
        const char* line;
    } answers[] = {{R"({"type":0,"msg":""})", "初始化成功，登录游戏"},
                   {R"({"type":1,"msg":""})", "SDK初始化失败！"},
                   {R"({"type":3,"msg":""})", "登录失败！"},
                   {R"({"type":2,"msg":""})", "登录成功,进入游戏..."}};
    for (const auto& a : answers) {
        receiver.recieveMessageFromAndroid(a.answer);
        // The log is never emptied, but the four lines differ, so searching all of it is enough.
        // Only the end is compared, which leaves room for whatever the logger puts in front.
        EXPECT_TRUE(std::any_of(log.begin(), log.end(), [&](const std::string& l) { return l.ends_with(a.line); }))
            << a.line;
    }
    EXPECT_FALSE(stale) << "the new answers replaced the old";
    EXPECT_TRUE(receiver.IsLogin);

    // Signed in, but never asked: still nothing is asked again.
    receiver.IsShowLogin = false;
    boot();
    EXPECT_TRUE(calls.empty());

    // As in a Game that has not booted yet: not signed in, no splash shown.
    receiver.IsLogin = false;
    // IsShowLogin is already false from the step before, so together with these two all three
    // flags now stand as in a game that never booted.
    TimerTool::IsHaveShowSplash = false;
    boot();
    // The order counts: sign-in, set-up, splash, then the first banner, all within the boot itself
    // and before any frame has run.
    EXPECT_EQ(calls, (std::vector<std::string>{"login", "init", "splash", "banner 0"}));
    EXPECT_TRUE(receiver.IsShowLogin);
    // Set-up has no message of its own; the sign-in, the splash and the banner go to the phone.
    std::vector<int> sent;
    for (const StandInActivity::Sent& c : phone.calls) sent.push_back(c.type);
    EXPECT_EQ(sent, (std::vector<int>{SDKInterfaceAndroid::kLogin, SDKInterfaceAndroid::kShowSplash,
                                      SDKInterfaceAndroid::kShowBanner}));
    calls.clear();
    // Just past the second banner at 2 s. The next wait ends at 4.1 s, past the third, and the
    // last at 7.1 s, late enough to show a fourth if the banners went on every two seconds.
    Seconds(2.1f);
    EXPECT_EQ(calls, (std::vector<std::string>{"banner 0"}));
    Seconds(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"banner 0", "banner 0"}));
    Seconds(3);
    EXPECT_EQ(calls.size(), 2u) << "and no more";
    // The phone's list was not cleared with calls: three messages from the boot and the two later
    // banners make 5.
    EXPECT_EQ(phone.calls.size(), 5u);
    EXPECT_EQ(phone.calls.back(), (StandInActivity::Sent{"ReciveMessageFromKaven", SDKInterfaceAndroid::kShowBanner, "0"}));

    // A skip reloads the scene; the boot is not asked for again.
    GlobalObject<EventManager>::Instance().DispatchClientEvent(ClientEventType::Skip);
    ASSERT_TRUE(RunUntil([&] { return game.scene.Find<SceneChanger>()->Loads() == 1; }, 2));
    ReachHome();
    // Longer than the four seconds over which a boot spreads its banners, so a second boot would
    // have added to calls by now.
    Seconds(5);
    EXPECT_EQ(calls.size(), 2u);
    // The sink writes to the local log, so it is taken out before that goes away.
    game.logger.SetSink({});
    SDKManager::mShowBannerOffestTime = bannerOffset;
}

TEST_F(MainMenuTest, ASkipReloadsTheSceneBackToTheMenuWhileTheCircleTurns) {
    ReachHome();
    // Leaves the menu first, so that the skip has a running match to bring back.
    PlayClassic();
    GlobalObject<EventManager>::Instance().DispatchClientEvent(ClientEventType::Skip);
    const SceneChanger& scenes = *game.scene.Find<SceneChanger>();
    // Loading counts from the moment the event is dispatched, while the circle follows in the next
    // frame. It goes out the same way, one frame after the menu is back.
    EXPECT_TRUE(scenes.IsLoading());
    Frames(1);
    EXPECT_TRUE(menu.loadingCircle.active);
    ASSERT_TRUE(RunUntilScreen("home", 6));
    EXPECT_FALSE(gm.isPlayerActive);
    EXPECT_EQ(scenes.Loads(), 1);
    Frames(1);
    EXPECT_FALSE(menu.loadingCircle.active);
}

TEST_F(MainMenuTest, TheModeButtonsReportTheirEventsByTheirObjectNames) {
    struct Case {
        const char* objectName;
        const char* event;  // null: none
    };
    // A name need only contain a known part, as SelectLv_Bt_Duel does. When it contains two, the
    // order of the checks decides: with HomeReturn_Bt and StartGame_Bt together, the home event
    // wins. Share_Bt matches none and sends nothing.
    const Case cases[] = {
        {"HomeReturn_Bt", "MainUI_show"},         {"StartGame_Bt", "MainUI_Start_Click"},
        {"SelectLv_Bt_Duel", "MainUI_GameSel_Click"}, {"TiShi_Bt", "promote_Vclick"},
        {"GetAnswerTip_Bt", "video_promote_Vclick"}, {"HomeReturn_Bt StartGame_Bt", "MainUI_show"},
        {"Share_Bt", nullptr},
    };
    for (const Case& c : cases) {
        const auto event = GameButtons::EventNameFor(c.objectName);
        EXPECT_EQ(event.has_value(), c.event != nullptr) << c.objectName;
        // The line above has already reported an event that is missing or unexpected, so the texts
        // are compared only when both exist and nothing empty is dereferenced.
        if (event && c.event) { EXPECT_EQ(*event, c.event) << c.objectName; }
    }

    std::vector<std::string> sent;
    // Hooked up before the menu is reached, so the single entry expected below also shows that
    // reaching home sent no event through this hook.
    game.services.sdk.UmCustomeEvent = [&](std::string_view e) { sent.emplace_back(e); };
    ReachHome();
    Press("home.classic");
    EXPECT_EQ(sent, (std::vector<std::string>{"MainUI_Start_Click"}));
    // Either sign is enough: the match may have begun, or another screen may already stand in
    // place of home.
    EXPECT_TRUE(gm.isPlayerActive || Current() != "home") << "the button still does its own work";
}

} // namespace
