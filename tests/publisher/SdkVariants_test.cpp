/*
 * Runs one table of operations and one table of yes/no queries against the SDK variants behind
 * PublisherSdkInterface. The Android variant talks to a StandInActivity that records what it is
 * sent. The desktop, no-advertising and iOS variants are judged by the client events they raise,
 * the rewards they pay and the answers they give. Two further tests check which variant a build
 * gets and how each store channel treats the ad offsets and first-show flags. Expected log counts
 * come from the table sizes, so they follow when rows are added. The channel test writes static
 * fields of SDKManager and TimerTool, which outlive it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PublisherFixture.h"
#include "core/Version.h"
#include "publisher/PublisherSdkInterface.h"
#include "publisher/SDKInterfaceAndroid.h"
#include "publisher/SDKInterfaceDefault.h"
#include "publisher/SDKInterfaceIOS.h"
#include "publisher/SDKInterfaceNoAd.h"
#include "publisher/SDKManager.h"
#include "core/TimerTool.h"

namespace {

using Op = std::function<void(PublisherSdkInterface&)>;

// The operation is held against the interface, so the same row can run on every variant. Only the
// exact Android comparison reads type and text; the name just labels a failure.
struct Message {
    const char* name;
    Op op;
    int type;
    std::string text;
};

// Every operation that is a message, with the type and text the phone side must get.
std::vector<Message> Messages() {
    // Types are written as plain numbers, so renumbering a message in the code under test fails
    // here. An operation without an argument sends an empty text. setGameArchive joins its two
    // arguments with an underscore, "v2" and "eggs=5" giving "v2_eggs=5", and setVibrator sends
    // its number as decimal text, sign included.
    return {
        {"Login", [](PublisherSdkInterface& s) { s.Login(); }, 1, ""},
        {"ShowInters", [](PublisherSdkInterface& s) { s.ShowInters(); }, 3, ""},
        {"ShowBanner", [](PublisherSdkInterface& s) { s.ShowBanner("1"); }, 4, "1"},
        {"ShowReward", [](PublisherSdkInterface& s) { s.ShowReward(); }, 5, ""},
        {"Exit", [](PublisherSdkInterface& s) { s.Exit(); }, 8, ""},
        {"ShowSplash", [](PublisherSdkInterface& s) { s.ShowSplash(); }, 11, ""},
        {"queryGameData", [](PublisherSdkInterface& s) { s.queryGameData("https://example.org/q?a=1"); }, 12,
         "https://example.org/q?a=1"},
        {"Openforum", [](PublisherSdkInterface& s) { s.Openforum(); }, 13, ""},
        {"HideBanner", [](PublisherSdkInterface& s) { s.HideBanner(); }, 14, ""},
        {"hideBigNative", [](PublisherSdkInterface& s) { s.hideBigNative(); }, 16, ""},
        {"checkBigNative", [](PublisherSdkInterface& s) { s.checkBigNative(); }, 17, ""},
        {"OpenMoreGame", [](PublisherSdkInterface& s) { s.OpenMoreGame(); }, 18, ""},
        {"showBigNative", [](PublisherSdkInterface& s) { s.showBigNative(); }, 19, ""},
        {"UmCustomEvent", [](PublisherSdkInterface& s) { s.UmCustomEvent("MainUI_show"); }, 20, "MainUI_show"},
        {"UmCustomEvents", [](PublisherSdkInterface& s) { s.UmCustomEvents("{\"a\":1}"); }, 21, "{\"a\":1}"},
        {"switchAccount", [](PublisherSdkInterface& s) { s.switchAccount(); }, 22, ""},
        {"UmRegisterEvent", [](PublisherSdkInterface& s) { s.UmRegisterEvent("reg"); }, 24, "reg"},
        {"setGameArchive", [](PublisherSdkInterface& s) { s.setGameArchive("v2", "eggs=5"); }, 25, "v2_eggs=5"},
        {"getGameArchive", [](PublisherSdkInterface& s) { s.getGameArchive("v2"); }, 26, "v2"},
        {"showNativeInters", [](PublisherSdkInterface& s) { s.showNativeInters(); }, 27, ""},
        {"setVibrator", [](PublisherSdkInterface& s) { s.setVibrator(-250); }, 28, "-250"},
        {"ShowHiddenVideo", [](PublisherSdkInterface& s) { s.ShowHiddenVideo(); }, 32, ""},
    };
}

// The method string is both the key into the activity's flags and the query name it must record,
// so its spelling has to match the call exactly.
struct Flag {
    const char* method;
    std::function<bool(PublisherSdkInterface&)> query;
    bool ios;  // what the iOS variant answers
};

// Only iOS has a column of its own, because the desktop and no-advertising variants are expected
// to answer true to every row.
std::vector<Flag> Flags() {
    return {
        {"getIntersFlag", [](PublisherSdkInterface& s) { return s.getIntersFlag(); }, true},
        {"getVideoFlag", [](PublisherSdkInterface& s) { return s.getVideoFlag(); }, true},
        {"getHiddenVideoFlag", [](PublisherSdkInterface& s) { return s.getHiddenVideoFlag(); }, false},
        {"getBigNativeFlag", [](PublisherSdkInterface& s) { return s.getBigNativeFlag(); }, false},
        {"getNativeIntersFlag", [](PublisherSdkInterface& s) { return s.getNativeIntersFlag(); }, false},
        {"isSupportExit", [](PublisherSdkInterface& s) { return s.isSupportExit(); }, true},
    };
}

TEST(AndroidSdk, EachOperationIsOneMessageOfItsTypeAndText) {
    LoggedGame logged;
    StandInActivity phone;
    SDKInterfaceAndroid sdk(&phone);
    for (const Message& m : Messages()) {
        SCOPED_TRACE(m.name);
        // Cleared before each operation, so that a size of one counts this operation alone.
        phone.calls.clear();
        m.op(sdk);
        // An assertion that ends the test, since the next check indexes the first call and would
        // read past an empty list.
        ASSERT_EQ(phone.calls.size(), 1u);
        EXPECT_EQ(phone.calls[0], (StandInActivity::Sent{"ReciveMessageFromKaven", m.type, m.text}));
    }
    // The queries are not cleared in the loop, so this covers all the operations together: none of
    // them asked the activity a question on the side.
    EXPECT_TRUE(phone.queries.empty());
    EXPECT_EQ(logged.LinesWith("failed"), 0);
}

TEST(AndroidSdk, FlagQueriesAskTheActivityByNameAndAFailedOneAnswersFalse) {
    LoggedGame logged;
    StandInActivity phone;
    SDKInterfaceAndroid sdk(&phone);
    for (const Flag& f : Flags()) {
        SCOPED_TRACE(f.method);
        // Both answers are tried, so a variant that returned a constant could not pass.
        for (const bool answer : {true, false}) {
            phone.queries.clear();
            phone.flags[f.method] = answer;
            EXPECT_EQ(f.query(sdk), answer);
            EXPECT_EQ(phone.queries, std::vector<std::string>{f.method});
        }
        // The stored answer is true while the query fails, so the false expected below can only
        // come from the failure handling.
        phone.failQueries = true;
        phone.flags[f.method] = true;
        // The log keeps growing from row to row, so the failure is measured as a difference of
        // exactly one line.
        const int before = logged.LinesWith("query failed");
        EXPECT_FALSE(f.query(sdk));
        EXPECT_EQ(logged.LinesWith("query failed"), before + 1);
        // Without this the next row's queries would fail too, and its expected true would come
        // back false.
        phone.failQueries = false;
    }
    EXPECT_TRUE(phone.calls.empty());
}

TEST(AndroidSdk, FailedCallsAreLoggedOnceEachAndOtherwiseIgnored) {
    LoggedGame logged;
    StandInActivity phone;
    phone.failCalls = true;
    SDKInterfaceAndroid failing(&phone);
    // A null activity is a supported state: every operation and query must return normally, and
    // queries answer false.
    SDKInterfaceAndroid none(nullptr);
    const auto messages = Messages();
    for (const Message& m : messages) {
        m.op(failing);
        m.op(none);
    }
    for (const Flag& f : Flags()) EXPECT_FALSE(f.query(none)) << f.method;
    // Both objects log each message as a failed call, so the 22 rows make 44 lines.
    EXPECT_EQ(logged.LinesWith("SDK call failed: ReciveMessageFromKaven("), 2 * static_cast<int>(messages.size()));
    // Only the object with the null activity writes these lines, for messages and queries alike:
    // 22 + 6 = 28.
    EXPECT_EQ(logged.LinesWith("no activity"), static_cast<int>(messages.size() + Flags().size()));
    // The log line carries the type and the quoted text. ShowBanner("1") is the row of type 4, and
    // it ran once on each object.
    EXPECT_EQ(logged.LinesWith("SDK call failed: ReciveMessageFromKaven(4, \"1\")"), 2);
}

TEST(SdkVariants, TheFlagsOfTheVariantsWithoutThePhone) {
    LoggedGame logged;
    SDKInterfaceDefault desktop;
    SDKInterfaceNoAd noAd;
    SDKInterfaceIOS ios;
    for (const Flag& f : Flags()) {
        SCOPED_TRACE(f.method);
        EXPECT_TRUE(f.query(desktop));
        EXPECT_TRUE(f.query(noAd));
        EXPECT_EQ(f.query(ios), f.ios);
    }
}

TEST(SdkVariants, OnlyTheNoAdVariantPaysARewardAtOnceAndOnlyTheDesktopOneRaisesPanels) {
    LoggedGame logged;
    EventLog log({ClientEventType::OpenBanner, ClientEventType::HiddenBanner, ClientEventType::OpenInters,
                  ClientEventType::OpenRewardVideo});
    // The unique_ptr makes a case movable but not copyable, so the cases sit in a plain array,
    // where each is built in place. The paid field counts reward callbacks over the whole table of
    // operations.
    struct Case {
        const char* name;
        std::unique_ptr<PublisherSdkInterface> sdk;
        std::vector<ClientEventType> events;
        int paid;
    };
    // Events are compared in the order they were raised, which follows the order of Messages():
    // moving a row there can change the desktop list. The log listens to the four advertising
    // events named above and no others.
    Case cases[] = {
        {"desktop", std::make_unique<SDKInterfaceDefault>(),
         {ClientEventType::OpenInters, ClientEventType::OpenBanner, ClientEventType::OpenRewardVideo,
          ClientEventType::HiddenBanner, ClientEventType::OpenRewardVideo},
         0},
        {"no advertising", std::make_unique<SDKInterfaceNoAd>(), {}, 1},
        {"iOS", std::make_unique<SDKInterfaceIOS>(), {}, 0},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One event log serves all three variants, so the events of the previous one must go
        // first.
        log.seen.clear();
        std::vector<std::string> paid;
        // The callback refers to this pass's local list, so the operations have to run before the
        // pass ends.
        c.sdk->OnRewardVideo = [&](const std::string& code) { paid.push_back(code); };
        for (const Message& m : Messages()) m.op(*c.sdk);
        EXPECT_EQ(log.Types(), c.events);
        // The parentheses select the count constructor: 1 gives a list holding one "1", and 0
        // gives an empty list. The reward code is thereby checked along with the number of
        // payments.
        EXPECT_EQ(paid, std::vector<std::string>(c.paid, "1"));
    }
    // The desktop variant writes one line per operation.
    EXPECT_EQ(logged.LinesWith("SDKInterfaceDefault."), static_cast<int>(Messages().size()));
}

TEST(SdkVariants, TheBuildPicksItsVariant) {
    struct Case {
        bool noAds, android, iphone;
        SdkVariant variant;
    };
    // The last two rows show that noAds outranks the platform.
    const Case cases[] = {
        {false, false, false, SdkVariant::Default}, {false, true, false, SdkVariant::Android},
        {false, false, true, SdkVariant::IOS},      {true, false, false, SdkVariant::NoAd},
        {true, true, false, SdkVariant::NoAd},      {true, false, true, SdkVariant::NoAd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.noAds << c.android << c.iphone);
        EXPECT_EQ(ChooseSdkVariant(c.noAds, c.android, c.iphone), c.variant);
    }
    // This build is the desktop's.
    LoggedGame logged;
    // The pointer form of dynamic_cast yields null for another variant, so a wrong choice fails
    // the check and does not throw.
    EXPECT_NE(dynamic_cast<SDKInterfaceDefault*>(&PublisherSdkInterface::Instance()), nullptr);
}

TEST(Channel, EveryChannelsOffsetsReturnToTheGameAndPanels) {
    // The offset counts only where setsOffsets is true; otherwise the value that was there before
    // is expected.
    struct Case {
        StoreChannel channel;
        bool setsOffsets;
        float offset;
        ReturnGameClears returnGame;
        bool emailButton;
        AgreementTexts texts;
    };
    const Case cases[] = {
        {StoreChannel::None, false, 0, ReturnGameClears::Nothing, false, AgreementTexts::None},
        {StoreChannel::XiaoMi, true, 0, ReturnGameClears::IsFirstShowInters, false, AgreementTexts::Orvex},
        {StoreChannel::Oppo, true, 0, ReturnGameClears::IsFirstShowSplash, true, AgreementTexts::Dastrel},
        {StoreChannel::Vivo, true, 0, ReturnGameClears::IsFirstShowSplash, true, AgreementTexts::Dastrel},
        {StoreChannel::DouYin, true, 15, ReturnGameClears::IsFirstShowInters, false, AgreementTexts::None},
    };
    // A new channel stops the build until a row is added for it.
    static_assert(std::size(cases) == kStoreChannels.size(), "one case per channel");
    LoggedGame logged;
    SDKManager& sdk = SDKManager::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(StoreChannelName(c.channel));
        const StoreChannelRules rules = RulesOf(c.channel);
        EXPECT_EQ(rules.showsEmailButton, c.emailButton);
        EXPECT_EQ(rules.agreementTexts, c.texts);

        // The offsets as the facade applies them; a channel without offsets keeps what was there.
        SDKManager::mShowBannerOffestTime = SDKManager::mShowIntersOffestTime = 7;
        sdk.channel = c.channel;
        sdk.SetAdTimeOffest();
        // The 7 set beforehand is an offset no row uses, so an untouched value cannot be mistaken
        // for one set to 0 or 15.
        EXPECT_EQ(SDKManager::mShowBannerOffestTime, c.setsOffsets ? c.offset : 7);
        EXPECT_EQ(SDKManager::mShowIntersOffestTime, c.setsOffsets ? c.offset : 7);

        // The return to the game before a video clears the channel's first-show flag.
        TimerTool::IsFirstShowInters = TimerTool::IsFirstShowSplash = true;
        // Both flags start true, so each row also proves that the flag it does not name survives.
        // For None both stay true.
        GlobalObject<EventManager>::Instance().DispatchClientEvent(ClientEventType::ReturnGame);
        EXPECT_EQ(TimerTool::IsFirstShowInters, c.returnGame != ReturnGameClears::IsFirstShowInters);
        EXPECT_EQ(TimerTool::IsFirstShowSplash, c.returnGame != ReturnGameClears::IsFirstShowSplash);
    }
    // The offsets are static and the last row leaves them at 15, so they are put back to 0 for
    // whatever runs next.
    SDKManager::mShowBannerOffestTime = SDKManager::mShowIntersOffestTime = 0;
    // The build's flags name its one channel.
    EXPECT_EQ(Version::IsXiaoMi(), Version::Channel() == StoreChannel::XiaoMi);
    // Compared with the channel, not with a fixed answer, so the check holds whichever channel is
    // built.
    EXPECT_EQ(Version::IsOppo(), Version::Channel() == StoreChannel::Oppo);
    EXPECT_EQ(Version::IsVivo(), Version::Channel() == StoreChannel::Vivo);
    EXPECT_EQ(Version::IsDouYin(), Version::Channel() == StoreChannel::DouYin);
}

} // namespace
