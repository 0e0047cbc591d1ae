#pragma once
// How the player steers, as the saved settings have it, and the first match's note that says so.
//
// The note comes up when a match starts, until a match has shown it through: it stays up at least
// kMinSeconds, fades once the player has steered (or after kMaxSeconds whatever happens), and the
// preferences then remember it ("PREFS_STEERING_HINT_SHOWN"), so later matches go without it. A
// match that ends before the player has steered or the note has run its time shows it again next
// time.
#include <string_view>

#include "engine/PlayerPrefs.h"

enum class SteeringStyle {
    Pointer,   // the snake heads for the mouse pointer; the left button sprints
    Arrow,     // press and drag on one half of the screen bends an arrow around the snake
    Joystick,  // an on-screen stick with a fixed base
};

// The style the saved settings give a mouse ("PREFS_POINTER_STEERING", then
// "PREFS_JOYSTICK_CONTROL_MODE"). Fingers always get the touch style (Arrow or Joystick).
[[nodiscard]] SteeringStyle SavedSteeringStyle(const engine::PlayerPrefs& prefs);
// The key of the line that tells the player how to steer with the saved style and hand.
[[nodiscard]] std::string_view SteeringHelpKey(const engine::PlayerPrefs& prefs);

class SteeringHint {
public:
    static constexpr float kMinSeconds = 4.0f;
    static constexpr float kMaxSeconds = 10.0f;
    static constexpr float kFadeSeconds = 0.6f;

    // A match starts: the note comes up unless it has been shown through before.
    void Start(const engine::PlayerPrefs& prefs);
    // The player steered (a key, a stick, the pointer moving, a drag).
    void Steered() { steered_ = true; }
    // Advances the note by `seconds`; when its fade ends it is remembered in `prefs` (and saved).
    void Step(float seconds, engine::PlayerPrefs& prefs);
    // The match ends: the note goes at once, remembered when the player had steered.
    void Stop(engine::PlayerPrefs& prefs);

    [[nodiscard]] bool Visible() const { return state_ != State::Hidden; }
    // 1 while up, falling to 0 over the fade.
    [[nodiscard]] float Alpha() const;
    // The line to show: SteeringHelpKey of the settings at the start.
    [[nodiscard]] std::string_view TextKey() const { return textKey_; }

private:
    enum class State { Hidden, Up, Fading };
    void Remember(engine::PlayerPrefs& prefs);

    State state_ = State::Hidden;
    float seconds_ = 0;  // since it came up, or since the fade began
    bool steered_ = false;
    std::string_view textKey_;
};
