/*
 * Keeps a list of raw listener pointers per event type and calls them synchronously on dispatch.
 * Registering appends to a type's list and unregistering erases from it, while dispatch walks it
 * from the back, looking it up afresh at each step because handlers may change it. The remaining
 * functions turn types, payload elements and listeners into text, with fallbacks for values that
 * don't fit.
 */
#include "core/EventManager.h"

#include <cassert>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

#include "engine/Behaviour.h"
#include "engine/Log.h"

namespace {

const ClientEventParam kEmptyParam;

std::string TypeName(const std::type_info& info) {
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer, so it must go back through std::free, not delete.
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(info.name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(info.name());
}

} // namespace

std::string_view ClientEventTypeName(ClientEventType type) {
    // A negative value wraps to a huge index, so the one upper-bound check below also catches -1.
    const auto index = static_cast<std::size_t>(type);
    return index < kClientEventTypeNames.size() ? kClientEventTypeNames[index] : std::string_view("?");
}

const ClientEventParam& EmptyClientEventParam() { return kEmptyParam; }

std::string_view ClientEventParamText(const ClientEventParam& param, std::size_t index) {
    // get_if yields null for an element of another type, so a wrong type and a missing element
    // take the same path.
    const std::string* text = index < param.size() ? std::get_if<std::string>(&param[index]) : nullptr;
    assert(text && "this event carries a text at that position");
    return text ? std::string_view(*text) : std::string_view();
}

std::string IClientEventListener::ToString() const {
    const std::string type = TypeName(typeid(*this));
    // A cross-cast: it succeeds only when the concrete listener also derives publicly from
    // Behaviour, and gives null otherwise.
    if (const auto* behaviour = dynamic_cast<const engine::Behaviour*>(this))
        return behaviour->Name() + " (" + type + ")";
    return type;
}

void EventManager::RegisterClientEventListener(ClientEventType type, IClientEventListener* listener) {
    assert(listener && "registering no listener");
    const auto it = _clientEventListener.find(type);
    if (it == _clientEventListener.end()) {
        _clientEventListener.emplace(type, std::vector<IClientEventListener*>{listener});
        return;
    }
    for (const IClientEventListener* registered : it->second) {
        if (registered != listener) continue;
        engine::Log("The listener(" + listener->ToString() + ") has been registered for Client Event(" +
                    std::string(ClientEventTypeName(type)) + ").");
        return;
    }
    it->second.push_back(listener);
}

void EventManager::UnRegisterClientEventListener(ClientEventType type, IClientEventListener* listener) {
    const auto it = _clientEventListener.find(type);
    if (it == _clientEventListener.end()) return;
    auto& listeners = it->second;
    for (auto at = listeners.begin(); at != listeners.end(); ++at) {
        if (*at != listener) continue;
        // Erasing invalidates `at`, so the loop must end here; the remaining listeners keep their
        // order.
        listeners.erase(at);
        return;
    }
}

void EventManager::DispatchClientEvent(ClientEventType type, const ClientEventParam& param) {
    const auto it = _clientEventListener.find(type);
    if (it == _clientEventListener.end()) return;
    // Walk downwards from the count taken now: a listener that removes itself only shifts the ones
    // already called, and one added meanwhile sits above the walk.
    for (std::size_t i = it->second.size(); i-- > 0;) {
        // Handlers may register other types, so look the list up again; lists are never erased.
        const auto& listeners = _clientEventListener.find(type)->second;
        // Removing two not-yet-called listeners in one call leaves indices past the end: skip them.
        if (i >= listeners.size()) continue;
        // The pointer is read before the handler runs, so the handler may resize this list. With
        // [A, B, C], C is called first; if it unregisters itself, B is still at index 1.
        listeners[i]->OnClientEventHandler(type, param);
    }
}
