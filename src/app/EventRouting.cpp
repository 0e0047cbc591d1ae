#include "app/EventRouting.h"

#include "core/ScreenStack.h"

namespace {

// Keyboard and gamepad reach every control: Tab (Shift+Tab back) moves the focus anywhere; off the
// match layer, where the arrows and the stick steer, the arrows and the pad's cross move it too and
// Enter or the pad's A presses the focused control.
bool HandleFocusKeys(const SDL_Event& e, ScreenStack& stack) {
    // A field being edited takes the text and its editing keys first.
    if (e.type == SDL_TEXTINPUT) return stack.TypeText(e.text.text);
    if (e.type == SDL_TEXTEDITING) return stack.Compose(e.edit.text, e.edit.start);
    if (e.type == SDL_KEYDOWN && stack.Editing() != nullptr) {
        const SDL_Keycode key = e.key.keysym.sym;
        if (key == SDLK_BACKSPACE) return stack.Backspace();
        if (key == SDLK_RETURN || key == SDLK_KP_ENTER) return stack.Submit();
    }
    const Screen* current = stack.Current();
    const bool steering = current != nullptr && current->Name() == "match";
    if (e.type == SDL_KEYDOWN) {
        const SDL_Keycode key = e.key.keysym.sym;
        if (key == SDLK_TAB) {
            stack.MoveFocus((e.key.keysym.mod & KMOD_SHIFT) != 0 ? -1 : 1);
            return true;
        }
        if (steering) return false;
        if ((key == SDLK_LEFT || key == SDLK_RIGHT) && stack.StepFocused(key == SDLK_RIGHT ? 1 : -1)) {
            return true;
        } else if (key == SDLK_DOWN || key == SDLK_RIGHT) {
            stack.MoveFocus(1);
        } else if (key == SDLK_UP || key == SDLK_LEFT) {
            stack.MoveFocus(-1);
        } else if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && e.key.repeat == 0) {
            stack.PressFocused();
        } else {
            return false;
        }
        return true;
    }
    if (e.type == SDL_CONTROLLERBUTTONDOWN && !steering) {
        switch (e.cbutton.button) {
            case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: stack.MoveFocus(1); return true;
            case SDL_CONTROLLER_BUTTON_DPAD_UP:
            case SDL_CONTROLLER_BUTTON_DPAD_LEFT: stack.MoveFocus(-1); return true;
            case SDL_CONTROLLER_BUTTON_A: stack.PressFocused(); return true;
            default: return false;
        }
    }
    return false;
}

} // namespace

Routed RouteEvent(const SDL_Event& e, ScreenStack& stack) {
    const bool keyPress = e.type == SDL_KEYDOWN && e.key.repeat == 0;
    const bool back = (keyPress && e.key.keysym.sym == SDLK_ESCAPE) ||
                      (e.type == SDL_CONTROLLERBUTTONDOWN && e.cbutton.button == SDL_CONTROLLER_BUTTON_B);
    if (back) {
        // Going back from a field being edited only ends the editing.
        if (ui::TextInput* field = stack.Editing()) {
            field->LoseFocus();
            return Routed::Taken;
        }
        return stack.Back() == BackResult::Quit ? Routed::Quit : Routed::Taken;
    }
    if (HandleFocusKeys(e, stack)) return Routed::Taken;
    return Routed::ToControls;
}
