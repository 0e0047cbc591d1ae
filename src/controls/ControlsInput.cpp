/*
 * Turns SDL events into steering, sprinting and widget clicks. Mouse and finger events pass
 * through Down, Move and Up, and pointers_ remembers what a press landed on, so its moves and
 * release reach the same target wherever the pointer has gone. Sprint inputs are kept apart in
 * held_, and Sync merges them into one on/off state and reports changes of it. Steering keys and
 * the stick go through platform, whose values PublishAxes copies to the axis registry. Finger
 * positions and the flip of y depend on the size last given to SetWindowSize.
 */
#include "controls/ControlsInput.h"

#include "controls/JoyStickManager.h"
#include "controls/ScreenSpace.h"

namespace {

// The right trigger counts as pressed beyond half its travel.
constexpr Sint16 kTriggerPressed = 16384;

} // namespace

ControlsInput::ControlsInput(JoyStickManager& layer) : layer_(layer) {}

void ControlsInput::SetWindowSize(float width, float height) {
    // Sizes below 1 are raised to 1, so the layout and the finger scaling get a positive size even
    // from a window reported as empty.
    window_ = {std::max(width, 1.0f), std::max(height, 1.0f)};
    layer_.SetScreenSize(window_.x, window_.y);
}

engine::float2 ControlsInput::ToScreen(engine::float2 p) const { return FromWindow(p.x, p.y, window_.y); }

bool ControlsInput::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return true;  // the finger events tell it
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            const engine::float2 at{static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
            if (e.button.button == SDL_BUTTON_RIGHT) {
                SetSprint(SprintSource::MouseRight, down);
                return true;
            }
            if (e.button.button != SDL_BUTTON_LEFT) return false;
            if (down) {
                Down(kMouse, at, true);
            } else {
                // The end position is sent as a move first, because Up carries no position to its
                // target.
                Move(kMouse, at, true);
                Up(kMouse, true);
            }
            return true;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
            Move(kMouse, {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}, true);
            return true;
        case SDL_FINGERDOWN:
            // SDL gives finger positions as fractions of the window: 0.5 across a window 1280 wide
            // is 640.
            Down(e.tfinger.fingerId, {e.tfinger.x * window_.x, e.tfinger.y * window_.y}, false);
            return true;
        case SDL_FINGERMOTION:
            Move(e.tfinger.fingerId, {e.tfinger.x * window_.x, e.tfinger.y * window_.y}, false);
            return true;
        case SDL_FINGERUP:
            Move(e.tfinger.fingerId, {e.tfinger.x * window_.x, e.tfinger.y * window_.y}, false);
            Up(e.tfinger.fingerId, false);
            return true;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = e.type == SDL_KEYDOWN;
            switch (e.key.keysym.scancode) {
                // Key repeat sends further key-down events; they set the same count to 1 again,
                // and Sync sees no change.
                case SDL_SCANCODE_SPACE: SetSprint(SprintSource::Space, down); return true;
                case SDL_SCANCODE_LSHIFT: SetSprint(SprintSource::LeftShift, down); return true;
                case SDL_SCANCODE_RSHIFT: SetSprint(SprintSource::RightShift, down); return true;
                default: break;
            }
            // Keys that neither sprint nor steer return false, which leaves them to the caller.
            if (!platform.HandleEvent(e)) return false;
            PublishAxes();
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            switch (e.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_A: SetSprint(SprintSource::PadA, down); return true;
                case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: SetSprint(SprintSource::PadLeftShoulder, down); return true;
                case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: SetSprint(SprintSource::PadRightShoulder, down); return true;
                default: return false;
            }
        }
        case SDL_CONTROLLERAXISMOTION:
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
                // The trigger reports its travel, not presses, so every motion event decides anew:
                // 16384 is still released, 16385 is held.
                SetSprint(SprintSource::PadTrigger, e.caxis.value > kTriggerPressed);
                return true;
            }
            if (!platform.HandleEvent(e)) return false;
            PublishAxes();
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            // The pad's sprint sources are let go here too; otherwise a button held while the pad
            // is unplugged could keep the snake sprinting. False lets the caller handle the
            // removal as well.
            platform.HandleEvent(e);
            for (SprintSource s : {SprintSource::PadA, SprintSource::PadLeftShoulder, SprintSource::PadRightShoulder,
                                   SprintSource::PadTrigger})
                SetSprint(s, false);
            PublishAxes();
            return false;
        case SDL_WINDOWEVENT:
            // Releases that happen while another window has the focus may not arrive here, so
            // whatever is held is let go now.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseEverything();
            return false;
        default:
            return false;
    }
}

void ControlsInput::Down(SDL_FingerID id, engine::float2 at, bool isMouse) {
    // A second press with the same id ends the first one, so its target gets a release and the
    // screen sprint count stays balanced.
    if (pointers_.contains(id)) Up(id, isMouse);
    if (isMouse) uiPointer.position = at;
    const engine::float2 screen = ToScreen(at);
    Target target = Target::None;
    // The screens see a single pointer. A finger may not take a widget while that pointer is down,
    // but the mouse may.
    const bool widgetFree = isMouse || !uiPointer.down;
    // The order decides who wins where areas overlap: widgets lie over the sprint control, which
    // comes before both ways of steering.
    if (isOverWidget && isOverWidget(at) && widgetFree) {
        target = Target::Widget;
    } else if (layer_.LayerActive() && layer_.sprintButton.Contains(screen)) {
        target = Target::Sprint;
        layer_.sprintButton.pressed = true;
        SetSprint(SprintSource::Screen, true);
    } else if (isMouse && layer_.LayerActive() && layer_.PointerSteering()) {
        target = Target::MouseSprint;
        // The snake is pointed at the click before the sprint starts, so it does not set off in
        // the old direction.
        layer_.PointTo(screen);
        SetSprint(SprintSource::MouseLeft, true);
    } else if (layer_.PointerDown(screen)) {
        target = Target::Steering;
    } else if (isMouse) {
        target = Target::Widget;  // nothing took it: the screens see a click on empty space
    }
    if (target == Target::Widget) {
        // A finger has not moved the UI pointer yet, so it must be placed before the press is
        // queued, or the click would land at the old spot.
        uiPointer.position = at;
        uiPointer.pending.push_back(true);
    }
    // A press that hit nothing is stored too, so it stays without a target even if it slides onto
    // a control.
    pointers_[id] = target;
}

void ControlsInput::Move(SDL_FingerID id, engine::float2 at, bool isMouse) {
    const auto it = pointers_.find(id);
    const Target target = it != pointers_.end() ? it->second : Target::None;
    // The mouse moves the UI pointer without a press, which lets widgets see it hover; a finger
    // does so while it holds a widget.
    if (isMouse || target == Target::Widget) uiPointer.position = at;
    if (isMouse) layer_.PointTo(ToScreen(at));
    if (target == Target::Steering) layer_.Drag(ToScreen(at));
}

void ControlsInput::Up(SDL_FingerID id, bool) {
    const auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    switch (it->second) {
        case Target::Widget: uiPointer.pending.push_back(false); break;
        case Target::Sprint:
            SetSprint(SprintSource::Screen, false);
            // With two fingers on the control the first release leaves a count of 1, and the
            // button stays drawn as pressed until the second.
            if (!SprintHeld(SprintSource::Screen)) layer_.sprintButton.pressed = false;
            break;
        case Target::MouseSprint: SetSprint(SprintSource::MouseLeft, false); break;
        case Target::Steering: layer_.PointerUp(); break;
        case Target::None: break;
    }
    pointers_.erase(it);
}

// The screen control counts its holders, while other sources are simply on or off. Space and Shift
// are separate sources, so releasing one of them does not end a sprint the other still holds.
void ControlsInput::SetSprint(SprintSource s, bool held) {
    int& count = held_[static_cast<int>(s)];
    if (s == SprintSource::Screen) {
        count = std::max(0, count + (held ? 1 : -1));  // several fingers may hold the control
    } else {
        count = held ? 1 : 0;
    }
    Sync();
}

void ControlsInput::ReleaseEverything() {
    // Up erases the entry it handles, so the loop takes the first one afresh each time and ends
    // when the map is empty.
    while (!pointers_.empty()) {
        const SDL_FingerID id = pointers_.begin()->first;
        Up(id, id == kMouse);
    }
    held_.fill(0);
    layer_.sprintButton.pressed = false;
    platform.Clear();
    PublishAxes();
    // Sprints held by keys or the pad have no pointer to release, so this call is what ends them.
    Sync();
}

void ControlsInput::PublishAxes() {
    AxisRegistry& axes = AxisRegistry::Instance();
    axes.SetPlatformAxis(kHorizontalAxis, platform.Horizontal());
    axes.SetPlatformAxis(kVerticalAxis, platform.Vertical());
}

void ControlsInput::Sync() {
    bool any = false;
    for (const int count : held_) any = any || count > 0;
    // Held inputs are kept while the layer is down: the sprint stops when it goes and resumes when
    // it returns with a key still held.
    const bool want = any && layer_.LayerActive();
    // Passing on changes alone keeps a per-frame call from starting the same sprint again.
    if (want == sprinting_) return;
    sprinting_ = want;
    if (onSprint) {
        onSprint(want);
    } else {
        CallHook(layer_.Services().controller.SnakeSpeedManager, want);
    }
}
