/*
 * Takes due reminders from the book, hands them to the desktop notifier and records how each one
 * ended. Since an outcome may come frames later, posted_ holds a reminder under its ticket until
 * CollectOutcomes() finds the answer and passes both to Record().
 */
#include "publisher/Notifications.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "publisher/DesktopNotifier.h"

Notifications::Notifications(std::filesystem::path file, std::unique_ptr<DesktopNotifier> notifier)
    : book_(std::move(file)), notifier_(std::move(notifier)) {}

// Defined here because destroying the unique_ptr needs the complete DesktopNotifier, which the
// header only declares.
Notifications::~Notifications() = default;

void Notifications::SendNotification(int id, double delaySeconds, std::string_view title, std::string_view text,
                                     DateTime now) {
    // A negative delay counts as zero, making the reminder due at once.
    const auto delay = Ticks(static_cast<std::int64_t>(std::llround(std::max(0.0, delaySeconds) * kTicksPerSecond)));
    book_.Send(id, title, text, now + delay);
}

void Notifications::Check(DateTime now) {
    CollectOutcomes();
    std::vector<Reminder> due = book_.TakeDue(now);
    if (!looked_) {
        // Set even when nothing was due, so that only the first call can drop reminders.
        looked_ = true;
        if (!due.empty()) {
            engine::Log(std::to_string(due.size()) + (due.size() == 1 ? " reminder" : " reminders") +
                        " fell due while the game was closed and will not be shown");
            due.clear();
        }
    }
    for (const Reminder& r : due) Show(r);
    // A notifier without a bus answers at once.
    if (!due.empty()) CollectOutcomes();
    book_.Flush();
}

void Notifications::Show(const Reminder& reminder) {
    if (notifier_ == nullptr) {
        // Without a notifier the result is final at once, and nothing enters posted_.
        Record(reminder, false, "shown in the log only");
        return;
    }
    posted_.emplace_back(notifier_->Post(reminder.title, reminder.text), reminder);
}

void Notifications::CollectOutcomes() {
    if (notifier_ == nullptr) return;
    for (const DesktopNotifier::Outcome& o : notifier_->TakeOutcomes()) {
        const auto at = std::find_if(posted_.begin(), posted_.end(), [&](const auto& p) { return p.first == o.ticket; });
        if (at == posted_.end()) continue;
        const std::string why = o.shown ? std::string() : "not shown on the desktop: " + o.error;
        Record(at->second, o.shown, why);
        // Erased only after Record(), which reads the reminder through a reference into this
        // entry.
        posted_.erase(at);
    }
}

void Notifications::Record(const Reminder& reminder, bool onDesktop, std::string_view why) {
    if (!onDesktop) {
        // The reminder itself, in one line, where nothing else shows it.
        engine::Warn("reminder: " + reminder.title + " — " + reminder.text + " (" + std::string(why) + ")");
    } else {
        engine::Log("reminder shown on the desktop: " + reminder.title);
    }
    // The 33rd reminder pushes out the first, while shownCount_ goes on counting.
    if (shown_.size() == kRecorded) shown_.erase(shown_.begin());
    shown_.push_back({reminder, onDesktop});
    ++shownCount_;
}
