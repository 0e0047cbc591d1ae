#pragma once
// The in-match control layer: the two steering styles (the arrow control and the fixed joystick),
// each once for the left and once for the right hand, of which only the saved style for the saved
// hand is active; the on-screen sprint control on the other side; and the feed of the steering
// axes into the player's input each frame.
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
#include "core/MatchServices.h"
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
    // The layer's hooks as they were before this manager wrapped them.
    std::function<void()> previousOnShow_, previousOnHide_;
};
