/*
 * Turns the saved steering preferences into a style and a help text key, and times the note that
 * shows it. Start picks the text and the first state, Step moves the note from Up through Fading
 * to Hidden, and Stop cuts that short. Step and Stop do nothing once it is Hidden, so one Start
 * leads to at most one save.
 */
#include "controls/SteeringHint.h"

#include <algorithm>

#include "core/PrefKeys.h"

SteeringStyle SavedSteeringStyle(const engine::PlayerPrefs& prefs) {
    if (prefs.Get(kPointerSteering) != 0) return SteeringStyle::Pointer;
    return prefs.Get(kJoystickControlMode) != 0 ? SteeringStyle::Joystick : SteeringStyle::Arrow;
}

std::string_view SteeringHelpKey(const engine::PlayerPrefs& prefs) {
    const bool left = prefs.Get(kJoystickControlHand) == 1;
    switch (SavedSteeringStyle(prefs)) {
        case SteeringStyle::Pointer: return "steer.pointer";
        case SteeringStyle::Arrow: return left ? "steer.dragLeft" : "steer.dragRight";
        case SteeringStyle::Joystick: return "steer.stick";
    }
    return "steer.pointer";
}

void SteeringHint::Start(const engine::PlayerPrefs& prefs) {
    steered_ = false;
    seconds_ = 0;
    textKey_ = SteeringHelpKey(prefs);
    state_ = prefs.Get(kSteeringHintShown) != 0 ? State::Hidden : State::Up;
}

void SteeringHint::Step(float seconds, engine::PlayerPrefs& prefs) {
    if (state_ == State::Hidden) return;
    seconds_ += std::max(seconds, 0.0f);
    // Steering at 2 s starts the fade at 4 s; steering at 7 s starts it on the next step.
    if (state_ == State::Up && seconds_ >= (steered_ ? kMinSeconds : kMaxSeconds)) {
        state_ = State::Fading;
        // Both states share this clock, so the fade must count from 0; otherwise it would be over
        // in this same call.
        seconds_ = 0;
    }
    if (state_ == State::Fading && seconds_ >= kFadeSeconds) {
        state_ = State::Hidden;
        Remember(prefs);
    }
}

void SteeringHint::Stop(engine::PlayerPrefs& prefs) {
    if (state_ == State::Hidden) return;
    if (steered_ || state_ == State::Fading) Remember(prefs);
    state_ = State::Hidden;
}

float SteeringHint::Alpha() const {
    switch (state_) {
        case State::Hidden: return 0;
        case State::Up: return 1;
        case State::Fading: return std::clamp(1 - seconds_ / kFadeSeconds, 0.0f, 1.0f);
    }
    return 0;
}

void SteeringHint::Remember(engine::PlayerPrefs& prefs) {
    prefs.Set(kSteeringHintShown, 1);
    prefs.Save();
}
