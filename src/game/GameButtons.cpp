/*
 * Chains an analytics report onto a button's click: OnEnable wraps the existing handler, and a
 * click looks the object's name up in kEvents by substring.
 */
#include "game/GameButtons.h"

#include "core/MatchServices.h"

namespace {

struct ButtonEvent {
    std::string_view namePart;
    std::string_view eventName;
};

constexpr ButtonEvent kEvents[] = {
    {"HomeReturn_Bt", "MainUI_show"},
    {"StartGame_Bt", "MainUI_Start_Click"},
    {"SelectLv_Bt", "MainUI_GameSel_Click"},
    {"TiShi_Bt", "promote_Vclick"},
    {"GetAnswerTip_Bt", "video_promote_Vclick"},
};

} // namespace

std::optional<std::string_view> GameButtons::EventNameFor(std::string_view objectName) {
    for (const ButtonEvent& e : kEvents)
        if (objectName.find(e.namePart) != std::string_view::npos) return e.eventName;
    return std::nullopt;
}

void GameButtons::OnEnable() {
    if (subscribed_) return;
    subscribed_ = true;
    // The old handler is moved into the new closure before the assignment replaces it. A second
    // wrap would report one click twice, hence subscribed_.
    button_.onClick = [own = std::move(button_.onClick), this] {
        if (own) own();
        OnClickBtn();
    };
}

void GameButtons::OnClickBtn() const {
    if (const std::optional<std::string_view> event = EventNameFor(objectName_)) CallHook(sdk_.UmCustomeEvent, *event);
}
