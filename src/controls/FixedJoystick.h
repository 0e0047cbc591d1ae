#pragma once
// The on-screen joystick widget: a stick inside a base. The stick's offset from the base, relative
// to the movement range, gives the "Horizontal" and "Vertical" axes; releasing it returns the stick
// to the base and sets both axes to 0, so the snake keeps its heading. The axes are registered
// while the widget is active. Positions are screen pixels, y up (ScreenSpace.h).
#include "controls/InputAxes.h"
#include "engine/Behaviour.h"
#include "engine/Math.h"

class FixedJoystick : public engine::Behaviour {
public:
    explicit FixedJoystick(std::string name);

    void OnEnable() override;
    void OnDisable() override;

    // A touch at `position`: taken (true) when it lands on the widget. A floating widget moves its
    // base under the finger first.
    bool OnPointerDown(engine::float2 position);
    void OnDrag(engine::float2 position);
    void OnPointerUp();

    // The stick's offset axes, -1 … 1 each (the offset is clamped to the movement range).
    [[nodiscard]] engine::float2 Value() const { return {horizontal.value, vertical.value}; }
    // Whether the widget is drawn at all: hidden when released if so configured.
    [[nodiscard]] bool Visible() const { return IsActive() && childrenVisible && (held || !hideOnRelease); }

    engine::float2 basePosition;  // the base's middle
    float movementRange = 60;     // pixels the stick may move away from the base
    float touchRadius = 90;       // how far from the base's middle a touch still takes the stick

    // How the widget behaves; the control layer sets all three for the fixed style.
    bool fixedBase = true;       // the base never moves
    bool jumpToFinger = false;   // a touch moves the base under the finger
    bool hideOnRelease = false;  // the widget disappears while not held
    bool childrenVisible = true; // the base and stick pictures are shown

    engine::float2 stickPosition;  // where the stick is drawn
    bool held = false;
    VirtualAxis horizontal{std::string(kHorizontalAxis), 0};
    VirtualAxis vertical{std::string(kVerticalAxis), 0};
};
