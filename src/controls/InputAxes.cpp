/*
 * Merges the sources of steering into one value per axis name. PlatformAxes builds up key and
 * stick state from events and works out its axes when asked; they reach AxisRegistry once a caller
 * passes them to SetPlatformAxis. The registry also holds pointers to the on-screen controls' axes
 * and reads their current values in GetAxis, where a platform value other than 0 comes first.
 */
#include "controls/InputAxes.h"

#include <algorithm>
#include <cmath>

namespace {

// On-screen axes closer to zero than this count as untouched.
constexpr float kApproximatelyZero = 1e-6f;

// A stick axis reading in -1 … 1 with the dead zone taken out, so a slight tilt starts from 0.
float StickValue(Sint16 raw) {
    // The raw range is lopsided: -32768 / 32767 falls just below -1, hence the clamp.
    const float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
    const float magnitude = std::fabs(v);
    if (magnitude < PlatformAxes::kStickDeadZone) return 0;
    // The rest of the travel is stretched to the full range. With a dead zone of 0.2, for
    // instance, a tilt of 0.6 would give 0.4 / 0.8 = 0.5.
    return std::copysign((magnitude - PlatformAxes::kStickDeadZone) / (1 - PlatformAxes::kStickDeadZone), v);
}

bool IsSteeringKey(SDL_Scancode s) {
    switch (s) {
        case SDL_SCANCODE_LEFT: case SDL_SCANCODE_RIGHT: case SDL_SCANCODE_UP: case SDL_SCANCODE_DOWN:
        case SDL_SCANCODE_A: case SDL_SCANCODE_D: case SDL_SCANCODE_W: case SDL_SCANCODE_S:
            return true;
        default:
            return false;
    }
}

} // namespace

void AxisRegistry::RegisterVirtualAxis(VirtualAxis* axis) {
    // A repeated registration is ignored, so one unregistration is enough to remove an axis. The
    // registry stores the bare pointer, so an axis must be unregistered before it is destroyed.
    if (axis == nullptr || IsRegistered(axis)) return;
    axes_.push_back(axis);
}

void AxisRegistry::UnRegisterVirtualAxis(VirtualAxis* axis) {
    const auto it = std::find(axes_.begin(), axes_.end(), axis);
    if (it != axes_.end()) axes_.erase(it);
}

bool AxisRegistry::IsRegistered(const VirtualAxis* axis) const {
    return std::find(axes_.begin(), axes_.end(), axis) != axes_.end();
}

void AxisRegistry::SetPlatformAxis(std::string_view name, float value) {
    const auto it = platform_.find(name);
    if (it != platform_.end()) {
        it->second = value;
    } else {
        platform_.emplace(std::string(name), value);
    }
}

float AxisRegistry::GetAxis(std::string_view name) const {
    if (const float platform = PlatformAxis(name); platform != 0) return platform;
    return OnScreenAxis(name);
}

float AxisRegistry::PlatformAxis(std::string_view name) const {
    const auto it = platform_.find(name);
    return it != platform_.end() ? it->second : 0;
}

float AxisRegistry::OnScreenAxis(std::string_view name) const {
    // Several controls may register the same name. The first one registered that is not near 0
    // wins, so a centred joystick does not hide another control's direction.
    for (const VirtualAxis* axis : axes_)
        if (axis->name == name && std::fabs(axis->value) > kApproximatelyZero) return axis->value;
    return 0;
}

bool PlatformAxes::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const SDL_Scancode s = e.key.keysym.scancode;
            if (!IsSteeringKey(s)) return false;
            keys_[s] = e.type == SDL_KEYDOWN;
            return true;
        }
        case SDL_CONTROLLERAXISMOTION:
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
                stickX_ = StickValue(e.caxis.value);
                return true;
            }
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
                stickY_ = -StickValue(e.caxis.value);  // the pad's y grows downwards
                return true;
            }
            return false;
        case SDL_CONTROLLERDEVICEREMOVED:
            // Without this the last tilt would go on steering after the pad is gone. Held keys are
            // not touched.
            stickX_ = stickY_ = 0;
            return false;
        default:
            return false;
    }
}

void PlatformAxes::Clear() {
    keys_.reset();
    stickX_ = stickY_ = 0;
}

float PlatformAxes::Horizontal() const {
    // Opposite keys cancel to 0, and the stick then decides, as it does with no key down.
    const float keys = static_cast<float>(Held(SDL_SCANCODE_RIGHT, SDL_SCANCODE_D)) -
                       static_cast<float>(Held(SDL_SCANCODE_LEFT, SDL_SCANCODE_A));
    return keys != 0 ? keys : stickX_;
}

float PlatformAxes::Vertical() const {
    const float keys = static_cast<float>(Held(SDL_SCANCODE_UP, SDL_SCANCODE_W)) -
                       static_cast<float>(Held(SDL_SCANCODE_DOWN, SDL_SCANCODE_S));
    // The choice is made for this axis alone, so W and a stick tilted sideways steer together; the
    // pair is not scaled to unit length here.
    return keys != 0 ? keys : stickY_;
}
