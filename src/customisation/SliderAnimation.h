#pragma once
// A drawer behind a gear button: the panel slides between a lower (closed) and an upper (open)
// vertical position. Whenever the drawer is enabled it starts closed, at the lower position. A
// press of the gear starts a slide towards the other end: every frame the unscaled frame time is
// added to t (from 0) and the panel moves by the linear blend from where it is to the target by
// t, until t reaches 1, when it lands exactly on the target. The horizontal position never changes.
#include "engine/Math.h"

class SliderAnimation {
public:
    // The panel's anchored position; y is what slides.
    engine::float2 contentPanel{0, 0};
    bool isOpen = false;
    // Authored ends of the slide, in the panel's own units (here: 0 hidden, 1 fully out).
    float lowerPosition = 0;
    float upperPosition = 1;

    void OnEnable();
    // Flips `isOpen` and slides towards the upper position when it was closed, the lower one when
    // it was open. A press during a slide starts the new slide from where the panel is.
    void GearButtonClicked();
    // One frame of the slide, `unscaledDeltaTime` seconds of real time.
    void Update(float unscaledDeltaTime);
    [[nodiscard]] bool Sliding() const { return sliding_; }

private:
    bool sliding_ = false;
    float t_ = 0;
    float target_ = 0;
};
