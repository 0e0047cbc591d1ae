/*
 * A press only sets the target and restarts t; Update then moves the panel.
 */
#include "customisation/SliderAnimation.h"

void SliderAnimation::OnEnable() {
    isOpen = false;
    contentPanel.y = lowerPosition;
    sliding_ = false;
}

void SliderAnimation::GearButtonClicked() {
    target_ = isOpen ? lowerPosition : upperPosition;
    isOpen = !isOpen;
    t_ = 0;
    sliding_ = true;
}

void SliderAnimation::Update(float unscaledDeltaTime) {
    if (!sliding_) return;
    t_ += unscaledDeltaTime > 0 ? unscaledDeltaTime : 0;
    if (t_ >= 1) {
        contentPanel.y = target_;
        sliding_ = false;
        return;
    }
    // The blend starts from the current position, so steps of 0.25 from 0 towards 1 give 0.25,
    // 0.625, 0.90625, then 1.
    contentPanel.y = engine::Lerp(contentPanel.y, target_, t_);
}
