/*
 * Checks the reminder schedule, first through whole games and then through the schedule book
 * alone. A Session builds a Game on a temporary folder, moves the shared game clock to a chosen
 * start and steps frames; closing one Session and opening another on the same folder plays a quit
 * and a relaunch. The schedule is read from the running game or, through a second book opened on
 * the same file, from disk. The results are then split by number, where 1 is the reminder left by
 * quitting, and by channel, which holds the boot's and the daily reward's reminders.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TempDir.h"
#include "core/GameClock.h"
#include "core/Reminders.h"
#include "game/Game.h"
#include "publisher/DesktopNotifier.h"
#include "publisher/PublisherServices.h"
#include "publisher/ReminderBook.h"

namespace {

namespace fs = std::filesystem;
using std::chrono::hours;

// That is 490560 hours, or 56 years of 365 days, past the clock's epoch. The tests use only
// offsets from it, so the real date of the run has no effect on them.
const DateTime kStart = DateTime(hours(24 * 365 * 56));  // a fixed calendar for every game here

// A game on `dir`, its calendar at `start`, its log lines (warnings and all) collected.
struct Session {
    explicit Session(const fs::path& dir, DateTime start = kStart, bool verbose = false)
        : game(GameOptions{.seed = 5, .dataDir = dir, .verbose = verbose}) {
        // The sink can only be set once the Game exists, so lines logged while it is being built
        // do not reach `log`. It keeps `this`, so a Session must stay at the address where it was
        // made.
        game.logger.SetSink([this](std::string_view line) { log.emplace_back(line); });
        // This has to come before the first frame, because the checks count the boot's seven days
        // from this date.
        GameClock::instance->startDate = start;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) game.Frame();
    }
    [[nodiscard]] const Notifications& Reminders() const { return game.Publisher().notifications; }
    [[nodiscard]] int LinesWith(std::string_view part) const {
        return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; }));
    }

    // `log` is declared before `game` and so is destroyed after it: lines written while the game
    // shuts down still go into a live vector.
    std::vector<std::string> log;
    Game game;
};

// What the schedule file of `dir` holds, read as the next launch would.
std::vector<Reminder> OnDisk(const fs::path& dir) { return ReminderBook(dir / ReminderBook::kFileName).Pending(); }

std::vector<Reminder> Numbered(const std::vector<Reminder>& all, int id) {
    std::vector<Reminder> out;
    std::copy_if(all.begin(), all.end(), std::back_inserter(out), [id](const Reminder& r) { return r.id == id; });
    return out;
}

// The quit's reminder has an empty channel, so this filter leaves it out whether or not the folder
// has seen a quit.
std::vector<Reminder> OnChannel(const std::vector<Reminder>& all) {
    std::vector<Reminder> out;
    std::copy_if(all.begin(), all.end(), std::back_inserter(out), [](const Reminder& r) { return !r.channel.empty(); });
    return out;
}

// The reminders must come soonest first, since the index gives the expected day. A failed size
// check returns from this helper only, and the calling test goes on.
void ExpectWeekOfBootReminders(const std::vector<Reminder>& channel, DateTime boot) {
    ASSERT_EQ(channel.size(), 7u);
    for (std::size_t i = 0; i < channel.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(channel[i].channel, "channel_id");
        EXPECT_EQ(channel[i].title, "You friends are waiting in Duels!");
        EXPECT_EQ(channel[i].text, "Don't miss out our new Snake Masks!");
        // Entry 0 should be 1440 minutes ahead and entry 6 should be 10080. The minute of
        // tolerance takes up the frame time between the start date and the moment of scheduling,
        // and the cast's rounding down.
        const auto ahead = std::chrono::duration_cast<std::chrono::minutes>(channel[i].due - boot);
        EXPECT_NEAR(ahead.count(), 24 * 60 * static_cast<long>(i + 1), 1);
    }
}

// ---- Boot, quit and the daily reward --------------------------------------------------------------

TEST(RemindersTest, EachBootReplacesTheChannelsRemindersWithAFreshWeekAndKeepsTheQuitReminder) {
    TempDir dir;
    {
        // The end of this scope destroys the Game, which is the quit that adds reminder 1 to the
        // file.
        Session first(dir.path);
        first.Frames(2);
        ExpectWeekOfBootReminders(OnChannel(first.Reminders().Book().Pending()), kStart);
        ASSERT_EQ(first.game.Publisher().notifications.Book().Channels().size(), 1u);
        const NotificationChannel& channel = first.Reminders().Book().Channels()[0];
        EXPECT_EQ(channel.id, "channel_id");
        EXPECT_EQ(channel.name, "Default Channel");
        EXPECT_EQ(channel.description, "Generic notifications");
        EXPECT_EQ(channel.importance, 4);
        // Written at the end of the boot's frame, not only when the game quits.
        ExpectWeekOfBootReminders(OnChannel(OnDisk(dir.path)), kStart);
    }
    // Three hours on, none of the first boot's reminders is due and neither is the quit's, due 23
    // hours after it. Without the cancelling, the channel would therefore hold 14 reminders
    // instead of 7.
    const DateTime later = kStart + hours(3);
    Session second(dir.path, later);
    second.Frames(2);
    const std::vector<Reminder> pending = second.Reminders().Book().Pending();
    ExpectWeekOfBootReminders(OnChannel(pending), later);
    EXPECT_EQ(Numbered(pending, 1).size(), 1u) << "the boot cancels the channel's reminders, not the quit's";
}

TEST(RemindersTest, QuittingTwiceLeavesOneComeBackReminderADayLessAnHourAfterTheLastQuit) {
    TempDir dir;
    const DateTime secondStart = kStart + hours(2);
    DateTime lastQuit;
    {
        Session first(dir.path);
        first.Frames(3);
    }
    {
        Session second(dir.path, secondStart);
        second.Frames(3);
        // Read after the last frame, so the clock does not advance between this value and the quit
        // at the end of the scope.
        lastQuit = GameClock::TimeNow();
    }
    const std::vector<Reminder> quit = Numbered(OnDisk(dir.path), 1);
    // The first quit's reminder was still pending when the second game started two hours later, so
    // a count of one shows that the second quit replaced it.
    ASSERT_EQ(quit.size(), 1u);
    EXPECT_EQ(quit[0].title, "Quillorn");
    EXPECT_EQ(quit[0].text, "Hi there, come back and beat your record");
    EXPECT_TRUE(quit[0].channel.empty());
    // 82800 seconds are 23 hours.
    EXPECT_EQ(quit[0].due, lastQuit + std::chrono::seconds(82800));
}

TEST(RemindersTest, TheDailyRewardsReminderComesBesideTheBootOnesAndTheNextBootCancelsIt) {
    TempDir dir;
    const DateTime claimedAt = kStart + hours(5);
    {
        Session s(dir.path);
        s.Frames(2);
        ScheduleDailyRewardReminder(s.game.services.notifications, claimedAt);
        // The reminder is read from disk below, and the schedule is written at the end of a frame,
        // so one more frame has to run first.
        s.Frames(1);
        const std::vector<Reminder> channel = OnChannel(OnDisk(dir.path));
        ASSERT_EQ(channel.size(), 8u);
        // Due 29 hours after the start, the daily reminder sorts between the boot's first at 24
        // and second at 48. It is looked up by title because its place in the list is not at the
        // end.
        const auto daily = std::find_if(channel.begin(), channel.end(), [](const Reminder& r) { return r.title == "Don't miss out yoir daily rewards"; });
        ASSERT_NE(daily, channel.end());
        EXPECT_EQ(daily->text, "Get a new mask now 🐍 !!!");
        EXPECT_EQ(daily->due, claimedAt + hours(24));
        std::vector<Reminder> boot;
        // Leaves out exactly the found element by comparing addresses, which works because
        // `copy_if` passes references to the elements of `channel` itself.
        std::copy_if(channel.begin(), channel.end(), std::back_inserter(boot), [&](const Reminder& r) { return &r != &*daily; });
        ExpectWeekOfBootReminders(boot, kStart);
    }
    // At six hours the daily reminder, due at 29, would still be pending, so seven entries instead
    // of eight prove that the boot cancelled it.
    Session next(dir.path, kStart + hours(6));
    next.Frames(1);
    ExpectWeekOfBootReminders(OnChannel(next.Reminders().Book().Pending()), kStart + hours(6));
}

// ---- Falling due ------------------------------------------------------------------------------------

TEST(RemindersTest, AReminderFallingDueWhileTheGameRunsIsShownOnceAndLeavesTheSchedule) {
    TempDir dir;
    Session s(dir.path);
    s.Frames(2);
    EXPECT_EQ(s.Reminders().ShownCount(), 0u);
    // At 25 hours the boot's first reminder, due at 24, has passed and the second, due at 48, has
    // not, so exactly one is shown and six stay on disk.
    GameClock::instance->Advance(hours(25));  // a script's "clock +25"
    s.Frames(3);
    ASSERT_EQ(s.Reminders().ShownCount(), 1u);
    const Notifications::Shown& shown = s.Reminders().Recent().back();
    EXPECT_EQ(shown.reminder.title, "You friends are waiting in Duels!");
    EXPECT_FALSE(shown.onDesktop) << "a test never talks to the desktop";
    EXPECT_EQ(s.LinesWith("reminder: You friends are waiting in Duels! — Don't miss out our new Snake Masks!"), 1);
    EXPECT_EQ(OnChannel(OnDisk(dir.path)).size(), 6u);
    s.Frames(30);
    EXPECT_EQ(s.Reminders().ShownCount(), 1u);
    // Two more days: the next two fall due together, each shown once.
    GameClock::instance->Advance(hours(48));
    s.Frames(2);
    EXPECT_EQ(s.Reminders().ShownCount(), 3u);
    // The clock now stands at 73 hours: the reminders of 48 and 72 hours have gone, and those of
    // 96, 120, 144 and 168 remain.
    EXPECT_EQ(OnChannel(s.Reminders().Book().Pending()).size(), 4u);
}

TEST(RemindersTest, TheComeBackReminderThatFellDueWhileTheGameWasClosedIsDroppedNotShownLate) {
    TempDir dir;
    { Session first(dir.path); first.Frames(1); }
    // At 30 hours both the quit's reminder (about 23) and the old boot's first one (24) are past
    // due, yet a single dropped line is expected and nothing is shown.
    Session back(dir.path, kStart + hours(30), /*verbose=*/true);
    back.Frames(3);
    EXPECT_EQ(back.Reminders().ShownCount(), 0u);
    EXPECT_TRUE(Numbered(back.Reminders().Book().Pending(), 1).empty());
    EXPECT_EQ(back.LinesWith("fell due while the game was closed"), 1);
}

TEST(RemindersTest, WithoutASessionBusADueReminderIsOneLineInTheLog) {
    Notifications n({}, std::make_unique<DesktopNotifier>("Quillorn", ""));
    std::vector<std::string> lines;
    engine::Logger logger;
    logger.SetSink([&](std::string_view l) { lines.emplace_back(l); });
    engine::Logger::current = &logger;
    n.CreateNotificationChannel({.id = "c", .name = "C", .description = "", .importance = 4});
    // `Check` takes the time as an argument, so no Game or clock is needed. This first check comes
    // before the send, so the reminder falls due between two checks, as it would in a running
    // game.
    n.Check(kStart);
    n.SendNotification("c", "Title", "Text", kStart + hours(1));
    n.Check(kStart + hours(2));
    // The global pointer is cleared before the first ASSERT, which may return early and would
    // leave it pointing at a destroyed local logger.
    engine::Logger::current = nullptr;
    ASSERT_EQ(n.ShownCount(), 1u);
    EXPECT_FALSE(n.Recent()[0].onDesktop);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("reminder: Title — Text (not shown on the desktop: no session bus)"), std::string::npos) << lines[0];
}

TEST(RemindersTest, ABusThatCannotBeReachedIsSaidAndNothingIsShown) {
    const char* old = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // Copied at once, because a later `setenv` may invalidate the text that `getenv` returned. The
    // pointer itself still tells an unset variable from an empty one when the environment is put
    // back.
    const std::string saved = old != nullptr ? old : "";
    TempDir dir;
    const std::string address = "unix:path=" + (dir.path / "no-bus").string();
    setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
    DesktopNotifier notifier("Quillorn", DesktopNotifier::SessionBusAddress());
    std::string error;
    // An EXPECT and not an ASSERT, so that the environment is restored below even when this fails.
    EXPECT_FALSE(notifier.Show("Title", "Text", error));
    EXPECT_FALSE(error.empty());
    if (old != nullptr) {
        setenv("DBUS_SESSION_BUS_ADDRESS", saved.c_str(), 1);
    } else {
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
}

// ---- The schedule file ------------------------------------------------------------------------------

TEST(ReminderBookTest, ADamagedScheduleIsSetAsideWithOneLineAndTheGameStartsAFreshOne) {
    struct Case {
        const char* name;
        std::string content;
    };
    // A valid opening with its last comma in place and the object left open. The cases built on it
    // add only `reminders` and the closing brace, so the reminders are the sole reason for
    // refusing them.
    const std::string good = R"({"format":1,"channels":[{"id":"channel_id","name":"n","description":"d","importance":4}],)";
    const Case cases[] = {
        {"not JSON", "{\"format\":1,\"reminders\":[{\"ti"},
        {"not an object", "[1,2,3]"},
        {"another format", R"({"format":7,"channels":[],"reminders":[]})"},
        {"reminders not a list", good + R"("reminders":{}})"},
        {"a reminder without its time", good + R"("reminders":[{"channel":"channel_id","title":"t","text":"x"}]})"},
        {"a reminder with a number and a channel", good + R"("reminders":[{"id":1,"channel":"c","title":"t","text":"x","due":5}]})"},
        {"a reminder with a negative number", good + R"("reminders":[{"id":-3,"title":"t","text":"x","due":5}]})"},
        {"far too big", std::string(ReminderBook::kMaxFileBytes + 10, ' ')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so a `.damaged` file left by an earlier case cannot satisfy
        // the check below.
        TempDir dir;
        const fs::path file = dir.path / ReminderBook::kFileName;
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the game reads it.
        std::ofstream(file, std::ios::binary) << c.content;
        // The file is read as the game is built, before a test can take its log: the line goes to stderr.
        testing::internal::CaptureStderr();
        Session s(dir.path);
        const std::string said = testing::internal::GetCapturedStderr();
        s.Frames(1);
        // One line about the file (the boot's other diagnostic lines aside).
        std::size_t lines = 0;
        // Counts how often the path followed by a colon occurs, moving one character past each
        // hit.
        for (std::size_t at = said.find(file.string() + ": "); at != std::string::npos; at = said.find(file.string() + ": ", at + 1))
            ++lines;
        EXPECT_EQ(lines, 1u) << said;
        EXPECT_TRUE(fs::exists(dir.path / "reminders.json.damaged")) << "what was there is kept aside";
        // The boot's week is all there is, and it is written to a sound file.
        ExpectWeekOfBootReminders(OnChannel(OnDisk(dir.path)), kStart);
        // The total equals the channel's seven, so nothing from the damaged file was carried over,
        // not even an entry with a number. No quit reminder counts here because the session is
        // still open.
        EXPECT_EQ(OnDisk(dir.path).size(), 7u);
    }
}

TEST(ReminderBookTest, AScheduleSurvivesItsFileAndAWriteLeavesNoPartBehind) {
    TempDir dir;
    // Nothing in the test creates `sub`, so the write has to make the folder itself.
    const fs::path file = dir.path / "sub" / ReminderBook::kFileName;
    {
        ReminderBook book(file);
        book.RegisterChannel({.id = "c", .name = "C", .description = "D", .importance = 4});
        EXPECT_FALSE(book.Schedule("other", "t", "x", kStart)) << "an unknown channel takes nothing";
        EXPECT_TRUE(book.Schedule("c", "Later", "🐍 ünïcode", kStart + hours(2)));
        book.Send(1, "First", "x", kStart + hours(3));
        // The same number again replaces "First", so two reminders remain: "Second" at one hour
        // and "Later" at two, which is the order `Pending` must give.
        book.Send(1, "Second", "y", kStart + hours(1));
        ASSERT_TRUE(book.Flush());
        EXPECT_FALSE(book.Changed());
    }
    EXPECT_FALSE(fs::exists(file.string() + ".part"));
    ReminderBook again(file);
    ASSERT_EQ(again.Pending().size(), 2u);
    EXPECT_EQ(again.Pending()[0].title, "Second");
    EXPECT_EQ(again.Pending()[0].id, 1);
    EXPECT_EQ(again.Pending()[1].text, "🐍 ünïcode");
    EXPECT_EQ(again.Channels().size(), 1u);
    EXPECT_TRUE(again.TakeDue(kStart).empty());
    // A due time equal to the given time counts as due: "Later" is due at exactly two hours and is
    // taken along with "Second".
    EXPECT_EQ(again.TakeDue(kStart + hours(2)).size(), 2u);
}

TEST(ReminderBookTest, AFolderThatCannotBeWrittenIsSaidAndTheChangesWaitForTheNextWrite) {
    TempDir dir;
    // A plain file stands where a folder is needed, so the write fails whatever rights the test
    // runs with; a read-only folder would not stop an administrator.
    const fs::path blocker = dir.path / "file-not-folder";
    std::ofstream(blocker) << "x";
    std::vector<std::string> lines;
    engine::Logger logger;
    logger.SetSink([&](std::string_view l) { lines.emplace_back(l); });
    engine::Logger::current = &logger;
    ReminderBook book(blocker / ReminderBook::kFileName);
    book.Send(1, "t", "x", kStart);
    EXPECT_FALSE(book.Flush());
    engine::Logger::current = nullptr;
    // A failed write must leave the book marked as changed, or the reminder would be lost without
    // another attempt.
    EXPECT_TRUE(book.Changed());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("the reminders cannot be written"), std::string::npos);
}

} // namespace
