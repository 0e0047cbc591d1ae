#include "publisher/Notifications.h"

#include <cmath>

#include "engine/Log.h"
#include "publisher/DesktopNotifier.h"

Notifications::Notifications(std::filesystem::path file, std::unique_ptr<DesktopNotifier> notifier)
    : book_(std::move(file)), notifier_(std::move(notifier)) {}

Notifications::~Notifications() = default;

void Notifications::SendNotification(int id, double delaySeconds, std::string_view title, std::string_view text,
                                     DateTime now) {
    const auto delay = Ticks(static_cast<std::int64_t>(std::llround(std::max(0.0, delaySeconds) * kTicksPerSecond)));
    book_.Send(id, title, text, now + delay);
}

void Notifications::Check(DateTime now) {
    std::vector<Reminder> due = book_.TakeDue(now);
    if (!looked_) {
        looked_ = true;
        if (!due.empty()) {
            engine::Warn(std::to_string(due.size()) + (due.size() == 1 ? " reminder" : " reminders") +
                        " fell due while the game was closed and will not be shown");
            due.clear();
        }
    }
    for (const Reminder& r : due) Show(r);
    book_.Flush();
}

void Notifications::Show(const Reminder& reminder) {
    bool onDesktop = false;
    std::string why = "shown in the log only";
    if (notifier_ != nullptr) {
        std::string error;
        onDesktop = notifier_->Show(reminder.title, reminder.text, error);
        if (!onDesktop) why = "not shown on the desktop: " + error;
    }
    if (!onDesktop) {
        // The reminder itself, in one line, where nothing else shows it.
        engine::Warn("reminder: " + reminder.title + " — " + reminder.text + " (" + why + ")");
    } else {
        engine::Log("reminder shown on the desktop: " + reminder.title);
    }
    if (shown_.size() == kRecorded) shown_.erase(shown_.begin());
    shown_.push_back({reminder, onDesktop});
    ++shownCount_;
}
