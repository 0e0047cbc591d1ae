#pragma once
// The input edge of the controls: SDL events become pointer notifications for the screens' widgets,
// the in-match control layer and the sprint control, and values of the platform's steering axes.
// It reads events only, never SDL's polled keyboard or mouse state, so events pushed by a test or
// a recording drive it exactly as a player would.
//
// Pointers: the mouse's left button and every finger. A pointer goes, for the whole of its press,
// to what it first landed on: a screen widget (buttons, panels), the on-screen sprint control,
// the active steering control, or nothing. With pointer steering in a match, the mouse's moves
// point the snake (JoyStickManager::PointTo) and a left press that lands on no widget sprints
// while held; fingers, and mouse events SDL makes from touches, always go the touch way. The
// right mouse button, Space, either Shift and a gamepad's A button, shoulders or right trigger
// sprint as long as they are held; sprinting starts and stops the player's sprint through the
// match controller only while the control layer is up.
#include <SDL.h>

#include <array>
#include <deque>
#include <functional>
#include <map>

#include "controls/InputAxes.h"
#include "engine/Math.h"

class JoyStickManager;

// The pointer as the screens' widgets see it, in SDL window coordinates (y down).
struct UiPointer {
    engine::float2 position{-1e6f, -1e6f};  // far outside until the pointer is first seen
    bool down = false;                      // the button as this UI frame sees it
    std::deque<bool> pending;               // button changes not shown to the screens yet

    // Takes the next button change: one per UI frame, so a press and its release arriving within
    // one frame still make a click.
    void NextFrame() {
        if (pending.empty()) return;
        down = pending.front();
        pending.pop_front();
    }
};

class ControlsInput {
public:
    enum class SprintSource : int {
        Screen, Space, LeftShift, RightShift, MouseRight, MouseLeft, PadA, PadLeftShoulder, PadRightShoulder, PadTrigger, Count
    };

    // `layer` outlives this object. Until `onSprint` is set, sprinting calls the current match
    // controller's SnakeSpeedManager.
    explicit ControlsInput(JoyStickManager& layer);

    // The window's size in window coordinates; the control layer is laid out for it.
    void SetWindowSize(float width, float height);

    // Takes one event. True when the controls used it (the screens still see the mouse's
    // position and its left button unless a control took the press).
    bool HandleEvent(const SDL_Event& e);
    // Once per frame: starts or stops sprinting when the control layer came or went.
    void Sync();

    [[nodiscard]] bool Sprinting() const { return sprinting_; }
    [[nodiscard]] bool SprintHeld(SprintSource s) const { return held_[static_cast<int>(s)] > 0; }

    // Whether a point of the window lies on a screen widget drawn in the last frame.
    std::function<bool(engine::float2 windowPosition)> isOverWidget;
    std::function<void(bool sprint)> onSprint;

    UiPointer uiPointer;
    PlatformAxes platform;

private:
    enum class Target { None, Widget, Sprint, MouseSprint, Steering };
    static constexpr SDL_FingerID kMouse = -1;

    void Down(SDL_FingerID id, engine::float2 windowPosition, bool isMouse);
    void Move(SDL_FingerID id, engine::float2 windowPosition, bool isMouse);
    void Up(SDL_FingerID id, bool isMouse);
    void SetSprint(SprintSource s, bool held);
    void ReleaseEverything();
    void PublishAxes();
    [[nodiscard]] engine::float2 ToScreen(engine::float2 windowPosition) const;

    JoyStickManager& layer_;
    engine::float2 window_{1280, 720};
    std::map<SDL_FingerID, Target> pointers_;
    std::array<int, static_cast<int>(SprintSource::Count)> held_{};
    bool sprinting_ = false;
};
