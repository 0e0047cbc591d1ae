#include "publisher/DesktopNotifier.h"

#include <libnotify/notify.h>

#include <cstdlib>

DesktopNotifier::DesktopNotifier(std::string appName, std::string busAddress)
    : appName_(std::move(appName)), busAddress_(std::move(busAddress)) {}

DesktopNotifier::~DesktopNotifier() {
    if (started_) notify_uninit();
}

std::string DesktopNotifier::SessionBusAddress() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    return address != nullptr ? address : "";
}

bool DesktopNotifier::Show(std::string_view title, std::string_view text, std::string& error) {
    // Without an address the bus library would try to start a bus of its own: never wanted here.
    if (busAddress_.empty()) {
        error = "no session bus";
        return false;
    }
    if (!started_) {
        if (!notify_init(appName_.c_str())) {
            error = "the notification library did not start";
            return false;
        }
        started_ = true;
    }
    const std::string t(title), body(text);
    NotifyNotification* n = notify_notification_new(t.c_str(), body.c_str(), "dialog-information");
    GError* failure = nullptr;
    const bool shown = notify_notification_show(n, &failure) != FALSE;
    if (!shown) error = failure != nullptr && failure->message != nullptr ? failure->message : "not shown";
    if (failure != nullptr) g_error_free(failure);
    g_object_unref(G_OBJECT(n));
    return shown;
}
