#pragma once
// The game's own scheduler of local reminders, kept in one small JSON file of the data folder
// ("reminders.json") so that what is scheduled outlives the game.
//
// Two kinds of reminder are kept, as the game posts them:
//   - on a channel: registered once by its id, posted with a due time; CancelAll() removes every one
//     of them at once (the boot does, before posting its own);
//   - by number: a reminder with an id of its own, which a later one of the same id replaces and
//     Cancel(id) removes (the come-back reminder of the quit is number 1).
//
// Every change marks the book; Flush() writes it, once, when something changed: to a file beside
// the book, then renamed over it, so a crash leaves the old schedule or the new, never half of one.
// A missing file is an empty schedule. A damaged one (not JSON, not the shape below, too big) is
// moved aside as "reminders.json.damaged", said in one line of the log, and the schedule starts
// empty. A book on an empty path keeps everything in memory.
//
// Times are the game's calendar (GameClock), in the ticks that every time kept across launches uses.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameClock.h"

struct NotificationChannel {
    std::string id, name, description;
    int importance = 0;
};

struct Reminder {
    int id = 0;           // a numbered reminder's number; 0 for one posted on a channel
    std::string channel;  // the channel it was posted on; empty for a numbered one
    std::string title, text;
    DateTime due;

    bool operator==(const Reminder&) const = default;
};

class ReminderBook {
public:
    static constexpr std::string_view kFileName = "reminders.json";
    // A schedule file bigger than this is not one the game wrote.
    static constexpr std::uintmax_t kMaxFileBytes = 1 << 20;

    // Reads `file` now (see above for a missing or damaged one); an empty path keeps the book in
    // memory only.
    explicit ReminderBook(std::filesystem::path file);

    // Registers `channel`, or updates the one of the same id.
    void RegisterChannel(NotificationChannel channel);
    [[nodiscard]] const std::vector<NotificationChannel>& Channels() const { return channels_; }

    // Removes every reminder posted on a channel; the numbered ones stay.
    void CancelAll();
    // Posts a reminder on `channel`, due at `when`. False, with one line in the log, when the
    // channel was never registered: nothing is posted.
    bool Schedule(std::string_view channel, std::string_view title, std::string_view text, DateTime when);
    // Schedules numbered reminder `id` (above 0), replacing the one of that id.
    void Send(int id, std::string_view title, std::string_view text, DateTime when);
    // Removes numbered reminder `id`, if there is one.
    void Cancel(int id);

    // Removes and returns the reminders due at `now` or before, earliest first.
    [[nodiscard]] std::vector<Reminder> TakeDue(DateTime now);
    // What is pending, earliest first.
    [[nodiscard]] const std::vector<Reminder>& Pending() const { return reminders_; }

    // Writes the book when it changed since the last write. False, with one line in the log, when
    // it cannot be written; the changes stay marked and the next Flush() tries again.
    bool Flush();
    [[nodiscard]] bool Changed() const { return changed_; }
    [[nodiscard]] const std::filesystem::path& File() const { return file_; }

private:
    void Load();
    void Insert(Reminder reminder);

    std::filesystem::path file_;
    std::vector<NotificationChannel> channels_;
    std::vector<Reminder> reminders_;  // by due time, then in the order posted
    bool changed_ = false;
};
