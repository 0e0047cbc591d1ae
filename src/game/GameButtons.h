#pragma once
// The analytics of a button: a click reports an event named after the button object's name
// through the publisher SDK. The name is tested for these parts, in this order, the first found
// giving the event:
//   "HomeReturn_Bt" "MainUI_show", "StartGame_Bt" "MainUI_Start_Click", "SelectLv_Bt"
//   "MainUI_GameSel_Click", "TiShi_Bt" "promote_Vclick", "GetAnswerTip_Bt" "video_promote_Vclick".
// A name with none of them reports nothing.
#include <optional>
#include <string>
#include <string_view>

#include "core/Widgets.h"

struct SdkHooks;

class GameButtons {
public:
    // `button` and `sdk` outlive the component.
    GameButtons(std::string objectName, ui::Button& button, SdkHooks& sdk)
        : objectName_(std::move(objectName)), button_(button), sdk_(sdk) {}

    // The first time only: the button's clicks also run OnClickBtn, after its own handler.
    void OnEnable();
    void OnClickBtn() const;
    [[nodiscard]] const std::string& ObjectName() const { return objectName_; }

    // The event a button object called `objectName` reports, or nothing.
    [[nodiscard]] static std::optional<std::string_view> EventNameFor(std::string_view objectName);

private:
    std::string objectName_;
    ui::Button& button_;
    SdkHooks& sdk_;
    bool subscribed_ = false;
};
