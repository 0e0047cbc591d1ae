// The desktop path for real: a private session bus (the system's dbus-daemon) with a small
// notification service of the test's own on it, standing in for the desktop's.
#include <fcntl.h>
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/GameClock.h"
#include "game/Game.h"
#include "publisher/DesktopNotifier.h"
#include "publisher/PublisherServices.h"

namespace {

constexpr const char* kDaemon = "/usr/bin/dbus-daemon";

// A session bus of this test's own, gone with it.
struct PrivateBus {
    // Starts the daemon as a child process and reads the bus address it prints into a pipe. If the
    // daemon is not installed or cannot start, the address stays empty, and the tests take that as
    // the sign to skip.
    PrivateBus() {
        int fds[2];
        if (!std::filesystem::exists(kDaemon) || pipe(fds) != 0) return;
        pid = fork();
        if (pid == 0) {
            close(fds[0]);
            // Its complaints about the sandbox's limits are not the test's.
            if (const int quiet = open("/dev/null", O_WRONLY); quiet >= 0) dup2(quiet, 2);
            // The pipe's write end stays open across exec, so the daemon can be told to print to
            // it by number.
            const std::string printAddress = "--print-address=" + std::to_string(fds[1]);
            // With --nofork the daemon keeps the child's process id, so the destructor's signal
            // reaches the daemon itself.
            execl(kDaemon, kDaemon, "--session", "--nofork", printAddress.c_str(), static_cast<char*>(nullptr));
            // Reached only when exec fails. _exit skips the exit handlers and buffers copied from
            // the test process, which must not run twice.
            _exit(127);
        }
        // The parent has to close its copy of the write end, or read would never report the end of
        // the pipe after a daemon that died early.
        close(fds[1]);
        char buffer[512];
        ssize_t n = 0;
        // The address may arrive in pieces, so they are joined until the newline that ends it.
        while (pid > 0 && (n = read(fds[0], buffer, sizeof buffer)) > 0) {
            address.append(buffer, static_cast<std::size_t>(n));
            if (address.find('\n') != std::string::npos) break;
        }
        close(fds[0]);
        if (const auto end = address.find('\n'); end != std::string::npos) address.resize(end);
    }
    ~PrivateBus() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            // Collects the ended child, so that no zombie process stays behind.
            waitpid(pid, nullptr, 0);
        }
    }
    pid_t pid = -1;
    std::string address;
};

// The notification service on `address`: takes the service's name and records every Notify.
class NotificationService {
public:
    explicit NotificationService(std::string address) : address_(std::move(address)) {
        // Started in the body and not in the initializer list: the flags and the mutex are
        // declared after the thread, and Run must not touch them before they are built.
        thread_ = std::thread([this] { Run(); });
    }
    ~NotificationService() {
        // The flag has to be set before the join, because Run loops until it sees it. The join
        // then keeps the members alive for as long as the thread uses them.
        stop_ = true;
        thread_.join();
    }
    // Whether the service holds its name, waiting a few seconds for it.
    bool WaitUntilUp() const {
        // 500 waits of 10 milliseconds make about five seconds at most; a failed start ends the
        // wait early.
        for (int i = 0; i < 500 && !up_ && !failed_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return up_;
    }
    // Returns a copy made under the lock, since the service's thread may be adding to the list.
    std::vector<std::pair<std::string, std::string>> Received() {
        std::lock_guard lock(mutex_);
        return received_;
    }

private:
    // GDBus checks incoming calls against this description, so the argument types of Notify must
    // stay in step with the format string that unpacks them in OnCall.
    static constexpr const char* kInterface = R"(<node><interface name="org.freedesktop.Notifications">
      <method name="Notify"><arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
        <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
        <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/><arg type="u" direction="out"/></method>
      <method name="GetCapabilities"><arg type="as" direction="out"/></method>
      <method name="GetServerInformation"><arg type="s" direction="out"/><arg type="s" direction="out"/>
        <arg type="s" direction="out"/><arg type="s" direction="out"/></method>
      <method name="CloseNotification"><arg type="u" direction="in"/></method>
    </interface></node>)";

    static void OnCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                       GVariant* parameters, GDBusMethodInvocation* invocation, gpointer self) {
        auto* service = static_cast<NotificationService*>(self);
        const std::string name = method;
        if (name == "Notify") {
            const gchar *app = nullptr, *icon = nullptr, *summary = nullptr, *body = nullptr;
            guint32 replaces = 0;
            // The "&s" items point into the message and are not copies; they last only as long as
            // the parameters do. The null pointers skip the actions, the hints and the timeout.
            g_variant_get(parameters, "(&su&s&s&s@as@a{sv}i)", &app, &replaces, &icon, &summary, &body, nullptr, nullptr, nullptr);
            {
                // Recorded before the reply goes out, so a caller that has its answer can count on
                // the entry being in the list.
                std::lock_guard lock(service->mutex_);
                service->received_.emplace_back(summary, body);
            }
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", 7u));
        } else if (name == "GetCapabilities") {
            const gchar* caps[] = {"body", nullptr};
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(^as)", caps));
        } else if (name == "GetServerInformation") {
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(ssss)", "stand-in", "test", "1", "1.2"));
        } else {
            // CloseNotification returns nothing, but the call still needs an empty reply to
            // complete.
            g_dbus_method_invocation_return_value(invocation, nullptr);
        }
    }

    void Run() {
        GMainContext* context = g_main_context_new();
        // Must come before the object is registered: GDBus delivers the method calls to the
        // context that is the thread's default at that moment, and the loop below runs this same
        // one.
        g_main_context_push_thread_default(context);
        GError* error = nullptr;
        GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
            address_.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &error);
        GDBusNodeInfo* node = bus != nullptr ? g_dbus_node_info_new_for_xml(kInterface, &error) : nullptr;
        if (node != nullptr) {
            static const GDBusInterfaceVTable vtable = {&NotificationService::OnCall, nullptr, nullptr, {}};
            // The object is registered before the name is requested, so whoever finds the name
            // also finds something that answers. Passing this is how the static OnCall gets back
            // to the service.
            g_dbus_connection_register_object(bus, "/org/freedesktop/Notifications", node->interfaces[0], &vtable, this,
                                              nullptr, &error);
            GVariant* reply = g_dbus_connection_call_sync(
                bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
                g_variant_new("(su)", "org.freedesktop.Notifications", 4u), G_VARIANT_TYPE("(u)"),
                G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, &error);
            if (reply != nullptr) {
                guint32 answer = 0;
                g_variant_get(reply, "(u)", &answer);
                g_variant_unref(reply);
                up_ = answer == 1;  // the primary owner
            }
        }
        // Set after up_, and reached on every path, so a waiter learns of a failure at any step
        // without sitting out the full wait.
        failed_ = !up_;
        if (error != nullptr) g_error_free(error);
        while (!stop_) {
            // The iteration does not block, so stop_ is looked at again about every two
            // milliseconds while the bus is quiet.
            if (!g_main_context_iteration(context, FALSE)) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        if (node != nullptr) g_dbus_node_info_unref(node);
        if (bus != nullptr) {
            g_dbus_connection_close_sync(bus, nullptr, nullptr);
            g_object_unref(bus);
        }
        g_main_context_pop_thread_default(context);
        g_main_context_unref(context);
    }

    std::string address_;
    std::thread thread_;
    std::atomic<bool> stop_{false}, up_{false}, failed_{false};
    std::mutex mutex_;
    std::vector<std::pair<std::string, std::string>> received_;
};

TEST(DesktopNotifierTest, AReminderReachesTheNotificationServiceOfTheSessionBus) {
    PrivateBus bus;
    if (bus.address.empty()) GTEST_SKIP() << "no dbus-daemon to make a session bus with";
    NotificationService service(bus.address);
    ASSERT_TRUE(service.WaitUntilUp());
    // Set before the notifier is made, so that the session address it is given is the private bus
    // and not the desktop's own.
    setenv("DBUS_SESSION_BUS_ADDRESS", bus.address.c_str(), 1);
    std::string error;
    {
        DesktopNotifier notifier("Quillorn", DesktopNotifier::SessionBusAddress());
        EXPECT_TRUE(notifier.Show("Quillorn", "Hi there, come back and beat your record", error)) << error;
        EXPECT_TRUE(notifier.Show("Don't miss out yoir daily rewards", "Get a new mask now 🐍 !!!", error)) << error;
    }
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    const auto received = service.Received();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].first, "Quillorn");
    EXPECT_EQ(received[0].second, "Hi there, come back and beat your record");
    EXPECT_EQ(received[1].second, "Get a new mask now 🐍 !!!");
}

TEST(DesktopNotifierTest, AGameAtTheDesktopShowsTheReminderFallingDueThere) {
    PrivateBus bus;
    if (bus.address.empty()) GTEST_SKIP() << "no dbus-daemon to make a session bus with";
    NotificationService service(bus.address);
    ASSERT_TRUE(service.WaitUntilUp());
    setenv("DBUS_SESSION_BUS_ADDRESS", bus.address.c_str(), 1);
    {
        Game game(GameOptions{.desktop = true});
        game.Frame();
        // The jump of 25 hours takes the game's clock past a reminder's time, so the next frame
        // finds it due without any real waiting.
        GameClock::instance->Advance(std::chrono::hours(25));
        game.Frame();
        const Notifications& reminders = game.Publisher().notifications;
        // The desktop answers on the notifier's own thread; the frames never wait for it.
        for (int i = 0; i < 2000 && !reminders.Settled(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            game.Frame();
        }
        // The count is asserted first because back() on an empty list would be undefined.
        ASSERT_EQ(reminders.ShownCount(), 1u);
        EXPECT_TRUE(reminders.Recent().back().onDesktop);
    }
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    const auto received = service.Received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].first, "You friends are waiting in Duels!");
    EXPECT_EQ(received[0].second, "Don't miss out our new Snake Masks!");
}

} // namespace
