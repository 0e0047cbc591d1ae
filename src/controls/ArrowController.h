#pragma once
// The arrow control: a touch area on one side of the screen. Touching and dragging bends an arrow
// drawn around the player's snake, and the drag direction becomes the steering direction, written
// to the "Horizontal" and "Vertical" axes as a unit vector.
//
// The drag origin is placed `_startPositionDistance` pixels behind the touch point along the
// player tracker's forward direction, so small finger movements bend the current direction gently
// instead of replacing it. Releasing keeps the axes, so the snake goes on in the last direction.
//
// Activating an area registers its two axes; deactivating it unregisters them. Positions are
// screen pixels, y up (ScreenSpace.h).
#include <functional>

#include "controls/InputAxes.h"
#include "controls/ScreenSpace.h"
#include "engine/Behaviour.h"
#include "engine/Math.h"

// The arrow picture shared by both arrow areas; the renderer draws it from this state alone.
struct ArrowPicture {
    bool active = false;
    engine::float2 position;     // screen pixels, y up: where the arrow's middle is drawn
    float rotationDegrees = 0;   // about the screen normal, counter-clockwise from the +x axis
    float alpha = 0;             // opacity, 0 … 1; the colour is white

    // Whether anything of it shows.
    [[nodiscard]] bool Visible() const { return active && alpha > 0; }
};

class ArrowController : public engine::Behaviour {
public:
    // Where the player's snake is on screen, and the player tracker's forward direction on the
    // ground (x along world X, y along world Z); both are asked for when needed.
    using ScreenCenterSource = std::function<engine::float2()>;
    using ForwardSource = std::function<engine::float2()>;

    // `picture` outlives the controller.
    ArrowController(std::string name, ArrowPicture& picture, ScreenCenterSource screenCenter, ForwardSource forward);

    // Activation: the snake's screen position, the picture shown opaque white, the axes registered
    // (made on first use), then the picture's opacity set to 0.
    void OnEnable() override;
    // Stops the fade, hides the picture, unregisters the axes.
    void OnDisable() override;
    // While a touch is down: the picture follows the snake and turns with the direction.
    void Update() override;

    // The touch system's notifications on this area.
    void OnPointerDown(engine::float2 position);
    void OnDrag(engine::float2 position);
    void OnPointerUp();

    ArrowPicture* _arrowImage;
    engine::float3 defaultArrowPosition;  // offset from the snake where a touch first shows the arrow
    float _minDistance = 6;
    float _maxDistance = 20;
    float _smoothDistance = 3;
    float _startPositionDistance = 40;
    float _fadeInSpeed = 4;
    float _fadeOutSpeed = 1;      // no control path uses it
    float _moveForwardSpeed = 1;  // no control path uses it
    std::string HorizontalAxisName{kHorizontalAxis};
    std::string VerticalAxisName{kVerticalAxis};
    VirtualAxis HorizintalAxis;
    VirtualAxis VerticalAxis;
    engine::float2 _startPoisition;
    float _distance = 0;
    engine::float2 _normalizedDifference;
    engine::float2 _screenCenter;
    bool isArrowMoving = false;

    // The part of the screen this area answers to; the control layer lays it out.
    ScreenRect area;

private:
    engine::Routine FadeIn();
    void CreateVirtualAxes();

    ScreenCenterSource screenCenter_;
    ForwardSource forward_;
    bool axesCreated_ = false;
};
