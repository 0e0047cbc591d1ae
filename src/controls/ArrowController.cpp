/*
 * Turns a touch drag into two virtual steering axes and draws an arrow near the snake's screen
 * position that points the same way. OnPointerDown seeds direction and distance, OnDrag replaces
 * them from the finger, and Update places and turns the image from them while a touch lasts.
 * Lifting the finger hides the arrow but leaves the axes at their last values.
 */
#include "controls/ArrowController.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/Scene.h"

namespace {

constexpr const char* kFadeRoutine = "FadeIn";
constexpr float kDegreesPerRadian = 57.29578f;

} // namespace

ArrowController::ArrowController(std::string name, ArrowPicture& picture, ScreenCenterSource screenCenter,
                                 ForwardSource forward)
    : Behaviour(std::move(name)), _arrowImage(&picture), screenCenter_(std::move(screenCenter)),
      forward_(std::move(forward)) {
    assert(screenCenter_ && forward_ && "the arrow needs the snake's screen position and the tracker's direction");
}

// The axes are built once, so enabling again keeps their last values. The registry gets the
// addresses of these members, so OnDisable has to take them out again.
void ArrowController::CreateVirtualAxes() {
    if (!axesCreated_) {
        HorizintalAxis = VirtualAxis{HorizontalAxisName, 0};
        VerticalAxis = VirtualAxis{VerticalAxisName, 0};
        axesCreated_ = true;
    }
    AxisRegistry& registry = AxisRegistry::Instance();
    registry.RegisterVirtualAxis(&HorizintalAxis);
    registry.RegisterVirtualAxis(&VerticalAxis);
}

void ArrowController::OnEnable() {
    _screenCenter = screenCenter_();
    _arrowImage->active = true;
    _arrowImage->alpha = 1;
    CreateVirtualAxes();
    _arrowImage->alpha = 0;
}

void ArrowController::OnDisable() {
    StopCoroutine(kFadeRoutine);
    _arrowImage->active = false;
    isArrowMoving = false;
    AxisRegistry& registry = AxisRegistry::Instance();
    registry.UnRegisterVirtualAxis(&HorizintalAxis);
    registry.UnRegisterVirtualAxis(&VerticalAxis);
}

void ArrowController::OnPointerDown(engine::float2 position) {
    isArrowMoving = true;
    _arrowImage->active = true;
    _arrowImage->position = screenCenter_() + engine::float2{defaultArrowPosition.x, defaultArrowPosition.y};
    _distance = _startPositionDistance;
    // The tracker's forward direction as it is: a touch starts the arrow where the snake heads.
    _normalizedDifference = forward_();
    // The drag origin lies behind the touch, against the heading, so a small first drag bends the
    // current direction instead of replacing it. Heading (1, 0) and a touch at (200, 100) put it
    // at (200 - _startPositionDistance, 100).
    _startPoisition = position - _normalizedDifference * _startPositionDistance;
    StopCoroutine(kFadeRoutine);
    StartCoroutine(FadeIn(), kFadeRoutine);
}

void ArrowController::OnDrag(engine::float2 position) {
    const engine::float2 difference = position - _startPoisition;
    _normalizedDifference = engine::Normalize(difference);
    _distance = std::clamp(engine::Length(difference) / _smoothDistance + _minDistance, _minDistance, _maxDistance);
    HorizintalAxis.Update(_normalizedDifference.x);
    VerticalAxis.Update(_normalizedDifference.y);
}

void ArrowController::OnPointerUp() {
    isArrowMoving = false;
    StopCoroutine(kFadeRoutine);
    _arrowImage->active = false;
}

void ArrowController::Update() {
    if (!isArrowMoving) return;
    _screenCenter = screenCenter_();
    _arrowImage->position = _screenCenter + _normalizedDifference * _distance;
    // Zero degrees is along +x; a direction of (0, 1) gives 90.
    _arrowImage->rotationDegrees = std::atan2(_normalizedDifference.y, _normalizedDifference.x) * kDegreesPerRadian;
}

// Starts from the image's present alpha, so a fade cut short by a new touch goes on from where it
// stopped. A step past 1 is not written; exactly 1 follows a frame later.
engine::Routine ArrowController::FadeIn() {
    float alpha = _arrowImage->alpha;
    for (;;) {
        alpha += GetScene().time.deltaTime * _fadeInSpeed;
        if (alpha > 1) break;
        _arrowImage->alpha = alpha;
        co_await engine::NextFrame{};
    }
    co_await engine::NextFrame{};
    _arrowImage->alpha = 1;
}
