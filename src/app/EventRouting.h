#pragma once
// Where an input event of the window (or of a scripted session, which sends the same events) goes:
// going back (Esc, a gamepad's B) to the screen stack, focus keys to the stack's focus, and
// everything else to the controls.
#include <SDL.h>

class ControlsInput;
class ScreenStack;

enum class Routed { Taken, Quit, ToControls };

// Routes `e`; the caller hands ToControls events to ControlsInput::HandleEvent.
[[nodiscard]] Routed RouteEvent(const SDL_Event& e, ScreenStack& stack);
