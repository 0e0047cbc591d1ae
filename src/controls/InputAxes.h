#pragma once
// The steering axes: the registry of named on-screen axes that the touch controls feed, and the
// platform's own axes of the same names (keyboard arrows and WASD, a gamepad's left stick).
//
// Reading "Horizontal" or "Vertical" gives the platform axis when it is not zero, otherwise the
// first registered on-screen axis of that name whose value is not about zero, otherwise 0. Several
// controls may register an axis of one name; at any time only the controls of one style and one
// hand are active, so only one of them feeds it. The player's steering in a match takes the two
// sources apart instead and never mixes one axis of each (JoyStickManager.h).
#include <SDL.h>

#include <bitset>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/GlobalObject.h"

inline constexpr std::string_view kHorizontalAxis = "Horizontal";
inline constexpr std::string_view kVerticalAxis = "Vertical";

// One named axis of an on-screen control, in -1 … 1.
struct VirtualAxis {
    std::string name;
    float value = 0;

    void Update(float v) { value = v; }
};

// The process-wide registry of steering axes (one per Game: it is released with the Game's other
// process-wide objects). It does not own the on-screen axes; a control unregisters its axes before
// they go away.
class AxisRegistry : public GlobalObject<AxisRegistry> {
public:
    // Adds `axis` after the ones registered so far; registering the same axis twice keeps it once.
    void RegisterVirtualAxis(VirtualAxis* axis);
    // Silent when `axis` is not registered.
    void UnRegisterVirtualAxis(VirtualAxis* axis);
    [[nodiscard]] bool IsRegistered(const VirtualAxis* axis) const;

    // The platform's own value of axis `name` (keyboard, gamepad), kept until set again.
    void SetPlatformAxis(std::string_view name, float value);
    // The value a steering reader sees (the rule at the top of this file).
    [[nodiscard]] float GetAxis(std::string_view name) const;
    // The two sources apart: the platform's own value of `name`, and the first registered
    // on-screen axis of that name that is not about zero (else 0).
    [[nodiscard]] float PlatformAxis(std::string_view name) const;
    [[nodiscard]] float OnScreenAxis(std::string_view name) const;

private:
    std::vector<VirtualAxis*> axes_;  // registration order
    std::map<std::string, float, std::less<>> platform_;
};

// The platform's axes from SDL events: the arrow keys and WASD (by key position, so they sit under
// the same fingers on any layout) and a gamepad's left stick. Keys win over the stick.
class PlatformAxes {
public:
    // Sticks closer to the centre than this (as a fraction of full tilt) read as centred.
    static constexpr float kStickDeadZone = 0.2f;

    // Takes key and gamepad-axis events; true when the event was one of the steering inputs.
    bool HandleEvent(const SDL_Event& e);
    // Forgets every held key and centres the stick (the window lost focus, the pad went away).
    void Clear();

    [[nodiscard]] float Horizontal() const;
    [[nodiscard]] float Vertical() const;

private:
    [[nodiscard]] bool Held(SDL_Scancode a, SDL_Scancode b) const { return keys_[a] || keys_[b]; }

    std::bitset<SDL_NUM_SCANCODES> keys_;
    float stickX_ = 0, stickY_ = 0;  // -1 … 1, y up
};
