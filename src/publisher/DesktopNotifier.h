#pragma once
// Shows a reminder on the desktop, through the notification service of the session bus. The only
// file that knows how: nothing else of the game includes the notification library.
//
// A notifier made without a session bus (an empty address) shows nothing and says why; so does one
// whose bus cannot be reached or that has no notification service on it. Show() waits for the
// service's answer, a short round trip that only a reminder falling due costs.
#include <string>
#include <string_view>

class DesktopNotifier {
public:
    // `busAddress` is the session bus's address as the desktop gives it (SessionBusAddress());
    // empty: there is none.
    DesktopNotifier(std::string appName, std::string busAddress);
    ~DesktopNotifier();
    DesktopNotifier(const DesktopNotifier&) = delete;
    DesktopNotifier& operator=(const DesktopNotifier&) = delete;

    // Shows one notification; false with `error` set to a short reason when it cannot.
    bool Show(std::string_view title, std::string_view text, std::string& error);

    [[nodiscard]] bool HasBus() const { return !busAddress_.empty(); }

    // $DBUS_SESSION_BUS_ADDRESS, or empty when it is not set.
    [[nodiscard]] static std::string SessionBusAddress();

private:
    std::string appName_;
    std::string busAddress_;
    bool started_ = false;
};
