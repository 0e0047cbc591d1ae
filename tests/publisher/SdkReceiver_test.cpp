/*
 * Feeds texts to the receiver that takes the phone's answers and checks where each one ends up. A
 * message is parsed first, then its type number selects one callback on the SDK interface; text
 * that cannot be parsed and types without a meaning end as one log line. The fixture's callbacks
 * write into one list, and `Receive` returns that list with the number of new log lines, so a test
 * can tell delivery from refusal. Fixed tables cover known forms, random edits cover the rest, and
 * the last test calls the parser directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PublisherFixture.h"
#include "engine/Random.h"
#include "publisher/PublisherSdkCallback.h"
#include "publisher/PublisherSdkInterface.h"
#include "publisher/SdkMessage.h"

namespace {

// A Game whose SDK callbacks all write down what reached them.
struct ReceiverTest : testing::Test {
    // Must come before `receiver`, because the receiver is taken from the current game and this
    // member creates it.
    LoggedGame logged;
    PublisherSdkCallback& receiver = *PublisherSdkCallback::InitCallback();
    std::vector<std::string> got;

    // Called by the tests and not by the fixture's set-up, since one test needs the callbacks
    // unset. The handlers keep `this`, so they may run only while the fixture lives.
    void SetAll() {
        PublisherSdkInterface& sdk = PublisherSdkInterface::Instance();
        sdk.OnInitSDKSuccessful = [this] { got.push_back("init ok"); };
        sdk.OnInitSDKFail = [this] { got.push_back("init failed"); };
        sdk.OnLoginSuccess = [this] { got.push_back("login ok"); };
        sdk.OnLoginFail = [this] { got.push_back("login failed"); };
        sdk.OnRewardVideo = [this](const std::string& code) { got.push_back("video " + code); };
        sdk.OnResourceResult = [this](const std::string& msg) { got.push_back("resource " + msg); };
        sdk.OnLoginOut = [this] { got.push_back("logged out"); };
        sdk.OnSwitchAccount = [this] { got.push_back("switched"); };
        // The only callback that is also given the type number; the archive answer 12 arrives as
        // "archive 12 eggs=5".
        sdk.OnGetGameArchive = [this](int n, const std::string& msg) {
            got.push_back("archive " + std::to_string(n) + " " + msg);
        };
    }
    // Hands `data` over and gives what reached the callbacks and how many log lines it wrote.
    std::pair<std::vector<std::string>, int> Receive(std::string_view data) {
        got.clear();
        // The log is not cleared between messages, so the new lines are found as a difference.
        const std::size_t before = logged.lines.size();
        receiver.recieveMessageFromAndroid(data);
        return {got, static_cast<int>(logged.lines.size() - before)};
    }
};

TEST_F(ReceiverTest, EachAnswerReachesItsCallback) {
    SetAll();
    struct Case {
        const char* data;
        std::vector<std::string> got;
    };
    // The type may be a number or a text of digits, where "0007" reads as 7. Key order, blanks
    // around the object and unknown extra keys make no difference, and escapes in the text are
    // decoded.
    const Case cases[] = {
        {R"({"type":0,"msg":""})", {"init ok"}},
        {R"({"type":1,"msg":""})", {"init failed"}},
        {R"({"type":2,"msg":""})", {"login ok"}},
        {R"({"type":3,"msg":""})", {"login failed"}},
        {R"({"type":"7","msg":"1"})", {"video 1"}},
        {R"({"msg":"0","type":7})", {"video 0"}},
        {R"({"type":"0007","msg":"1"})", {"video 1"}},
        {R"({"type":8,"msg":"done"})", {"resource done"}},
        {R"({"type":9,"msg":""})", {"logged out"}},
        {R"({"type":10,"msg":""})", {"switched"}},
        {R"({"type":12,"msg":"eggs=5"})", {"archive 12 eggs=5"}},
        {R"({"type":7,"msg":"1","extra":[1,2,{"a":null}]})", {"video 1"}},
        {R"(  {"type":7,"msg":"\u4e2d\u6587 ✓"}  )", {"video 中文 ✓"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        EXPECT_EQ(Receive(c.data).first, c.got);
    }
    // Set by the answer of type 2. The later login failure, log-out and account switch do not
    // clear it, so it is still true at the end of the table.
    EXPECT_TRUE(receiver.IsLogin);
    EXPECT_EQ(logged.LinesWith("msg::::::::::存档eggs=5"), 1);
}

TEST_F(ReceiverTest, UnsetCallbacksAreSkipped) {
    for (const int type : {0, 1, 2, 3, 7, 8, 9, 10, 12}) {
        SCOPED_TRACE(type);
        // Calling an empty `std::function` throws, so the receiver has to test each callback
        // before using it. Nothing could write to the list here; what counts is that the call
        // returns.
        const auto [calls, lines] = Receive(R"({"type":)" + std::to_string(type) + R"(,"msg":"1"})");
        EXPECT_TRUE(calls.empty());
    }
}

TEST_F(ReceiverTest, BadInputIsDroppedWithOneLogLine) {
    SetAll();
    const std::string huge(10 * 1024 * 1024, 'x');
    // A parser that calls itself for every level could exhaust the stack on 20000 brackets, so the
    // depth has to be limited before such text is walked.
    const std::string deep = std::string(20000, '[') + std::string(20000, ']');
    // Twenty nested objects around a 1: small and well formed, yet expected to be refused for
    // depth, so the limit lies below 20.
    const std::string deepObject = [] {
        std::string s;
        for (int i = 0; i < 20; ++i) s += R"({"a":)";
        s += "1";
        for (int i = 0; i < 20; ++i) s += "}";
        return s;
    }();
    struct Case {
        const char* name;
        std::string data;
        const char* why;
    };
    // The reasons show the order of the checks. Deep arrays are refused for their depth before
    // their not being an object matters, and 1e999 already fails as JSON. A type must be a whole
    // number that fits an int: 2147483648 is one too many, and 7.0 is refused for its form.
    const Case cases[] = {
        {"empty", "", "not JSON"},
        {"not JSON", "type=7&msg=1", "not JSON"},
        {"cut short", R"({"type":7,"msg":"1")", "not JSON"},
        {"two values", R"({"type":7,"msg":"1"}{})", "not JSON"},
        {"an array", R"([{"type":7,"msg":"1"}])", "not a JSON object"},
        {"a text", R"("7")", "not a JSON object"},
        {"a number", "7", "not a JSON object"},
        {"no type", R"({"msg":"1"})", "no \"type\""},
        {"no msg", R"({"type":7})", "no \"msg\""},
        {"type of letters", R"({"type":"seven","msg":"1"})", "\"type\" is not"},
        {"type signed text", R"({"type":"+7","msg":"1"})", "\"type\" is not"},
        {"type spaced text", R"({"type":" 7","msg":"1"})", "\"type\" is not"},
        {"type empty text", R"({"type":"","msg":"1"})", "\"type\" is not"},
        {"type fraction", R"({"type":7.5,"msg":"1"})", "\"type\" is not"},
        {"type written as a float", R"({"type":7.0,"msg":"1"})", "\"type\" is not"},
        {"type null", R"({"type":null,"msg":"1"})", "\"type\" is not"},
        {"type true", R"({"type":true,"msg":"1"})", "\"type\" is not"},
        {"type huge", R"({"type":99999999999999999999999,"msg":"1"})", "\"type\" is not"},
        {"type past int", R"({"type":2147483648,"msg":"1"})", "\"type\" is not"},
        {"type huge text", R"({"type":"99999999999999999999","msg":"1"})", "\"type\" is not"},
        {"type beyond double", R"({"type":1e999,"msg":"1"})", "not JSON"},
        {"msg a number", R"({"type":7,"msg":1})", "\"msg\" is not a text"},
        {"msg an object", R"({"type":7,"msg":{"code":"1"}})", "\"msg\" is not a text"},
        {"10 MB", R"({"type":7,"msg":")" + huge + R"("})", "longer than"},
        {"deep arrays", deep, "nested deeper"},
        {"deep objects", deepObject, "nested deeper"},
        {"invalid UTF-8 in msg", "{\"type\":7,\"msg\":\"\xff\xfe\"}", "not JSON"},
        {"cut UTF-8 sequence", "{\"type\":7,\"msg\":\"\xe4\xb8\"}", "not JSON"},
        {"overlong UTF-8", "{\"type\":7,\"msg\":\"\xc0\xaf\"}", "not JSON"},
        {"lone surrogate escape", R"({"type":7,"msg":"\ud800"})", "not JSON"},
        {"a zero byte", std::string("{\"type\":7,\"msg\":\"1\0\"}", 20), "not JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [calls, lines] = Receive(c.data);
        EXPECT_TRUE(calls.empty());
        // An ASSERT, because the next check reads the last line and needs it to exist and to
        // belong to this message.
        ASSERT_EQ(lines, 1);
        EXPECT_NE(logged.lines.back().find("message dropped: " + std::string(c.why)), std::string::npos)
            << logged.lines.back();
    }
}

TEST_F(ReceiverTest, TypesWithoutMeaningAreIgnoredWithOneLogLine) {
    SetAll();
    // All four parse correctly, so the line must say "ignored" and not "dropped": -7 is a valid
    // number, and 4 and 11 are gaps between the types that have a callback.
    for (const char* data : {R"({"type":4,"msg":"1"})", R"({"type":-7,"msg":"1"})", R"({"type":11,"msg":""})",
                             R"({"type":2147483647,"msg":"1"})"}) {
        SCOPED_TRACE(data);
        const auto [calls, lines] = Receive(data);
        EXPECT_TRUE(calls.empty());
        EXPECT_EQ(lines, 1);
        EXPECT_NE(logged.lines.back().find("ignored"), std::string::npos);
    }
}

// Valid answers with their bytes flipped, cut, repeated and moved: every result is either delivered
// to exactly one callback or dropped with exactly one line, and nothing crashes.
TEST_F(ReceiverTest, MutatedAnswersAreDeliveredOrDroppedNeverBoth) {
    SetAll();
    const std::vector<std::string> seeds = {
        R"({"type":7,"msg":"1"})", R"({"type":"12","msg":"v2_eggs=5"})", R"({"msg":"中文","type":8})",
        R"({"type":2,"msg":"","more":[true,false,null,{"x":-1.5e3}]})",
    };
    // The fixed seed repeats the same 20000 texts on every run, so a failure can be reproduced.
    engine::Random random(20261224);
    int delivered = 0, dropped = 0;
    for (int i = 0; i < 20000; ++i) {
        std::string data = seeds[random.Range(0, static_cast<int>(seeds.size()))];
        const int edits = random.Range(1, 5);
        // One to four edits, as the upper bound of `Range` is not included. The loop stops once
        // the text is empty, since there is no position left to pick.
        for (int e = 0; e < edits && !data.empty(); ++e) {
            const auto at = static_cast<std::size_t>(random.Range(0, static_cast<int>(data.size())));
            switch (random.Range(0, 5)) {
                case 0: data[at] = static_cast<char>(random.Next() & 0xff); break;
                case 1: data.erase(at, 1); break;
                case 2: data.insert(at, 1, data[at]); break;
                // Inserts a copy of one to seven bytes in front of themselves; near the end
                // `substr` simply takes fewer.
                case 3: data.insert(at, data.substr(at, static_cast<std::size_t>(random.Range(1, 8)))); break;
                case 4: data.resize(at); break;
            }
        }
        const auto [calls, lines] = Receive(data);
        SCOPED_TRACE(data);
        ASSERT_LE(calls.size(), 1u);
        if (calls.empty()) {
            // Ignored types count as dropped here too. For delivered messages the lines are not
            // checked, because an archive answer writes one of its own.
            ASSERT_EQ(lines, 1);
            ++dropped;
        } else {
            ++delivered;
        }
    }
    // Both ways are exercised.
    EXPECT_GT(delivered, 100);
    EXPECT_GT(dropped, 10000);
}

TEST(SdkMessage, ReadsTheTypeAndTheTextWhateverTheirOrderAndSpacing) {
    std::string error;
    const auto m = ParseSdkMessage("{ \"msg\" : \"a\\\"b\" ,\n \"type\" : \"12\" }", error);
    ASSERT_TRUE(m) << error;
    EXPECT_EQ(m->type, 12);
    EXPECT_EQ(m->msg, "a\"b");
    // Brackets inside a text do not count as nesting.
    const std::string brackets = R"({"type":8,"msg":")" + std::string(1000, '[') + R"("})";
    // A thousand brackets pass here although twenty real levels are refused, so the depth count
    // has to know when it is inside a quoted text.
    const auto inText = ParseSdkMessage(brackets, error);
    ASSERT_TRUE(inText) << error;
    EXPECT_EQ(inText->msg.size(), 1000u);
}

} // namespace
