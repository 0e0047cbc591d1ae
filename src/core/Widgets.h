#pragma once
// The plain widget structs the screens own. The game logic shows, hides and fills them; the
// drawing layer reads them and calls the button handlers. Nothing here draws.
#include <functional>
#include <string>
#include <utility>

namespace ui {

// A canvas, panel or any object that is only shown or hidden. `onShow` and `onHide` run when the
// state actually changes, as a scene object's enable and disable would.
struct Panel {
    bool active = false;
    std::function<void()> onShow;
    std::function<void()> onHide;

    void SetActive(bool value) {
        if (value == active) return;
        active = value;
        const auto& hook = value ? onShow : onHide;
        if (hook) hook();
    }
    void Show() { SetActive(true); }
    void Hide() { SetActive(false); }
};

struct Text {
    bool active = true;
    std::string text;
};

struct Button {
    bool active = true;
    bool interactable = true;
    std::string text;
    std::function<void()> onClick;

    // What a press does: the handler runs only on a shown, interactable button with one.
    void Click() const {
        if (active && interactable && onClick) onClick();
    }
};

} // namespace ui
