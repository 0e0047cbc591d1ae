#pragma once
// The in-match control layer: the two touch steering styles (the arrow control and the fixed
// joystick), each once for the left and once for the right hand, of which only the saved style for
// the saved hand is active; the on-screen sprint control on the other side; pointer steering for a
// mouse; and the feed of the steering into the player's input each frame.
//
// Pointer steering ("PREFS_POINTER_STEERING" 1, the default): once the mouse moves in a match, the
// snake heads for the pointer, without a press. Fingers keep the touch style either way; with 0 a
// mouse drives the touch style too, as a finger would.
//
// Who steers is whoever moved last: keys or a gamepad stick while they are held, the pointer when
// it moves, a touch control when it is dragged. When the keys and the stick are let go, the last
// direction they gave holds until the pointer moves or a touch control is dragged again; the two
// components of a direction always come from the same source.
//
// The layer is the match controller's InGameJoystickCanvas: whenever it is shown the saved settings
// are applied (CheckJoyStickSettings), so a change in the settings takes effect at the next match;
// when it is hidden every control lets go.
//
// One per Game (BuildControls adds it after the match controller). Positions are screen pixels,
// y up (ScreenSpace.h); the window tells the layer its size with SetScreenSize.
#include <functional>

#include "controls/ArrowController.h"
#include "controls/FixedJoystick.h"
#include "controls/ScreenSpace.h"
#include "controls/SteeringHint.h"
#include "core/MatchServices.h"
#include "engine/Behaviour.h"
#include "engine/Math.h"

class GameContext;

// The round on-screen sprint control.
struct SprintButton {
    engine::float2 center;
    float radius = 50;
    bool pressed = false;  // held by a pointer (for drawing)

    [[nodiscard]] bool Contains(engine::float2 p) const { return engine::Distance(p, center) <= radius; }
};

class JoyStickManager : public engine::Behaviour {
public:
    // The sprint control, in shares of the screen's shorter side: its radius and its centre's
    // distance from the side edge and from the bottom edge.
    static constexpr float kSprintRadius = 0.075f;
    static constexpr float kSprintFromEdge = 0.14f;
    static constexpr float kSprintFromBottom = 0.16f;
    // The fixed joystick, in the same shares: how far the stick travels, its base's centre from the
    // side edge and from the bottom edge, and the base's drawn radius in stick travels.
    static constexpr float kJoystickRange = 0.085f;
    static constexpr float kJoystickFromEdge = 0.2f;
    static constexpr float kJoystickFromBottom = 0.22f;
    static constexpr float kJoystickBaseScale = 1.35f;

    // Where a world position is on screen (pixels, y up).
    using WorldToScreen = std::function<engine::float2(engine::float3)>;

    // `game` outlives the manager.
    explicit JoyStickManager(GameContext& game);

    // Adds the four controls to the scene (inactive) and follows the control layer.
    void OnCreate() override;
    // Feeds the steering axes into the spawner's player input.
    void Update() override;
    void OnDestroy() override;

    // Applies the saved control mode and hand ("PREFS_JOYSTICK_CONTROL_MODE",
    // "PREFS_JOYSTICK_CONTROL_HAND", "initialJ"). Runs whenever the control layer is shown.
    void CheckJoyStickSettings();

    // Whether the control layer is up (the match controller's InGameJoystickCanvas).
    [[nodiscard]] bool LayerActive() const;

    // Lays the controls out for a screen of `width` × `height` pixels.
    void SetScreenSize(float width, float height);
    [[nodiscard]] engine::float2 ScreenSize() const { return screenSize_; }

    // A pointer of the touch system, at a screen position. PointerDown is true when the active
    // steering control took the pointer; Drag and PointerUp then go to it.
    bool PointerDown(engine::float2 position);
    void Drag(engine::float2 position);
    void PointerUp();

    // Whether a mouse steers by pointing in this match (the setting as the layer last came up).
    [[nodiscard]] bool PointerSteering() const { return pointerSteering_; }
    // The mouse pointer is at `position`. With pointer steering in a match, the snake heads there
    // from now on, unless it is where the pointer was last seen (the pointer has not moved).
    void PointTo(engine::float2 position);
    // Pointing closer to the snake than this share of the screen's height keeps the last heading.
    static constexpr float kPointerDeadZone = 0.02f;

    // The player's snake on screen: the player tracker through `worldToScreen`.
    [[nodiscard]] engine::float2 TrackerOnScreen() const;
    // The player tracker's forward direction on the ground: along the player's head, else world +Z.
    [[nodiscard]] engine::float2 TrackerForward() const;

    // The scene references of the layer.
    FixedJoystick* selectedJoyStick = nullptr;
    FixedJoystick* leftJoyStick = nullptr;
    FixedJoystick* rightJoyStick = nullptr;
    ArrowController* leftArrowController = nullptr;
    ArrowController* rightArrowController = nullptr;
    ArrowPicture arrowImage;
    SprintButton sprintButton;
    // The first match's note on how to steer.
    SteeringHint steeringHint;

    // Set by the window from its camera; until then the snake is taken to be mid-screen.
    WorldToScreen worldToScreen;

    // The hooks to the match controller (the sprint control).
    [[nodiscard]] MatchServices& Services() const;

    inline static JoyStickManager* instance = nullptr;

private:
    void ApplySettings();
    void OnLayerShown();
    void OnLayerHidden();
    [[nodiscard]] ArrowController* ActiveArrow() const;

    GameContext& game_;
    engine::float2 screenSize_{1280, 720};
    enum class Grab { None, Arrow, Joystick } grab_ = Grab::None;
    // Who steers (see the top): the touch controls' axes, the held or last keys, or the pointer.
    enum class Steerer { Touch, Keys, Pointer } steerer_ = Steerer::Touch;
    engine::float2 keyDirection_;     // the last direction the keys or the stick gave
    bool pointerSteering_ = false;
    bool pointerSeen_ = false;        // the pointer has been seen in this match
    engine::float2 pointerAt_;        // where, screen pixels
    engine::float2 pointerHeading_;   // the last heading toward it (zero: keep the snake's own)
    // The layer's hooks as they were before this manager wrapped them.
    std::function<void()> previousOnShow_, previousOnHide_;
};
