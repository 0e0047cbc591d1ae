#pragma once
// The receiver of the SDK's answers: the scene object "OrvexReceive", made once by InitCallback().
// The SDK hands each answer to recieveMessageFromAndroid as JSON text (see SdkMessage.h); it is
// passed to the matching callback of the current PublisherSdkInterface, if that callback is set.
//
// | type | answer                          | callback                          |
// |    0 | set-up succeeded                | OnInitSDKSuccessful               |
// |    1 | set-up failed                   | OnInitSDKFail                     |
// |    2 | login succeeded                 | OnLoginSuccess (and IsLogin set)  |
// |    3 | login failed                    | OnLoginFail                       |
// |    7 | video ended, "msg" = the result | OnRewardVideo(msg)                |
// |    8 | resource result                 | OnResourceResult(msg)             |
// |    9 | logged out                      | OnLoginOut                        |
// |   10 | account switched                | OnSwitchAccount                   |
// |   12 | game archive                    | OnGetGameArchive(12, msg)         |
//
// Any other type is ignored; a message that cannot be read is dropped. Either way one log line says
// why, and nothing else happens.
#include <string>
#include <string_view>

#include "core/MatchServices.h"
#include "engine/Behaviour.h"

// IsLogin (the SDK reported a successful login) and IsShowLogin (the boot has asked for the login
// once) come with SdkLoginState.
class PublisherSdkCallback : public engine::Behaviour, public SdkLoginState {
public:
    static constexpr const char* kObjectName = "OrvexReceive";

    PublisherSdkCallback() : Behaviour(kObjectName) {}

    // The receiver in the scene the timed tasks run on, made there on the first call (under a lock,
    // so only one is ever made) and bound to _instance by the Game; null while no scene is bound.
    static PublisherSdkCallback* InitCallback();

    // One answer of the SDK; between frames, on the main thread.
    void recieveMessageFromAndroid(std::string_view data);

    inline static PublisherSdkCallback* _instance = nullptr;
};
