#pragma once
// Scripted sessions: the game played from a text file of steps, one a line, for tests and for
// anyone checking the game from outside. The game runs offscreen (drawn each frame with the
// software renderer, so pointer presses reach the drawn controls) or headless (drawn only for a
// shot), on the virtual clock.
//
//   # a comment; blank lines are skipped
//   wait SECONDS              play on for that much game time
//   frames N                  play N frames
//   press NAME                press a control by its stable name (home.classic, gameover.home)
//   key NAME [down|up]        a key (Escape, Return, Tab, Up, Space, W, ...), pressed and let go
//                             unless down or up is given
//   type TEXT                 text typed into the focused field
//   pointer down|move|up X Y  the mouse at window pixels X, Y
//   shot FILE.png             a picture of the window as it is
//   dump FILE.json            the world as JSON
//   expect-screen NAME        the screen on top must be NAME (home, match, gameover, ...)
//   expect-pref KEY VALUE     the store must hold VALUE under KEY: a whole number, a number with
//                             a point (a float, to 4 places), a text, or "missing"
//   expect-steering NAME      the steering control shown must be NAME: arrow-left, arrow-right,
//                             joystick-left, joystick-right or none
//   controls                  print the names of the controls that can be pressed, one a line
//   clock +HOURS              move the game's calendar on by HOURS (may be fractional)
//   autopilot on|off          let the autopilot steer the player's snake, as headless play does
//   sdk TEXT                  hand TEXT to the receiver of the publisher's SDK, as the phone side
//                             would between frames ({"type":7,"msg":"1"} ends a rewarded video)
//   network up|down           from now on the device has a network, or has none, whatever the
//                             machine's interfaces say (videos are offered only with one)
//
// Exit codes: 0 at the end of the script; 1 when an expect step fails, a press names a control
// that is not on screen, or a shot or dump cannot be written (the message names the line); 2 when a
// line cannot be read (before anything runs).
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameContext.h"

struct ScriptStep {
    enum class Kind { Wait, Frames, Press, Key, Type, Pointer, Shot, Dump, ExpectScreen, Controls, Clock, Autopilot, ExpectPref, ExpectSteering, Sdk, Network };
    enum class Phase { Tap, Down, Up, Move };
    Kind kind = Kind::Frames;
    int line = 0;
    double number = 0;  // seconds, frames, hours
    std::string text;   // control, key, typed text, file, screen, preference key, steering control
    std::string value;  // the preference's value expected
    Phase phase = Phase::Tap;
    float x = 0, y = 0;
};

// The steps of `script`, or none with `error` set to "line N: what is wrong".
[[nodiscard]] std::optional<std::vector<ScriptStep>> ParseScript(std::string_view script, std::string& error);

// The step names and their forms, for --help.
[[nodiscard]] std::string ScriptHelp();

struct ScriptOptions {
    GameOptions game;
    bool headless = false;        // draw only for shots
    int width = 1280, height = 720;
    std::string name = "script";  // how messages name the script
};

// Plays `steps`; `out` gets what `controls` prints, `err` the one-line messages. Returns the exit code.
int RunScript(const std::vector<ScriptStep>& steps, const ScriptOptions& options,
              const std::function<void(const std::string&)>& out, const std::function<void(const std::string&)>& err);
