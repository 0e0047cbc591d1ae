#pragma once
// The game's publish/subscribe bus: screens, panels and the match controller raise ClientEventType
// values here instead of holding references to each other. Delivery is synchronous: every handler
// has run when DispatchClientEvent returns.
//
//   GlobalObject<EventManager>::Instance().RegisterClientEventListener(ClientEventType::ShowTip, this);
//   GlobalObject<EventManager>::Instance().DispatchClientEvent(ClientEventType::ShowTip, {std::string("Hi")});
//
// Main thread only; the bus holds no lock.
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/GlobalObject.h"

enum class ClientEventType : std::int32_t {
    OpenAgeTipPanel = 0,
    Skip = 1,
    OpenVerfied = 2,
    OpenVerFiedTip = 3,
    OpenNonAge = 4,
    HidenSetingBtn = 5,
    ShowSettingBtn = 6,
    OpenSettingPanel = 7,
    OpenEmailPanel = 8,
    OpenPrivacyPolicyPanel = 9,
    ShowNotEnoughMoneyPanel = 10,
    RefeshUpGradeSign = 11,
    ShowTip = 12,
    OpenUserAgreementPanel = 13,
    ShowCoinNotEnouthyTip = 14,
    ShowHelperPanel = 15,
    ReturnGame = 16,
    OpenNoAdTip = 17,
    ShowATT = 18,
    PausebgMusic = 19,
    PlaybgMusic = 20,
    HidenLabel = 21,
    OpenVideoTip = 22,
    StartAutoAttack = 23,
    StopAutoAttack = 24,
    RefeshAutoTimer = 25,
    AutoRestartGame = 26,
    UnLockLevel = 27,
    PauseGame = 28,
    NormalSpeed = 29,
    DoubleSpeed = 30,
    DelHp = 31,
    SpawnItemReward = 32,
    DestroyItemReward = 33,
    StartSpawnItemReward = 34,
    OpenRewardPanel = 35,
    ShowTimer = 36,
    SetTimer = 37,
    OnGameoverGoToHome = 38,
    HidenBoxBundle = 39,
    OpenFreeSkinPanel = 40,
    GameStart = 41,
    OpenBanner = 42,
    OpenInters = 43,
    OpenRewardVideo = 44,
    OpenBigNative = 45,
    HiddenBanner = 46,
    ShowDuelMode = 47,
    ShowTeamMode = 48,
    OpenGameTip = 49,
};

inline constexpr std::size_t kClientEventTypeCount = 50;

// Indexed by the value of ClientEventType; used in diagnostics.
inline constexpr std::array<std::string_view, kClientEventTypeCount> kClientEventTypeNames = {
    "OpenAgeTipPanel", "Skip", "OpenVerfied", "OpenVerFiedTip", "OpenNonAge",
    "HidenSetingBtn", "ShowSettingBtn", "OpenSettingPanel", "OpenEmailPanel", "OpenPrivacyPolicyPanel",
    "ShowNotEnoughMoneyPanel", "RefeshUpGradeSign", "ShowTip", "OpenUserAgreementPanel", "ShowCoinNotEnouthyTip",
    "ShowHelperPanel", "ReturnGame", "OpenNoAdTip", "ShowATT", "PausebgMusic",
    "PlaybgMusic", "HidenLabel", "OpenVideoTip", "StartAutoAttack", "StopAutoAttack",
    "RefeshAutoTimer", "AutoRestartGame", "UnLockLevel", "PauseGame", "NormalSpeed",
    "DoubleSpeed", "DelHp", "SpawnItemReward", "DestroyItemReward", "StartSpawnItemReward",
    "OpenRewardPanel", "ShowTimer", "SetTimer", "OnGameoverGoToHome", "HidenBoxBundle",
    "OpenFreeSkinPanel", "GameStart", "OpenBanner", "OpenInters", "OpenRewardVideo",
    "OpenBigNative", "HiddenBanner", "ShowDuelMode", "ShowTeamMode", "OpenGameTip",
};
static_assert(kClientEventTypeNames.size() == static_cast<std::size_t>(ClientEventType::OpenGameTip) + 1,
              "one name per event type");

// The name of `type` as written in the enumeration; "?" for a value outside it.
[[nodiscard]] std::string_view ClientEventTypeName(ClientEventType type);

// One dynamically typed element of an event's payload. Texts are the only kind the game raises
// today; the numbers and the flag are there for the debug tools.
using ClientEventValue = std::variant<bool, int, float, double, std::string>;
// The payload of an event: an ordered list of values, possibly empty.
using ClientEventParam = std::vector<ClientEventValue>;

// The payload of every event raised without data: one shared, empty list that lives for the process.
[[nodiscard]] const ClientEventParam& EmptyClientEventParam();

// Element `index` of `param` read as text. Raising a text event with anything else is a programmer
// error; release builds read it as the empty text.
[[nodiscard]] std::string_view ClientEventParamText(const ClientEventParam& param, std::size_t index = 0);

// A scene object that reacts to bus events. One handler serves every type the listener registered
// for; it branches on `type` and ignores values it does not handle.
//
// Lifetime: the bus does not own its listeners. A listener must unregister every type it registered
// for before it is destroyed (scene objects do it in OnDestroy, which runs at the end of the frame,
// never inside a dispatch).
class IClientEventListener {
public:
    virtual ~IClientEventListener() = default;

    // `param` is valid only during the call.
    virtual void OnClientEventHandler(ClientEventType type, const ClientEventParam& param) = 0;

    // The text form used in diagnostics: "<name> (<type>)" for a scene object, otherwise the type name.
    [[nodiscard]] virtual std::string ToString() const;
};

class EventManager : public GlobalObject<EventManager> {
public:
    // Appends `listener` to the list of `type`. A listener already in that list is refused with a
    // diagnostic line and stays registered once.
    void RegisterClientEventListener(ClientEventType type, IClientEventListener* listener);
    // Removes the first occurrence of `listener` from the list of `type`; silent if it is not there.
    void UnRegisterClientEventListener(ClientEventType type, IClientEventListener* listener);
    // Calls every listener of `type`, the most recently registered first. A listener may unregister
    // itself during its call; a listener registered during the dispatch is first called by the next.
    void DispatchClientEvent(ClientEventType type, const ClientEventParam& param = EmptyClientEventParam());

    // Listener lists by type, in registration order. A list, once made, stays (also when empty).
    std::map<ClientEventType, std::vector<IClientEventListener*>> _clientEventListener;
};
