/*
 * Turns a touch on the on-screen stick into two axis values. OnPointerDown decides whether the
 * touch is taken, OnDrag works for a held stick, and OnPointerUp centres it. Enabling and
 * disabling also centre it, so no old tilt outlives a switch.
 */
#include "controls/FixedJoystick.h"

FixedJoystick::FixedJoystick(std::string name) : Behaviour(std::move(name)) {}

void FixedJoystick::OnEnable() {
    AxisRegistry& registry = AxisRegistry::Instance();
    registry.RegisterVirtualAxis(&horizontal);
    registry.RegisterVirtualAxis(&vertical);
    OnPointerUp();
}

void FixedJoystick::OnDisable() {
    OnPointerUp();
    AxisRegistry& registry = AxisRegistry::Instance();
    registry.UnRegisterVirtualAxis(&horizontal);
    registry.UnRegisterVirtualAxis(&vertical);
}

bool FixedJoystick::OnPointerDown(engine::float2 position) {
    if (!IsActive()) return false;
    if (!fixedBase && jumpToFinger) {
        basePosition = position;
    } else if (engine::Distance(position, basePosition) > touchRadius) {
        return false;
    }
    // This must precede OnDrag, which ignores a stick that is not held.
    held = true;
    OnDrag(position);
    return true;
}

void FixedJoystick::OnDrag(engine::float2 position) {
    if (!held) return;
    engine::float2 offset = position - basePosition;
    const float length = engine::Length(offset);
    // Shortening keeps the direction: with a range of 60, an offset of (90, 120) becomes (36, 48),
    // giving axes 0.6 and 0.8.
    if (length > movementRange) offset = offset * (movementRange / length);
    stickPosition = basePosition + offset;
    horizontal.Update(offset.x / movementRange);
    vertical.Update(offset.y / movementRange);
}

void FixedJoystick::OnPointerUp() {
    held = false;
    stickPosition = basePosition;
    horizontal.Update(0);
    vertical.Update(0);
}
