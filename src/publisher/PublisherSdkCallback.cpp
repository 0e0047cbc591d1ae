/*
 * Turns each JSON answer of the SDK into one callback call. The text is parsed into a type and a
 * msg, the type is looked up in a table, and the entry's function calls the matching callback on
 * whichever SDK variant is current at that moment. InitCallback supplies the scene object that
 * receives the answers and makes a new one when the old one is destroyed.
 */
#include "publisher/PublisherSdkCallback.h"

#include <array>
#include <cassert>
#include <mutex>

#include "core/CoroutineHelper.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "publisher/PublisherSdkInterface.h"
#include "publisher/SdkMessage.h"

namespace {

std::mutex& CreationLock() {
    static std::mutex lock;
    return lock;
}

// Calling an empty std::function throws std::bad_function_call, so an answer nobody listens for is
// skipped here instead.
template <class F, class... Args>
void CallIfSet(const F& callback, Args&&... args) {
    if (callback) callback(std::forward<Args>(args)...);
}

struct Delivery {
    int type;
    void (*deliver)(PublisherSdkCallback& receiver, PublisherSdkInterface& sdk, const std::string& msg);
};

// Captureless lambdas convert to plain function pointers, which lets the table be constexpr. Types
// must be unique, as the search stops at the first match.
constexpr std::array kDeliveries = {
    Delivery{0, [](PublisherSdkCallback&, PublisherSdkInterface& sdk, const std::string&) {
                 CallIfSet(sdk.OnInitSDKSuccessful);
             }},
    Delivery{1, [](PublisherSdkCallback&, PublisherSdkInterface& sdk, const std::string&) {
                 CallIfSet(sdk.OnInitSDKFail);
             }},
    Delivery{2, [](PublisherSdkCallback& receiver, PublisherSdkInterface& sdk, const std::string&) {
                 // Set before the callback runs, so a handler that reads the login state already
                 // finds it true.
                 receiver.IsLogin = true;
                 CallIfSet(sdk.OnLoginSuccess);
             }},
    Delivery{3, [](PublisherSdkCallback&, PublisherSdkInterface& sdk, const std::string&) {
                 CallIfSet(sdk.OnLoginFail);
             }},
    Delivery{7, [](PublisherSdkCallback&, PublisherSdkInterface& sdk, const std::string& msg) {
                 CallIfSet(sdk.OnRewardVideo, msg);
             }},
    Delivery{8, [](PublisherSdkCallback&, PublisherSdkInterface& sdk, const std::string& msg) {
                 CallIfSet(sdk.OnResourceResult, msg);
             }},
    Delivery{9, [](PublisherSdkCallback&, PublisherSdkInterface& sdk, const std::string&) {
                 CallIfSet(sdk.OnLoginOut);
             }},
    Delivery{10, [](PublisherSdkCallback&, PublisherSdkInterface& sdk, const std::string&) {
                 CallIfSet(sdk.OnSwitchAccount);
             }},
    Delivery{12, [](PublisherSdkCallback&, PublisherSdkInterface& sdk, const std::string& msg) {
                 engine::Log("msg::::::::::存档" + msg);
                 CallIfSet(sdk.OnGetGameArchive, 12, msg);
             }},
};

} // namespace

PublisherSdkCallback* PublisherSdkCallback::InitCallback() {
    // Held until return, so scene->Add must not lead back into InitCallback: the mutex is not
    // recursive.
    const std::lock_guard<std::mutex> guard(CreationLock());
    if (_instance != nullptr && !_instance->IsDestroyed()) return _instance;
    engine::Scene* scene = CoroutineRunner::BoundScene();
    if (scene == nullptr) return nullptr;
    PublisherSdkCallback& made = scene->Add<PublisherSdkCallback>();
    assert(_instance == &made && "the Game binds the receiver as it joins the scene");
    return &made;
}

void PublisherSdkCallback::recieveMessageFromAndroid(std::string_view data) {
    std::string error;
    const std::optional<SdkMessage> message = ParseSdkMessage(data, error);
    if (!message) {
        engine::Log("OrvexReceive: message dropped: " + error);
        return;
    }
    // With type 7 and msg "1" the loop passes 0, 1, 2 and 3, calls OnRewardVideo("1") and returns;
    // type 5 matches nothing and reaches the log line below.
    for (const Delivery& d : kDeliveries) {
        if (d.type != message->type) continue;
        d.deliver(*this, PublisherSdkInterface::Instance(), message->msg);
        return;
    }
    engine::Log("OrvexReceive: message of type " + std::to_string(message->type) + " ignored");
}
