#pragma once
// Local reminders while the game runs: what the game schedules goes into the ReminderBook of the
// data folder, and a reminder that falls due while the game runs is shown on the desktop (a
// DesktopNotifier, which never holds up a frame: its outcome is seen at a later Check()), or, where
// that cannot be, written to the log. Either way it is shown once and leaves the schedule.
//
// Reminders that fell due while the game was closed are not shown late: the first look at the
// schedule (the first frame) drops them, with one line in the log.
//
// Contract: Check() once a frame with the game's 'now'; it writes the book when it changed.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "publisher/ReminderBook.h"

class DesktopNotifier;

class Notifications {
public:
    static constexpr std::size_t kRecorded = 32;

    // A reminder that fell due while the game ran, and whether the desktop showed it.
    struct Shown {
        Reminder reminder;
        bool onDesktop = false;
    };

    // Keeps the schedule in `file` (empty: in memory only); shows through `notifier`, or only in
    // the log when it is null.
    Notifications(std::filesystem::path file, std::unique_ptr<DesktopNotifier> notifier);
    ~Notifications();
    Notifications(const Notifications&) = delete;
    Notifications& operator=(const Notifications&) = delete;

    // The channel facility.
    void CreateNotificationChannel(NotificationChannel channel) { book_.RegisterChannel(std::move(channel)); }
    void CancelAllScheduledNotifications() { book_.CancelAll(); }
    void SendNotification(std::string_view channel, std::string_view title, std::string_view text, DateTime when) {
        book_.Schedule(channel, title, text, when);
    }
    // The numbered facility: reminder `id` due `delaySeconds` after `now`, replacing that id's.
    void SendNotification(int id, double delaySeconds, std::string_view title, std::string_view text, DateTime now);
    void CancelNotification(int id) { book_.Cancel(id); }

    // Shows what fell due by `now` and writes the book when it changed.
    void Check(DateTime now);
    // Writes the book now when it changed (quitting does).
    bool Flush() { return book_.Flush(); }

    [[nodiscard]] const ReminderBook& Book() const { return book_; }
    // The reminders shown in this run, oldest first (at most kRecorded), and how many in all.
    [[nodiscard]] const std::vector<Shown>& Recent() const { return shown_; }
    [[nodiscard]] std::size_t ShownCount() const { return shownCount_; }
    // Whether every reminder handed to the desktop has its outcome recorded.
    [[nodiscard]] bool Settled() const { return posted_.empty(); }

private:
    void Show(const Reminder& reminder);
    void Record(const Reminder& reminder, bool onDesktop, std::string_view why);
    void CollectOutcomes();

    ReminderBook book_;
    std::unique_ptr<DesktopNotifier> notifier_;
    std::vector<Shown> shown_;
    std::size_t shownCount_ = 0;
    std::vector<std::pair<std::uint64_t, Reminder>> posted_;  // on their way to the desktop, by ticket
    bool looked_ = false;  // whether the schedule has been looked at since the game started
};
