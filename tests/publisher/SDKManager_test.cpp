#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "PublisherFixture.h"
#include "TempDir.h"
#include "app/Autopilot.h"
#include "core/PrefKeys.h"
#include "core/TimerTool.h"
#include "core/Version.h"
#include "game/FirstIn.h"
#include "progress/KavenTool.h"
#include "publisher/AdPlaceholders.h"
#include "publisher/PublisherSdkCallback.h"
#include "publisher/PublisherSdkInterface.h"
#include "publisher/SDKInterfaceAndroid.h"
#include "publisher/SDKManager.h"

namespace {

using E = ClientEventType;
using Kind = AdPlaceholders::Kind;

// `logged` must stay the first member: it builds the Game, and the facade that `sdk` binds to is
// the one of the current game.
struct FacadeTest : testing::Test {
    LoggedGame logged;
    Game& game = logged.game;
    SDKManager& sdk = SDKManager::Instance();
    StandInActivity phone;

    void SetUp() override {
        // Replaces the real network test, so the results do not depend on the machine; the offline
        // case replaces it again.
        sdk.networkReachable = [] { return true; };
        // The cases below choose their offsets; the build's channel may set others.
        SDKManager::mShowBannerOffestTime = 0;
        SDKManager::mShowIntersOffestTime = 0;
        // The cases begin once the boot's banners (at 0, 2 and 4 s) have been asked for, so that
        // every banner and message they count is their own.
        const int bootFrames = static_cast<int>((2 * FirstIn::kBannerRepeatSeconds + 0.2f) * game.options.framesPerSecond);
        // With banners at 0, 2 and 4 seconds this runs 4.2 seconds, about 126 frames at 30 a
        // second; the extra 0.2 carries it past the last banner.
        for (int i = 0; i < bootFrames; ++i) game.Frame();
        logged.lines.clear();
    }
    // These offsets are statics and outlive the fixture, so a value such as the 15 seconds of the
    // banner test would otherwise reach the next test.
    void TearDown() override {
        SDKManager::mShowBannerOffestTime = 0;
        SDKManager::mShowIntersOffestTime = 0;
    }
    // Frames of `realDelta` seconds each, `seconds` of real time in all.
    void RealSeconds(double seconds, double realDelta = 0.1) {
        // The small margin absorbs rounding: nine additions of 0.1 give slightly less than 0.9,
        // and without it a tenth frame would run and complete the one-second wait the tests
        // measure.
        for (double t = 0; t + 1e-9 < seconds; t += realDelta) game.Frame(realDelta);
    }
    // Puts the stand-in phone behind the facade, answering `flags`.
    StandInActivity& UsePhone(std::map<std::string, bool> flags) {
        // Only the flags are replaced; messages and queries already recorded stay, so the counts
        // run on within a test.
        phone.flags = std::move(flags);
        PublisherSdkInterface::Use(std::make_unique<SDKInterfaceAndroid>(&phone));
        return phone;
    }
    [[nodiscard]] std::vector<int> SentTypes() const {
        std::vector<int> types;
        for (const auto& c : phone.calls) types.push_back(c.type);
        return types;
    }
    // Can be used only in a game with advertising on, since without it the scene holds no such
    // object.
    [[nodiscard]] AdPlaceholders& Placeholders() const {
        AdPlaceholders* p = game.scene.Find<AdPlaceholders>();
        EXPECT_NE(p, nullptr);
        return *p;
    }
};

TEST_F(FacadeTest, IsMadeOnceOnFirstUseWithItsReceiver) {
    EXPECT_EQ(&SDKManager::Instance(), &sdk);
    EXPECT_EQ(sdk.Name(), "SDKManager");
    ASSERT_NE(PublisherSdkCallback::_instance, nullptr);
    EXPECT_EQ(PublisherSdkCallback::_instance->Name(), "OrvexReceive");
    // Asking again returns the receiver that already exists and does not make a second one.
    EXPECT_EQ(PublisherSdkCallback::InitCallback(), PublisherSdkCallback::_instance);
}

TEST_F(FacadeTest, InterstitialsComeOneRealSecondAfterTheLastRequestOnlyOnce) {
    EventLog log({E::OpenInters});
    game.scene.time.timeScale = 0;  // a paused game does not hold the wait
    sdk.ShowInters();
    sdk.ShowInters();  // no step between: the second is blocked
    RealSeconds(0.9);
    EXPECT_EQ(log.Count(E::OpenInters), 0);
    // 0.9 and 0.2 add up to 1.1 seconds, so the event has to fall between these two checks, on the
    // real clock, while game time stands still.
    RealSeconds(0.2);
    EXPECT_EQ(log.Count(E::OpenInters), 1);
    RealSeconds(3);
    EXPECT_EQ(log.Count(E::OpenInters), 1);

    // A request that passes while one waits starts the wait again: one interstitial, later.
    game.scene.time.timeScale = 1;
    sdk.ShowInters();
    RealSeconds(0.5);
    sdk.ShowInters();
    // Now 1.2 seconds have passed since the first request but only 0.7 since the second, so
    // nothing may open yet. The next 0.4 bring the second to 1.1.
    RealSeconds(0.7);
    EXPECT_EQ(log.Count(E::OpenInters), 1);
    RealSeconds(0.4);
    EXPECT_EQ(log.Count(E::OpenInters), 2);
}

TEST_F(FacadeTest, NoInterstitialIsShownWhenTheSdkHasNoneReadyAfterTheWait) {
    UsePhone({{"getIntersFlag", false}});
    sdk.ShowInters();
    RealSeconds(1.5);
    // One query for the whole request: the phone is asked for readiness a single time, and the
    // refusal sends no message.
    EXPECT_EQ(phone.queries, std::vector<std::string>{"getIntersFlag"});
    EXPECT_TRUE(phone.calls.empty());
    // The same phone now says yes. The second request must get through, so a refused interstitial
    // may not leave the facade blocked.
    phone.flags["getIntersFlag"] = true;
    sdk.ShowInters();
    RealSeconds(1.5);
    EXPECT_EQ(SentTypes(), std::vector<int>{SDKInterfaceAndroid::kShowInters});
}

TEST_F(FacadeTest, BannerRequestsPassOncePerStepAndWaitOutTheChannelOffset) {
    UsePhone({});
    sdk.ShowBanner("0");
    sdk.ShowBanner("0");
    EXPECT_EQ(phone.calls.size(), 1u);
    game.Frame();
    sdk.ShowBanner("1");
    ASSERT_EQ(phone.calls.size(), 2u);
    // Compares the whole message: the name of the receiving method, the type number and the text.
    EXPECT_EQ(phone.calls[1], (StandInActivity::Sent{"ReciveMessageFromKaven", 4, "1"}));

    // A paused game still lets the next banner through at the next step when the offset is 0.
    game.scene.time.timeScale = 0;
    game.Frame();
    sdk.ShowBanner("0");
    EXPECT_EQ(phone.calls.size(), 3u);

    // With a 15 s offset the next request passes only once 15 s of game time have gone by.
    SDKManager::mShowBannerOffestTime = 15;
    // Stepping the facade directly passes the deltas in as they are, so the game's time scale of 0
    // does not matter here. 14 seconds stay below the offset, and the next 1.5 bring the total to
    // 15.5.
    sdk.Step(14, 14);
    sdk.ShowBanner("0");
    EXPECT_EQ(phone.calls.size(), 3u);
    sdk.Step(1.5f, 1.5f);
    sdk.ShowBanner("0");
    EXPECT_EQ(phone.calls.size(), 4u);
}

TEST_F(FacadeTest, ARewardedVideoPaysOnlyInsideItsCallbackWhenThePlaceholderCloses) {
    EventLog log({E::ReturnGame, E::PauseGame, E::OpenRewardVideo, E::OpenNoAdTip});
    TimerTool::IsFirstShowInters = true;
    std::vector<std::string> paid;
    // The handler only records the code, so `paid` shows both when the callback ran and how often.
    PublisherSdkInterface::Instance().OnRewardVideo = [&](const std::string& code) { paid.push_back(code); };
    sdk.ShowReward();
    EXPECT_EQ(log.Types(), (std::vector<E>{E::ReturnGame, E::PauseGame, E::OpenRewardVideo}));
    EXPECT_TRUE(paid.empty());
    // The build's channel clears its first-show flag on the way to the video.
    EXPECT_EQ(TimerTool::IsFirstShowInters, RulesOf(Version::Channel()).returnGame != ReturnGameClears::IsFirstShowInters);

    AdPlaceholders& panels = Placeholders();
    EXPECT_TRUE(panels.IsOpen(Kind::RewardVideo));
    RealSeconds(2);
    EXPECT_TRUE(paid.empty());
    panels.Close(Kind::RewardVideo);
    panels.Close(Kind::RewardVideo);  // a closed panel pays nothing more
    EXPECT_EQ(paid, std::vector<std::string>{"1"});
    EXPECT_FALSE(panels.IsOpen(Kind::RewardVideo));
    EXPECT_EQ(log.Types().size(), 3u);  // nothing is raised after the video
}

TEST_F(FacadeTest, OfflineVideosRaiseNothingAndNeverCallBack) {
    EventLog log({E::ReturnGame, E::PauseGame, E::OpenRewardVideo, E::OpenNoAdTip});
    int paid = 0;
    PublisherSdkInterface::Instance().OnRewardVideo = [&](const std::string&) { ++paid; };
    // The log also listens for the no-video tip: being offline has to end the request before any
    // event, and not be treated as a video that is not ready.
    sdk.networkReachable = [] { return false; };
    sdk.ShowReward();
    sdk.ShowHiddenVideo();
    RealSeconds(2);
    EXPECT_TRUE(log.seen.empty());
    EXPECT_EQ(paid, 0);
    EXPECT_FALSE(Placeholders().IsOpen(Kind::RewardVideo));
}

TEST_F(FacadeTest, VideosTheSdkHasNotReady) {
    struct Case {
        const char* name;
        bool hidden;
        std::vector<E> events;
    };
    const Case cases[] = {
        {"rewarded: the no-video tip", false, {E::OpenNoAdTip}},
        {"hidden: nothing", true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UsePhone({{"getVideoFlag", false}, {"getHiddenVideoFlag", false}});
        EventLog log({E::ReturnGame, E::PauseGame, E::OpenNoAdTip});
        // Both readiness flags are false, so each kind of video is refused on its own flag; only
        // the rewarded one tells the player.
        c.hidden ? sdk.ShowHiddenVideo() : sdk.ShowReward();
        EXPECT_EQ(log.Types(), c.events);
        EXPECT_TRUE(phone.calls.empty());
    }
    // Ready: the hidden video goes as message 32 after the two events.
    UsePhone({{"getHiddenVideoFlag", true}});
    EventLog log({E::ReturnGame, E::PauseGame});
    sdk.ShowHiddenVideo();
    EXPECT_EQ(log.Types(), (std::vector<E>{E::ReturnGame, E::PauseGame}));
    EXPECT_EQ(SentTypes(), std::vector<int>{SDKInterfaceAndroid::kShowHiddenVideo});
}

TEST_F(FacadeTest, TheLastCallbackSetBeforeTheRequestIsTheOnePaid) {
    std::vector<std::string> paid;
    PublisherSdkInterface::Instance().OnRewardVideo = [&](const std::string&) { paid.push_back("first"); };
    // The interface has one slot and not a list, so this assignment discards the first handler.
    PublisherSdkInterface::Instance().OnRewardVideo = [&](const std::string&) { paid.push_back("second"); };
    sdk.ShowReward();
    Placeholders().Close(Kind::RewardVideo);
    // It stays set: a later video with no new callback pays the same handler again.
    sdk.ShowReward();
    Placeholders().Close(Kind::RewardVideo);
    EXPECT_EQ(paid, (std::vector<std::string>{"second", "second"}));
}

TEST_F(FacadeTest, TheFreeGiftVideoOfTheMenuPaysTwentyEggsAndStartsTheCoolDown) {
    EventLog log({E::ShowTimer, E::SetTimer});
    int eggs = 0;
    game.services.menu.IncreaseEgg = [&](int n) { eggs += n; };
    KavenTool::ADTime = 0;
    // The callback handed to the hook runs when the panel closes, so both the eggs and the
    // cool-down must wait for that.
    CallHook(game.services.ads.ShowReward, [&] { KavenTool::ADTime = 30; CallHook(game.services.menu.IncreaseEgg, 20); });
    EXPECT_EQ(eggs, 0);
    Placeholders().Close(Kind::RewardVideo);
    EXPECT_EQ(eggs, 20);
    EXPECT_EQ(KavenTool::ADTime, 30);
    // The cool-down counts down once a game second with its clock text.
    for (int i = 0; i < 3; ++i) sdk.Step(1, 1);
    // The value is lowered before it is written out: 30 gives "00:29" first, and "00:30" does not
    // appear.
    EXPECT_EQ(log.Texts(E::SetTimer), (std::vector<std::string>{"00:29", "00:28", "00:27"}));
    for (int i = 0; i < 40; ++i) sdk.Step(1, 1);
    // 43 steps have run but only 30 texts were sent, so the countdown stops at 0 and does not go
    // on below it.
    EXPECT_EQ(log.Texts(E::SetTimer).size(), 30u);
    EXPECT_EQ(log.Texts(E::SetTimer).back(), "00:00");
    EXPECT_EQ(KavenTool::ADTime, 0);
}

TEST_F(FacadeTest, TheAutoTimerCountsDownThenStopsTheAutoAttack) {
    EventLog log({E::RefeshAutoTimer, E::StopAutoAttack});
    KavenTool::AutoTimer = 62;
    sdk.Step(0.5f, 0.5f);  // the first tick comes at once
    EXPECT_EQ(log.Texts(E::RefeshAutoTimer), std::vector<std::string>{"01:01"});
    // Another 100 seconds, well beyond the 62 the timer holds. The texts run from 61 down to 0,
    // which makes 62, and the stop is raised once although the steps go on.
    for (int i = 0; i < 200; ++i) sdk.Step(0.5f, 0.5f);
    const std::vector<std::string> ticks = log.Texts(E::RefeshAutoTimer);
    ASSERT_EQ(ticks.size(), 62u);
    EXPECT_EQ(ticks[1], "01:00");
    EXPECT_EQ(ticks.back(), "00:00");
    EXPECT_EQ(log.Count(E::StopAutoAttack), 1);
    EXPECT_EQ(logged.LinesWith("停止自动攻击"), 1);
}

TEST_F(FacadeTest, ThePlayTimeLimitTripsAtTheFirstCheckAfterAnHour) {
    EventLog log({E::OpenNonAge});
    game.prefs.Set(kNonage, "true");
    KavenTool::IsOpenHealthSystem = false;
    // `Init` has to run after the preference is set, since this is where it turns the health
    // system on.
    sdk.Init();
    EXPECT_TRUE(KavenTool::IsOpenHealthSystem);
    // Whole-second steps add up without rounding, so the count is exactly 3599 here and the next
    // step lands on the limit.
    for (int second = 1; second <= 3599; ++second) sdk.Step(1, 1);
    EXPECT_EQ(log.Count(E::OpenNonAge), 0);
    sdk.Step(1, 1);  // 3600 s: a check, at the limit
    EXPECT_EQ(log.Count(E::OpenNonAge), 1);
    for (int second = 0; second < 9; ++second) sdk.Step(1, 1);
    EXPECT_EQ(log.Count(E::OpenNonAge), 1);
    // The tenth second after the limit raises the event again: past 3600 the check repeats every
    // ten seconds, next at 3610.
    sdk.Step(1, 1);
    EXPECT_EQ(log.Count(E::OpenNonAge), 2);
}

TEST_F(FacadeTest, WithoutNonageThereIsNoPlayTimeLimit) {
    EventLog log({E::OpenNonAge});
    KavenTool::IsOpenHealthSystem = false;
    // The comparison is case-sensitive: only "true" in small letters switches the limit on, and
    // 4000 seconds would be enough to show it.
    game.prefs.Set(kNonage, "TRUE");
    sdk.Init();
    for (int second = 0; second < 4000; ++second) sdk.Step(1, 1);
    EXPECT_FALSE(KavenTool::IsOpenHealthSystem);
    EXPECT_EQ(log.Count(E::OpenNonAge), 0);
}

TEST_F(FacadeTest, TheSurvivalTipComesEveryMinuteOfAMatchAndStartsAfreshWithTheNext) {
    EventLog log({E::OpenGameTip});
    KavenTool::IsStartTimer = true;
    // 3750 frames make 125 seconds, which covers the tips at 60 and 120 but not one at 180. The
    // five spare seconds absorb the rounding of the summed thirtieths.
    for (int frame = 0; frame < 30 * 125; ++frame) sdk.Step(1.0f / 30, 1.0f / 30);
    EXPECT_EQ(log.Texts(E::OpenGameTip), (std::vector<std::string>{"Congratulations, you survived 60 seconds!", "Congratulations, you survived 120 seconds!"}));
    KavenTool::IsStartTimer = false;  // the match is over: both timers drop to 0
    // The reset happens inside a step, so at least one has to run while the flag is false; setting
    // it false and true again at once would go unnoticed.
    sdk.Step(0.1f, 0.1f);
    EXPECT_EQ(sdk.gameTimer, 0);
    EXPECT_EQ(sdk.gameTimer2, 0);
    KavenTool::IsStartTimer = true;
    for (int frame = 0; frame < 30 * 61; ++frame) sdk.Step(1.0f / 30, 1.0f / 30);
    // The text says 60 again and not 180, which shows that the survived time restarted along with
    // the minute's interval.
    EXPECT_EQ(log.Texts(E::OpenGameTip).back(), "Congratulations, you survived 60 seconds!");
    EXPECT_EQ(log.Count(E::OpenGameTip), 3);
}

TEST_F(FacadeTest, AClassicMatchRaisesTheSurvivalTipAfterAMinuteOfPlay) {
    EventLog log({E::OpenGameTip});
    game.scene.Add<Autopilot>(game, 1);
    // The event starts the match, and its handling sets `IsStartTimer`. The frames that follow
    // cover 59 seconds and then 2 more, so the tip has to fall between the two checks.
    GlobalObject<EventManager>::Instance().DispatchClientEvent(E::GameStart);
    EXPECT_TRUE(KavenTool::IsStartTimer);
    for (int frame = 0; frame < 30 * 59; ++frame) game.Frame();
    ASSERT_TRUE(KavenTool::IsStartTimer) << "the player's snake lives through the minute";
    EXPECT_EQ(log.Count(E::OpenGameTip), 0);
    for (int frame = 0; frame < 30 * 2; ++frame) game.Frame();
    EXPECT_EQ(log.Texts(E::OpenGameTip), std::vector<std::string>{"Congratulations, you survived 60 seconds!"});
}

TEST_F(FacadeTest, TheSplashGivesWayToAnInterstitialWithinTenSecondsOfTheLast) {
    UsePhone({{"getIntersFlag", true}});
    auto now = std::chrono::system_clock::time_point{} + std::chrono::hours(24 * 365 * 50);
    // The function reads `now` by reference, so adding to the variable moves the clock for the
    // facade.
    TimerTool::SetClock([&] { return now; });
    TimerTool::IsHaveShowSplash = false;
    TimerTool::LastDateTime.reset();
    sdk.ShowSplash();
    EXPECT_TRUE(TimerTool::IsHaveShowSplash);
    now += std::chrono::seconds(9);
    sdk.ShowSplash();  // too soon: an interstitial at once instead, and the time is not taken again
    now += std::chrono::seconds(1);
    sdk.ShowSplash();  // ten seconds after the splash: a splash again
    // Had the refused call at nine seconds stored its time, the third call would come only one
    // second after it and send another interstitial instead of a splash.
    EXPECT_EQ(SentTypes(), (std::vector<int>{SDKInterfaceAndroid::kShowSplash, SDKInterfaceAndroid::kShowInters,
                                             SDKInterfaceAndroid::kShowSplash}));
    // Too soon while the interstitials are blocked: nothing.
    sdk.ShowInters();
    sdk.ShowSplash();
    EXPECT_EQ(phone.calls.size(), 3u);
    // The clock function refers to a local variable, so it must be removed before the test
    // returns.
    TimerTool::SetClock({});
}

TEST_F(FacadeTest, LoginGoesToTheSdkUntilItHasReportedSuccess) {
    UsePhone({});
    sdk.Login();
    // Type 2 is the login's success. After it the second `Login` sends nothing and writes that the
    // player is already logged in.
    PublisherSdkCallback::_instance->recieveMessageFromAndroid(R"({"type":2,"msg":""})");
    sdk.Login();
    EXPECT_EQ(SentTypes(), std::vector<int>{SDKInterfaceAndroid::kLogin});
    EXPECT_EQ(logged.LinesWith("玩家已经登录"), 1);
}

TEST_F(FacadeTest, TheMatchControllersHooksReachTheFacade) {
    EventLog log({E::OpenBanner, E::HiddenBanner, E::OpenInters});
    CallHook(game.services.ads.ShowBanner, "0");
    CallHook(game.services.ads.HideBanner);
    CallHook(game.services.ads.ShowInterstitial);
    RealSeconds(1.1);
    EXPECT_EQ(log.Types(), (std::vector<E>{E::OpenBanner, E::HiddenBanner, E::OpenInters}));
    EXPECT_FALSE(Placeholders().IsOpen(Kind::Banner));
    EXPECT_TRUE(Placeholders().IsOpen(Kind::Inters));
    Placeholders().Close(Kind::Inters);
    EXPECT_FALSE(Placeholders().IsOpen(Kind::Inters));

    // The hold-back makes the next interstitial wait its second and hides the banner.
    CallHook(game.services.ads.ShowBanner, "0");
    // No interstitial is requested after this line, yet a second one is expected below: the
    // hold-back itself starts the one-second wait that ends in it.
    CallHook(game.services.ads.HoldBack);
    EXPECT_FALSE(Placeholders().IsOpen(Kind::Banner));
    EXPECT_TRUE(sdk.IsShow);
    RealSeconds(1.1);
    EXPECT_EQ(log.Count(E::OpenInters), 2);
}

// A Game on a fresh data folder whose advertising setting is `pref`, started with or without --no-ads.
struct TempDirGame {
    TempDirGame(bool noAds, int pref) {
        {
            // The preferences object ends with this inner scope, before the Game opens the same
            // folder and reads the setting.
            engine::PlayerPrefs prefs(dir.path);
            prefs.Set(kNoAds, pref);
        }
        game = std::make_unique<Game>(GameOptions{.dataDir = dir.path, .noAds = noAds});
        // The facade belongs to the current game, so it can be reached only after the Game has
        // been made.
        SDKManager::Instance().networkReachable = [] { return true; };
    }
    // `dir` comes before `game` so that the game is destroyed first, while its folder still
    // exists.
    TempDir dir;
    std::unique_ptr<Game> game;
};

TEST(NoAds, NoPanelEverAndRewardedVideosPayAtOnce) {
    struct Case {
        const char* name;
        bool flag;
        int pref;
    };
    // Each case uses one of the two switches alone, so either of them has to be enough.
    for (const Case& c : {Case{"--no-ads", true, 0}, Case{"the setting", false, 1}}) {
        SCOPED_TRACE(c.name);
        TempDirGame fresh(c.flag, c.pref);
        Game& game = *fresh.game;
        EXPECT_EQ(game.scene.Find<AdPlaceholders>(), nullptr);
        EventLog log({E::OpenBanner, E::OpenInters, E::OpenRewardVideo});
        int paid = 0;
        CallHook(game.services.ads.ShowReward, [&] { ++paid; });
        EXPECT_EQ(paid, 1);
        CallHook(game.services.ads.ShowBanner, "0");
        CallHook(game.services.ads.ShowInterstitial);
        // Two seconds at 30 frames a second, longer than the interstitial's one-second wait, so a
        // delayed event would have been seen.
        for (int i = 0; i < 60; ++i) game.Frame();
        EXPECT_TRUE(log.seen.empty());
    }
}

} // namespace

namespace {

TEST(FacadePerGame, TwoGamesSideBySideEachHaveTheirOwnFacadeReceiverAndCallback) {
    Game first{GameOptions{}};
    SDKManager& firstSdk = SDKManager::Instance();
    int firstPaid = 0;
    PublisherSdkInterface::Instance().OnRewardVideo = [&](const std::string&) { ++firstPaid; };
    {
        // Building a second Game makes it the current one, and from here `Instance()` and
        // `InitCallback()` give its own objects.
        Game second{GameOptions{}};
        SDKManager& secondSdk = SDKManager::Instance();
        EXPECT_NE(&secondSdk, &firstSdk);
        EXPECT_NE(PublisherSdkCallback::InitCallback(), nullptr);
        int secondPaid = 0;
        PublisherSdkInterface::Instance().OnRewardVideo = [&](const std::string&) { ++secondPaid; };
        PublisherSdkCallback::InitCallback()->recieveMessageFromAndroid(R"({"type":7,"msg":"1"})");
        EXPECT_EQ(secondPaid, 1);

        // Switching the current game redirects the static accessors: the same message, a type 7
        // video answer, now pays the first game's callback and leaves the second's count at 1.
        Game::MakeCurrent(&first);
        EXPECT_EQ(&SDKManager::Instance(), &firstSdk);
        PublisherSdkCallback::InitCallback()->recieveMessageFromAndroid(R"({"type":7,"msg":"1"})");
        EXPECT_EQ(firstPaid, 1);
        EXPECT_EQ(secondPaid, 1);
        Game::MakeCurrent(&second);
    }
    // Destroying the second game, which was current, must hand the role back to the first.
    EXPECT_EQ(Game::current, &first);
    EXPECT_EQ(&SDKManager::Instance(), &firstSdk);
}

} // namespace

namespace {

TEST(SettingsHoldBack, OpeningTheSettingsHidesTheBannerAndHoldsTheInterstitialASecond) {
    Game game{GameOptions{}};
    SDKManager& sdk = SDKManager::Instance();
    EventLog log({ClientEventType::HiddenBanner, ClientEventType::OpenInters});
    game.screens.settingsCanvas.Show();
    EXPECT_EQ(log.Types(), std::vector<ClientEventType>{ClientEventType::HiddenBanner});
    EXPECT_TRUE(sdk.IsShow);
    // About 1.3 seconds at 30 frames a second. No interstitial was asked for, so the one counted
    // below comes from opening the settings.
    for (int i = 0; i < 40; ++i) game.Frame();
    EXPECT_EQ(log.Count(ClientEventType::OpenInters), 1);
}

} // namespace
