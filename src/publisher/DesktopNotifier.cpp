/*
 * Passes notifications from the game's thread to a single worker. Post() queues a job and wakes
 * Work(), which calls Show() and files an outcome under the job's ticket for TakeOutcomes() to
 * fetch. The mutex guards the queue, the outcomes, the busy count and the stop flag.
 */
#include "publisher/DesktopNotifier.h"

// The browser build has no session bus: its notifier answers at once that there is none.
#if !defined(__EMSCRIPTEN__)
#include <libnotify/notify.h>
#define QUILLORN_LIBNOTIFY 1
#endif

#include <cstdlib>

DesktopNotifier::DesktopNotifier(std::string appName, std::string busAddress)
    : appName_(std::move(appName)), busAddress_(std::move(busAddress)) {}

DesktopNotifier::~DesktopNotifier() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, so the worker cannot miss it between testing its wait condition and
        // falling asleep.
        stopping_ = true;
    }
    wake_.notify_all();
    // No thread exists if no job was ever queued. The library is shut down only after the join,
    // since the worker may be inside it until then.
    if (worker_.joinable()) worker_.join();
#if defined(QUILLORN_LIBNOTIFY)
    if (started_) notify_uninit();
#endif
}

std::string DesktopNotifier::SessionBusAddress() {
#if !defined(QUILLORN_LIBNOTIFY)
    return "";
#endif
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // A std::string must not be built from a null pointer, which getenv returns for an unset
    // variable.
    return address != nullptr ? address : "";
}

std::uint64_t DesktopNotifier::Post(std::string_view title, std::string_view text) {
    std::lock_guard lock(mutex_);
    const std::uint64_t ticket = nextTicket_++;
    if (busAddress_.empty()) {
        outcomes_.push_back({ticket, false, "no session bus"});
        return ticket;
    }
    jobs_.push_back({ticket, std::string(title), std::string(text)});
    // The worker starts with the first job, so a notifier that never queues one costs no thread.
    if (!worker_.joinable()) worker_ = std::thread([this] { Work(); });
    wake_.notify_one();
    return ticket;
}

std::vector<DesktopNotifier::Outcome> DesktopNotifier::TakeOutcomes() {
    std::lock_guard lock(mutex_);
    std::vector<Outcome> out;
    out.swap(outcomes_);
    return out;
}

bool DesktopNotifier::Idle() {
    std::lock_guard lock(mutex_);
    // A job being shown has left the queue but has no outcome yet; the busy count covers that gap.
    return jobs_.empty() && busy_ == 0;
}

void DesktopNotifier::Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        // What was posted before the game closed is still shown.
        if (jobs_.empty()) return;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        ++busy_;
        // Showing may take as long as the bus does; the lock is free meanwhile so that Post() and
        // TakeOutcomes() need not wait for it.
        lock.unlock();
        Outcome outcome{job.ticket, false, {}};
        outcome.shown = Show(job.title, job.text, outcome.error);
        lock.lock();
        --busy_;
        outcomes_.push_back(std::move(outcome));
    }
}

bool DesktopNotifier::Show(std::string_view title, std::string_view text, std::string& error) {
    if (busAddress_.empty()) {
        error = "no session bus";
        return false;
    }
#if !defined(QUILLORN_LIBNOTIFY)
    error = "no desktop notifications in this build";
    return false;
#else
    // A failed start leaves the flag false, so the next notification tries again.
    if (!started_) {
        if (!notify_init(appName_.c_str())) {
            error = "the notification library did not start";
            return false;
        }
        started_ = true;
    }
    // The library takes terminated C strings, which a string_view does not guarantee.
    const std::string t(title), body(text);
    NotifyNotification* n = notify_notification_new(t.c_str(), body.c_str(), "dialog-information");
    GError* failure = nullptr;
    const bool shown = notify_notification_show(n, &failure) != FALSE;
    // The message is copied before the error that owns it is freed.
    if (!shown) error = failure != nullptr && failure->message != nullptr ? failure->message : "not shown";
    if (failure != nullptr) g_error_free(failure);
    g_object_unref(G_OBJECT(n));
    return shown;
#endif
}
