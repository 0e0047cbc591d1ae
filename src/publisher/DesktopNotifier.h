#pragma once
// Shows reminders on the desktop, through the notification service of the session bus. The only
// file that knows how: nothing else of the game includes the notification library.
//
// Post() never waits: the notification goes to a worker thread of the notifier, which talks to the
// bus (a round trip, or as long as the bus's time-out when the service hangs), and its outcome is
// collected with TakeOutcomes() on the game's thread. A notifier made without a session bus (an
// empty address) answers at once that there is none: without an address the bus library would try
// to start a bus of its own, which is never wanted here. One whose bus cannot be reached, or that
// has no notification service on it, answers with the bus's reason.
//
// Threads: the public methods belong to the thread that made the notifier; the destructor waits
// for what was posted to be shown.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

class DesktopNotifier {
public:
    struct Outcome {
        std::uint64_t ticket = 0;  // as Post() gave it
        bool shown = false;
        std::string error;         // a short reason when not shown
    };

    // `busAddress` is the session bus's address as the desktop gives it (SessionBusAddress());
    // empty: there is none.
    DesktopNotifier(std::string appName, std::string busAddress);
    ~DesktopNotifier();
    DesktopNotifier(const DesktopNotifier&) = delete;
    DesktopNotifier& operator=(const DesktopNotifier&) = delete;

    // Hands one notification to the worker; returns its ticket.
    std::uint64_t Post(std::string_view title, std::string_view text);
    // The outcomes known since the last call, in the order posted.
    [[nodiscard]] std::vector<Outcome> TakeOutcomes();
    // Whether every notification posted has its outcome (collected or not).
    [[nodiscard]] bool Idle();

    // Shows one notification now, on the calling thread; false with `error` set when it cannot.
    bool Show(std::string_view title, std::string_view text, std::string& error);

    [[nodiscard]] bool HasBus() const { return !busAddress_.empty(); }

    // $DBUS_SESSION_BUS_ADDRESS, or empty when it is not set.
    [[nodiscard]] static std::string SessionBusAddress();

private:
    struct Job {
        std::uint64_t ticket;
        std::string title, text;
    };
    void Work();

    std::string appName_;
    std::string busAddress_;
    bool started_ = false;  // the library, on the thread that shows

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    std::vector<Outcome> outcomes_;
    std::uint64_t nextTicket_ = 1;
    int busy_ = 0;
    bool stopping_ = false;
    std::thread worker_;
};
