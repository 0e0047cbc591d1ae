/*
 * Asks the browser first and otherwise searches the system's interface list; a platform with
 * neither is taken to be connected.
 */
#include "publisher/NetworkReachability.h"

#include <optional>

#include "engine/Platform.h"

#if (defined(__unix__) || defined(__APPLE__)) && !defined(__EMSCRIPTEN__)
#include <ifaddrs.h>
#include <net/if.h>
#endif

bool HasNetworkInterfaceUp() {
    // The browser has no interfaces to list, but knows whether it is online.
    if (const std::optional<bool> online = engine::platform::BrowserOnline()) return *online;
#if (defined(__unix__) || defined(__APPLE__)) && !defined(__EMSCRIPTEN__)
    ifaddrs* list = nullptr;
    // A list that cannot be read counts as no network.
    if (getifaddrs(&list) != 0) return false;
    bool up = false;
    // Success ends the loop instead of returning, so the list is still freed.
    for (const ifaddrs* i = list; i != nullptr && !up; i = i->ifa_next) {
        if (i->ifa_addr == nullptr) continue;
        up = (i->ifa_flags & IFF_UP) != 0 && (i->ifa_flags & IFF_LOOPBACK) == 0;
    }
    freeifaddrs(list);
    return up;
#else
    return true;
#endif
}
