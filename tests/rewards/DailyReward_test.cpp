// The daily ladder through the game: the button at home, the panel, the claim, on a calendar the
// tests move as days pass.
#include <gtest/gtest.h>

#include "RewardsFixture.h"
#include "core/EventManager.h"
#include "game/screens/MessageCard.h"
#include "progress/KavenTool.h"
#include "publisher/PublisherServices.h"
#include "core/Reminders.h"

using namespace std::chrono_literals;

namespace {

// Looks through the controls the screen stack offers right now for an exact name. Unlike Press it
// triggers nothing, so a test can ask whether a button is there without changing state.
bool HasControl(const Game& game, std::string_view name) {
    for (const ScreenControl& c : game.screenStack.Controls())
        if (c.name == name) return true;
    return false;
}

} // namespace

TEST(ClaimTime, KeepsTicksFromYearOneWithTheLocalBitAndReadsThemBack) {
    // 2026-12-24 10:00 UTC, as the store keeps it.
    const DateTime christmasEve(Ticks(std::int64_t{1'798'106'400} * kTicksPerSecond));
    // The stored number is the ticks since year one with the top bit set, read as signed:
    // 621355968000000000 up to 1970 plus 17981064000000000 gives 639337032000000000, and taking
    // 2^63 from that gives this negative text.
    EXPECT_EQ(ClaimTimeText(christmasEve), "-8584035004854775808");
    EXPECT_EQ(ParseClaimTime("-8584035004854775808"), christmasEve);
    // Year one itself is the local bit alone; the top two bits are not part of the moment.
    EXPECT_EQ(ClaimTimeText(DateTime(Ticks(-kTicksTo1970))), "-9223372036854775808");
    // Bit 62 is set on top of the ticks of 1970. Parsing has to mask it off, which leaves 1970
    // itself, tick 0 of DateTime.
    const std::int64_t withBit62 = (std::int64_t{1} << 62) + kTicksTo1970;
    EXPECT_EQ(ParseClaimTime(std::to_string(withBit62)), DateTime(Ticks(0)));
    // The whole text must be one integer: empty text, letters, a trailing character, a fraction
    // and a leading space each give no time at all instead of a partly read one.
    for (const char* bad : {"", "abc", "12x", "1.5", " 12"}) EXPECT_FALSE(ParseClaimTime(bad)) << bad;
}

// Follows one claim from start to countdown. The steps build on each other: the claim is made from
// the opened panel, and the countdown is read only after the claim has stored its time.
TEST_F(RewardsTest, AFreshInstallClaimsDayOneAndTheButtonCountsDownFromADay) {
    EXPECT_EQ(Eggs().eggNumber.text, "9");
    EXPECT_TRUE(Button().btn.interactable);
    EXPECT_TRUE(Button().shiny.active);
    EXPECT_FALSE(Button().timer.active);
    EXPECT_TRUE(Button().Pulse) << "the menu shows the button pressable";
    EXPECT_TRUE(Eggs().twitch);

    ASSERT_TRUE(Press("home.daily"));
    EXPECT_EQ(Current(), "daily");
    EXPECT_FALSE(Daily().IsDouble) << "the first opening has the double off";
    EXPECT_TRUE(HasControl(*game, "daily.double"));
    EXPECT_FALSE(Daily().Toggle.isOn);
    // The OR inside EXPECT_FALSE demands that both objects are off.
    EXPECT_FALSE(Daily().ObjSign.active || Daily().ObjAD.active);
    EXPECT_EQ(game->prefs.Get(kCanShowToggleSign), 1);
    EXPECT_EQ(Daily().DaysTaken(), 0);

    ASSERT_TRUE(Press("daily.claim"));
    EXPECT_EQ(Eggs().eggs, 12);
    EXPECT_EQ(Eggs().eggNumber.text, "12");
    EXPECT_EQ(game->prefs.Get(kEggs), 12);
    EXPECT_EQ(game->prefs.Get(kRewardNum), 1);
    // An exact match works because no frame is run between the claim and this line, so the clock
    // still shows the moment of the claim.
    EXPECT_EQ(game->prefs.Get(kLastclaimtime), ClaimTimeText(GameClock::TimeNow()));
    EXPECT_EQ(Current(), "message");
    EXPECT_EQ(dynamic_cast<const MessageCard&>(*game->screenStack.Current()).Message(), "You got 3 pet eggs!");
    EXPECT_FALSE(Daily().panel.active);
    // A reminder a day later.
    bool reminded = false;
    // Title and due time must match on the same reminder; other pending reminders may be in the
    // book without disturbing the result.
    for (const Reminder& r : game->Publisher().notifications.Book().Pending())
        reminded = reminded || (r.title == DailyRewardReminder::title &&
                                r.due == GameClock::TimeNow() + std::chrono::duration_cast<Ticks>(24h));
    EXPECT_TRUE(reminded);

    // During the first second a whole day is left, whose hours part is 0.
    Button().Refresh();
    EXPECT_EQ(Button().timer.text, "00:00:00");
    EXPECT_FALSE(Button().btn.interactable);
    EXPECT_FALSE(Button().shiny.active);
    ASSERT_TRUE(Press("message.ok"));
    // 1.2 s takes the countdown past one whole second, from 86400 to 86399 left, with room before
    // the next change of text.
    Seconds(1.2f);
    EXPECT_EQ(Button().timer.text, "23:59:59");
    // One second moves the bar by only about 0.0000116, so this tolerance spans several seconds;
    // the timer text above is the exact check.
    EXPECT_NEAR(Button().timeSlider.fillAmount, 86399.0f / 86400.0f, 1e-4f);
    EXPECT_FALSE(Eggs().twitch);
    EXPECT_FALSE(Press("home.daily"));
    Seconds(2);
    // 3.2 s have passed since the claim, three of them whole, so 86397 s are left.
    EXPECT_EQ(Button().timer.text, "23:59:57");
}

TEST_F(RewardsTest, ClaimedAtTenTheNextClaimComesAfterTenTheNextDay) {
    // Now is 09:59 the day after a claim at 10:00.
    ClaimedBefore(23h + 59min, 1);
    EXPECT_FALSE(Daily().CheckAvailableReward());
    EXPECT_EQ(Daily().GetRemainingTimeNormal(), 60);
    Button().Refresh();
    EXPECT_TRUE(Button().timer.active);
    EXPECT_EQ(Button().timer.text, "00:01:00");
    EXPECT_FALSE(Press("home.daily"));

    // 61 s rather than 60 puts the clock one second past the full day, so the check does not sit
    // on the boundary itself.
    game->scene.Find<GameClock>()->Advance(std::chrono::duration_cast<Ticks>(61s));
    EXPECT_TRUE(Daily().CheckAvailableReward()) << "10:00:01";
    // The button picks up the new state as frames run; here nothing calls Refresh for it.
    Frames(2);
    EXPECT_TRUE(Button().btn.interactable);
    EXPECT_TRUE(Button().shiny.active);
    EXPECT_FALSE(Button().timer.active);
    EXPECT_EQ(Claim(), 3) << "day 2";
    EXPECT_EQ(game->prefs.Get(kRewardNum), 2);
}

TEST_F(RewardsTest, AStreakBrokenForMoreThanTwoDaysStartsAgainAtDayOne) {
    struct Case {
        std::chrono::seconds since;
        int rewardNum;
        bool available;
        int pays;  // when available
        int after;
    };
    // The rows stand on both sides of the two limits: 23 h and 25 h around the day's wait, 47 h
    // and 49 h around the two days after which the count restarts.
    const Case cases[] = {
        {23h, 5, false, 0, 5},
        {25h, 5, true, 7, 6},   // day 6
        {47h, 5, true, 7, 6},
        {49h, 5, true, 3, 1},   // after day 5, the streak is broken
        {49h, 7, true, 3, 1},   // after a whole week as well
        {25h, 6, true, 10, 7},  // day 7
    };
    for (const Case& c : cases) {
        ClaimedBefore(c.since, c.rewardNum);
        Frames(40);
        // An ASSERT, because claiming in this row makes sense only if the button is in the
        // expected state. Claim gives the eggs this claim added, so eggs from earlier rows do not
        // matter.
        ASSERT_EQ(Button().btn.interactable, c.available) << c.since.count() << " s after day " << c.rewardNum;
        if (c.available) {
            EXPECT_EQ(Claim(), c.pays) << c.since.count() << " s after day " << c.rewardNum;
        }
        EXPECT_EQ(game->prefs.Get(kRewardNum), c.after) << c.since.count() << " s after day " << c.rewardNum;
    }
}

TEST_F(RewardsTest, AfterDaySevenThePageShowsTheWholeWeekUntilTheNextClaimThenANewWeek) {
    ClaimedBefore(25h, 6);
    EXPECT_EQ(Claim(), 10);
    EXPECT_EQ(game->prefs.Get(kRewardNum), 7);
    // Refreshing on the same day must not reset the count: 7 stays 7 until the next claim is due,
    // and the opening below then turns it to 0.
    Daily().RefreshPage();
    EXPECT_EQ(Daily().DaysTaken(), 7);
    EXPECT_EQ(game->prefs.Get(kRewardNum), 7);

    Clock(24h);
    ASSERT_TRUE(Press("home.daily"));
    EXPECT_EQ(Daily().DaysTaken(), 0) << "a new week";
    EXPECT_EQ(game->prefs.Get(kRewardNum), 0);
    // After the first opening the double starts switched on. This press turns it off, so the claim
    // pays the plain 3 at once instead of waiting for a video.
    ASSERT_TRUE(Press("daily.double"));
    ASSERT_TRUE(Press("daily.claim"));
    EXPECT_EQ(Eggs().eggs, 9 + 10 + 3);
    EXPECT_EQ(game->prefs.Get(kRewardNum), 1);
}

// With the clock 72 h back, the time since the claim is negative, and a plain subtraction would
// leave 96 h to wait. The remaining time has to stay within one day and the bar within 1.
TEST_F(RewardsTest, AClockSetBackBeforeTheLastClaimNeverPaysTwiceNorWaitsMoreThanADay) {
    EXPECT_EQ(Claim(), 3);
    Clock(-72h);
    EXPECT_FALSE(Press("home.daily"));
    EXPECT_LE(Daily().GetRemainingTimeNormal(), DailyReward::kDaySeconds);
    // The 5 s of slack allow for game time that passes while frames run.
    EXPECT_GT(Daily().GetRemainingTimeNormal(), DailyReward::kDaySeconds - 5);
    EXPECT_LE(Button().timeSlider.fillAmount, 1.0f);
    EXPECT_EQ(Eggs().eggs, 12);
    // The claim counts from the moment the clock went back: a day later, and not before.
    Clock(23h);
    EXPECT_FALSE(Press("home.daily"));
    // Together with the 23 h before, this completes the day counted from the set-back clock, and
    // the streak goes on to day 2.
    Clock(1h);
    EXPECT_EQ(Claim(), 3);
    EXPECT_EQ(game->prefs.Get(kRewardNum), 2);
    EXPECT_EQ(Eggs().eggs, 15);
}

TEST_F(RewardsTest, AClaimSurvivesQuittingTheGame) {
    EXPECT_EQ(Claim(), 3);
    const std::string stored = game->prefs.Get(kLastclaimtime);
    // Starts the game anew at a later time; eggs, claim time and count must come back from the
    // stored prefs.
    Start(kStart + std::chrono::duration_cast<Ticks>(2h + 30min));
    EXPECT_EQ(Eggs().eggs, 12);
    EXPECT_EQ(Eggs().eggNumber.text, "12");
    EXPECT_EQ(game->prefs.Get(kLastclaimtime), stored);
    EXPECT_FALSE(Button().btn.interactable);
    EXPECT_TRUE(Button().timer.active);
    // 21 h 30 min are left at the start. Only the hours are compared, so the seconds that starting
    // takes do not matter.
    EXPECT_EQ(Button().timer.text.substr(0, 3), "21:");
    EXPECT_FALSE(Button().Pulse) << "the menu showed the button waiting";
    EXPECT_FALSE(Press("home.daily"));

    Start(kStart + std::chrono::duration_cast<Ticks>(25h));
    EXPECT_TRUE(Button().Pulse);
    EXPECT_EQ(Claim(), 3);
    EXPECT_EQ(game->prefs.Get(kRewardNum), 2);
}

// Text that cannot be parsed is replaced by the present time, so it neither opens a claim at once
// nor blocks the button for good: the usual day's wait begins.
TEST_F(RewardsTest, ABadStoredClaimTimeIsTakenAsNow) {
    game->prefs.Set(kLastclaimtime, "yesterday");
    Frames(2);
    EXPECT_FALSE(Daily().CheckAvailableReward());
    const std::optional<DateTime> taken = ParseClaimTime(game->prefs.Get(kLastclaimtime));
    ASSERT_TRUE(taken);
    EXPECT_LE(GameClock::TimeNow() - *taken, std::chrono::duration_cast<Ticks>(1s));
}

TEST_F(RewardsTest, ADoubledClaimGoesThroughAVideoAndPaysDoubleOnlyWhenItEnds) {
    // This claim uses up the first opening, the one with the double off, so that the next opening
    // shows it on.
    EXPECT_EQ(Claim(), 3);
    ClaimedBefore(25h, 2);
    ASSERT_TRUE(Press("home.daily"));
    EXPECT_TRUE(Daily().IsDouble) << "every later opening has the double on";
    EXPECT_TRUE(Daily().Toggle.isOn);
    EXPECT_TRUE(Daily().ObjSign.active && Daily().ObjAD.active);
    ASSERT_TRUE(Press("daily.claim"));
    EXPECT_TRUE(Ads().IsOpen(AdPlaceholders::Kind::RewardVideo));
    EXPECT_EQ(Eggs().eggs, 12) << "nothing before the video ends";
    EXPECT_EQ(game->prefs.Get(kRewardNum), 2);
    Ads().Close(AdPlaceholders::Kind::RewardVideo);
    // Day 3 pays 5, doubled to 10, on top of the 12 eggs held. The count still moves by one day
    // only.
    EXPECT_EQ(Eggs().eggs, 22) << "day 3 doubled";
    EXPECT_EQ(game->prefs.Get(kRewardNum), 3);
    EXPECT_FALSE(Daily().panel.active);
    EXPECT_EQ(game->screens.dialogMessage.text, "You got 10 pet eggs!");
    // Closing again finds no reward waiting, so the eggs stay at 22.
    Ads().Close(AdPlaceholders::Kind::RewardVideo);
    EXPECT_EQ(Eggs().eggs, 22) << "a video pays once";
}

TEST_F(RewardsTest, TheFreeGiftPaysForAVideoThenWaitsOutItsCoolDown) {
    ASSERT_TRUE(Press("home.gift"));
    ASSERT_TRUE(Ads().IsOpen(AdPlaceholders::Kind::RewardVideo));
    EXPECT_EQ(Eggs().eggs, 9);
    Ads().Close(AdPlaceholders::Kind::RewardVideo);
    EXPECT_EQ(Eggs().eggs, 29);
    EXPECT_FALSE(Gift().btn.interactable);
    EXPECT_TRUE(Gift().TxtTimer.active);
    EXPECT_FALSE(Press("home.gift"));
    // The cool-down's seconds as the button shows them, until it can be pressed again.
    std::vector<std::string> shown;
    // The 40 s limit ends the loop even if the button never comes back; the cool-down itself takes
    // about 30 s.
    for (int i = 0; i < 40 * game->options.framesPerSecond && !Gift().btn.interactable; ++i) {
        Frames(1);
        // Keeps a text only when it differs from the last one kept, so the many frames within a
        // second give one entry, and a skipped or repeated second would show up in the comparison.
        if (Gift().TxtTimer.text != (shown.empty() ? "" : shown.back())) shown.push_back(Gift().TxtTimer.text);
        if (!Gift().btn.interactable) {
            EXPECT_TRUE(Gift().TxtTimer.active);
        }
    }
    std::vector<std::string> expected;
    // Thirty texts, 00:29 down to 00:00, with a zero put before single digits.
    for (int s = 29; s >= 0; --s) expected.push_back(s >= 10 ? "00:" + std::to_string(s) : "00:0" + std::to_string(s));
    EXPECT_EQ(shown, expected);
    EXPECT_TRUE(Gift().btn.interactable);
    EXPECT_FALSE(Gift().TxtTimer.active);
    EXPECT_TRUE(Press("home.gift"));
}

TEST_F(RewardsTest, TheFreeGiftWaitsOutItsCoolDownAsTheSecondsAreAnnounced) {
    // The cool-down as the advertising layer runs it: begun, then announced once a second.
    KavenTool::ADTime = 30;
    GlobalObject<EventManager>::Instance().DispatchClientEvent(ClientEventType::ShowTimer);
    EXPECT_FALSE(Gift().btn.interactable);
    EXPECT_TRUE(Gift().TxtTimer.active);
    for (int left = 29; left >= 0; --left) {
        // The shared number and the announced text move together, so whichever the button reads,
        // both tell the same second.
        KavenTool::ADTime = left;
        char text[8];
        std::snprintf(text, sizeof text, "00:%02d", left);
        GlobalObject<EventManager>::Instance().DispatchClientEvent(ClientEventType::SetTimer, {std::string(text)});
        EXPECT_EQ(Gift().TxtTimer.text, text);
        // Only the announcement of 0 frees the button and hides the timer; at 1 it still waits.
        EXPECT_EQ(Gift().btn.interactable, left == 0) << text;
        EXPECT_EQ(Gift().TxtTimer.active, left > 0) << text;
    }
    // Shown again by the menu while a cool-down runs, it waits.
    KavenTool::ADTime = 12;
    // The loop left the button free and no event has come since, so the waiting state must be
    // taken from the 12 s in ADTime.
    Gift().OnButtonShown();
    EXPECT_FALSE(Gift().btn.interactable);
    EXPECT_TRUE(Gift().TxtTimer.active);
}
