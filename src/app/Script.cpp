/*
 * Turns a text of steps into ScriptStep values and plays them against one game drawn in memory.
 * ParseScript reads the whole text first and gives up at the first bad line, so a script with a
 * mistake plays nothing. RunScript then walks the steps through a ScriptedSession, which owns the
 * game, its controls and its canvas: input steps go in as SDL events, time passes in Frames, and
 * expect steps compare the state reached so far. Steps share that state, so their order matters.
 * The first failing step ends the run.
 */
#include "app/Script.h"

#include <SDL.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "engine/Numbers.h"
#include "app/Autopilot.h"
#include "app/EventRouting.h"
#include "app/ScreenFit.h"
#include "app/Screenshot.h"
#include "app/WorldDump.h"
#include "controls/CameraManager.h"
#include "controls/Controls.h"
#include "controls/ControlsInput.h"
#include "controls/JoyStickManager.h"
#include "controls/ScreenSpace.h"
#include "core/GameClock.h"
#include "publisher/PublisherSdkCallback.h"
#include "publisher/SDKManager.h"
#include "game/Game.h"
#include "render/GameRenderer.h"
#include "render/ui/ScreenRenderer.h"

namespace {

// Splits at runs of blanks and tabs, so "key  Tab   down" gives three words. The words are views
// into `line` and are valid as long as its text is.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        // Trailing blanks leave an empty range at the end, which must not count as a word.
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// Drops one leading '+', so "+2.5" reads as 2.5, and refuses infinities and NaN. `out` is written
// on success alone.
bool Number(std::string_view text, double& out) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0;
    if (!engine::ParseDouble(text, value) || !std::isfinite(value)) return false;
    out = value;
    return true;
}

// An SDL key name, with the short names a script writer reaches for first.
SDL_Keycode KeyNamed(std::string_view name) {
    if (name == "Esc") name = "Escape";
    if (name == "Enter") name = "Return";
    // Words splits at blanks, so a script cannot write "Left Shift" itself; this short name is the
    // way to reach that key.
    if (name == "Shift") name = "Left Shift";
    // SDL answers SDLK_UNKNOWN for a name it does not know, which ParseScript turns into an error.
    return SDL_GetKeyFromName(std::string(name).c_str());
}

// `name` is compared with the first word of a line; `form` is the text shown in the help and in
// errors.
struct StepForm {
    std::string_view name;
    std::string_view form;
};

// A new step needs an entry here as well as a branch in ParseScript: without the entry it is
// absent from the help, and its errors carry no expected form.
constexpr StepForm kForms[] = {
    {"wait", "wait SECONDS"},
    {"frames", "frames N"},
    {"press", "press NAME"},
    {"key", "key NAME [down|up]"},
    {"type", "type TEXT"},
    {"pointer", "pointer down|move|up X Y"},
    {"shot", "shot FILE.png"},
    {"dump", "dump FILE.json"},
    {"expect-screen", "expect-screen NAME"},
    {"controls", "controls"},
    {"expect-pref", "expect-pref KEY VALUE"},
    {"expect-steering", "expect-steering arrow-left|arrow-right|joystick-left|joystick-right|none"},
    {"clock", "clock +HOURS"},
    {"autopilot", "autopilot on|off"},
    {"sdk", "sdk TEXT"},
    {"network", "network up|down"},
};

} // namespace

std::string ScriptHelp() {
    std::string help;
    for (const StepForm& f : kForms) help += "    " + std::string(f.form) + "\n";
    return help;
}

// Each line is checked for its word count and values before its step is added, so RunScript can
// use the fields without checking them again. Steps keep the order of the text.
std::optional<std::vector<ScriptStep>> ParseScript(std::string_view script, std::string& error) {
    std::vector<ScriptStep> steps;
    int lineNumber = 0;
    std::size_t at = 0;
    // `<=` lets the text after the last newline be read, even when it is empty. "wait 1\n" has 7
    // characters: the first pass sets at to 7, the second reads an empty line and sets it to 8,
    // which ends the loop.
    while (at <= script.size()) {
        // Without a further newline find gives npos, and min turns that into the end of the text.
        const std::size_t end = std::min(script.find('\n', at), script.size());
        std::string_view line = script.substr(at, end - at);
        at = end + 1;
        // Counted before blank and comment lines are skipped, so that messages give the line
        // number an editor shows.
        ++lineNumber;
        // Lines that end in CR LF would otherwise keep the CR in their last word.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::vector<std::string_view> w = Words(line);
        // A comment must begin the line: "wait 1 # rest" has four words and is refused by the wait
        // branch.
        if (w.empty() || w[0].starts_with('#')) continue;

        ScriptStep step;
        step.line = lineNumber;
        // Sets the message and returns nullopt, so a branch can leave the parser with `return
        // bad(...)`.
        const auto bad = [&](std::string_view why) {
            error = "line " + std::to_string(lineNumber) + ": " + std::string(why) + " ('" + std::string(line) + "')";
            return std::nullopt;
        };
        const auto form = [&]() -> std::string {
            for (const StepForm& f : kForms)
                if (f.name == w[0]) return "expected " + std::string(f.form);
            return "";
        };
        const std::string_view verb = w[0];
        if (verb == "wait" || verb == "frames" || verb == "clock") {
            if (w.size() != 2 || !Number(w[1], step.number) || step.number < 0) return bad(form());
            // Number has already accepted the word with or without its sign, so the '+' is looked
            // for in the word as written.
            if (verb == "clock" && !w[1].starts_with('+')) return bad(form());
            // "frames 2.5" is refused here, while wait and clock take fractions.
            if (verb == "frames" && step.number != std::floor(step.number)) return bad(form());
            step.kind = verb == "wait" ? ScriptStep::Kind::Wait
                        : verb == "frames" ? ScriptStep::Kind::Frames
                                           : ScriptStep::Kind::Clock;
        } else if (verb == "press" || verb == "shot" || verb == "dump" || verb == "expect-screen") {
            if (w.size() != 2) return bad(form());
            step.text = std::string(w[1]);
            step.kind = verb == "press"  ? ScriptStep::Kind::Press
                        : verb == "shot" ? ScriptStep::Kind::Shot
                        : verb == "dump" ? ScriptStep::Kind::Dump
                                         : ScriptStep::Kind::ExpectScreen;
            if (verb == "shot" && !step.text.ends_with(".png")) return bad(form());
        } else if (verb == "key") {
            if (w.size() < 2 || w.size() > 3) return bad(form());
            step.kind = ScriptStep::Kind::Key;
            step.text = std::string(w[1]);
            // Looked up while parsing so that a misspelt key is reported before the game starts;
            // RunScript looks the same name up again when it sends the key.
            if (KeyNamed(w[1]) == SDLK_UNKNOWN) return bad("no key is called '" + std::string(w[1]) + "'");
            if (w.size() == 3) {
                // With no third word the phase stays Tap, which sends both the press and the
                // release.
                if (w[2] != "down" && w[2] != "up") return bad(form());
                step.phase = w[2] == "down" ? ScriptStep::Phase::Down : ScriptStep::Phase::Up;
            }
        } else if (verb == "type") {
            // The text comes from the raw line instead of the words, so blanks inside and after it
            // are kept. Just one separator is removed: "type  a b" types " a b". Since blanks
            // alone can precede the verb, find stops at the verb itself.
            const std::size_t start = line.find("type") + 4;
            std::string_view text = line.substr(start);
            if (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
            if (text.empty()) return bad(form());
            step.kind = ScriptStep::Kind::Type;
            step.text = std::string(text);
        } else if (verb == "pointer") {
            double x = 0, y = 0;
            if (w.size() != 4 || !Number(w[2], x) || !Number(w[3], y)) return bad(form());
            if (w[1] == "down") step.phase = ScriptStep::Phase::Down;
            else if (w[1] == "up") step.phase = ScriptStep::Phase::Up;
            else if (w[1] == "move") step.phase = ScriptStep::Phase::Move;
            else return bad(form());
            step.kind = ScriptStep::Kind::Pointer;
            step.x = static_cast<float>(x);
            step.y = static_cast<float>(y);
        } else if (verb == "sdk") {
            // Cut from the raw line as for type, so a JSON message may contain blanks.
            const std::size_t start = line.find("sdk") + 3;
            std::string_view text = line.substr(start);
            if (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
            if (text.empty()) return bad(form());
            step.kind = ScriptStep::Kind::Sdk;
            step.text = std::string(text);
        } else if (verb == "network") {
            if (w.size() != 2 || (w[1] != "up" && w[1] != "down")) return bad(form());
            step.kind = ScriptStep::Kind::Network;
            // The two words become 1 and 0 in `number`, which RunScript tests against zero;
            // autopilot does the same.
            step.number = w[1] == "up" ? 1 : 0;
        } else if (verb == "autopilot") {
            if (w.size() != 2 || (w[1] != "on" && w[1] != "off")) return bad(form());
            step.kind = ScriptStep::Kind::Autopilot;
            step.number = w[1] == "on" ? 1 : 0;
        } else if (verb == "expect-pref") {
            if (w.size() != 3) return bad(form());
            step.kind = ScriptStep::Kind::ExpectPref;
            step.text = std::string(w[1]);
            step.value = std::string(w[2]);
        } else if (verb == "expect-steering") {
            // These must be the very strings that ScriptedSession::Steering returns, since
            // RunScript compares the two as text.
            if (w.size() != 2 || (w[1] != "arrow-left" && w[1] != "arrow-right" && w[1] != "joystick-left" &&
                                  w[1] != "joystick-right" && w[1] != "none"))
                return bad(form());
            step.kind = ScriptStep::Kind::ExpectSteering;
            step.text = std::string(w[1]);
        } else if (verb == "controls") {
            if (w.size() != 1) return bad(form());
            step.kind = ScriptStep::Kind::Controls;
        } else {
            return bad("no such step '" + std::string(verb) + "'");
        }
        steps.push_back(std::move(step));
    }
    return steps;
}

namespace {

// The game as a player at a window has it: its controls, its camera, the arena and the screens
// drawn into a picture in memory.
class ScriptedSession {
public:
    // Members are set up in the order of their declaration: the controls need the game, the input
    // needs the controls, and both renderers need the canvas. The callbacks set below capture
    // `this`, so the session has to stay at one address while they are in use.
    explicit ScriptedSession(const ScriptOptions& options)
        : options_(options),
          game_(options.game),
          joysticks_(BuildControls(game_)),
          input_(joysticks_),
          canvas_(options.width, options.height),
          arena_(canvas_.Renderer()),
          screens_(canvas_.Renderer()) {
        if (game_.scene.Find<CameraManager>() == nullptr) BuildCamera(game_);
        input_.SetWindowSize(static_cast<float>(options.width), static_cast<float>(options.height));
        app::FitGameToWindow(game_, options.width, options.height);
        input_.isOverWidget = [this](engine::float2 p) { return screens_.IsOverWidget(p); };
        // Works with the view of the latest Draw. Before the first draw, and in a headless session
        // until a shot is taken, that is a default View.
        joysticks_.worldToScreen = [this](engine::float3 world) {
            const engine::float2 p = view_.ToScreen(engine::XZ(world));
            return FromWindow(p.x, p.y, static_cast<float>(view_.height));
        };
    }

    [[nodiscard]] bool IsReady() const { return canvas_.IsReady(); }
    [[nodiscard]] Game& GetGame() { return game_; }
    [[nodiscard]] bool Quit() const { return quit_; }
    // The steering control shown: "arrow-left", "joystick-right", ... or "none".
    [[nodiscard]] std::string Steering() const {
        // Tested in a fixed order, so if several controls are active the first one in this list is
        // reported.
        if (joysticks_.leftArrowController->IsActive()) return "arrow-left";
        if (joysticks_.rightArrowController->IsActive()) return "arrow-right";
        if (joysticks_.leftJoyStick->IsActive()) return "joystick-left";
        if (joysticks_.rightJoyStick->IsActive()) return "joystick-right";
        return "none";
    }

    // The input is synced first so that the coming game frame sees it, and the arena looks at the
    // game before the frame changes it. After a quit no more frames are played.
    void Frames(long long n) {
        for (long long i = 0; i < n && !quit_; ++i) {
            input_.Sync();
            arena_.Remember(game_);
            game_.Frame();
            if (!options_.headless) Draw(static_cast<float>(game_.FrameDelta()));
        }
    }

    // RouteEvent decides who gets the event. A quit is just noted here, and RunScript acts on it
    // before its next step; events meant for the controls are passed on to input_.
    void Send(const SDL_Event& e) {
        const Routed routed = RouteEvent(e, game_.screenStack);
        if (routed == Routed::Quit) quit_ = true;
        if (routed == Routed::ToControls) input_.HandleEvent(e);
    }

    // Moves the screens on by 8 x 1/20 = 0.4 seconds without playing a game frame, so the arena
    // shows the state the last step left.
    bool Shot(const std::filesystem::path& file, std::string& error) {
        // The screens ease in: a few display frames show them settled, as a player would see them.
        for (int i = 0; i < 8; ++i) Draw(1.0f / 20);
        SDL_RenderPresent(canvas_.Renderer());
        return canvas_.SavePng(file, error);
    }

private:
    // Keeps the view in view_ for worldToScreen, then draws the arena first and the screens over
    // it. RunClicks is called nowhere else, so clicks found by the screens wait for a draw: the
    // next frame normally, the next shot when headless.
    void Draw(float dt) {
        view_ = arena_.ViewOf(game_, canvas_.Width(), canvas_.Height());
        arena_.Draw(canvas_.Renderer(), game_, view_);
        screens_.Draw(game_, canvas_.Width(), canvas_.Height(), dt, &input_.uiPointer);
        screens_.RunClicks(game_.screenStack);
    }

    // A reference, so the caller's options must outlive the session.
    const ScriptOptions& options_;
    Game game_;
    JoyStickManager& joysticks_;
    ControlsInput input_;
    render::OffscreenCanvas canvas_;
    render::GameRenderer arena_;
    render::ui::ScreenRenderer screens_;
    render::View view_;
    bool quit_ = false;
};

// Whether `key` holds `expected` in the store, read as the kind of value `expected` is.
bool ExpectedPref(const engine::PlayerPrefs& prefs, const std::string& key, const std::string& expected) {
    // The word is reserved for an absent key, so a stored text "missing" cannot be expected.
    if (expected == "missing") return !prefs.HasKey(key);
    if (!prefs.HasKey(key)) return false;
    int whole = 0;
    const char* end = expected.data() + expected.size();
    // The whole text must be a number: "12a" stops early and falls through to the text comparison.
    // The fallback differs from the expected value, so expecting 5 asks with 6 and fails if GetInt
    // answers with the fallback.
    if (auto [ptr, ec] = std::from_chars(expected.data(), end, whole); ec == std::errc() && ptr == end)
        return prefs.GetInt(key, whole + 1) == whole;
    char* stop = nullptr;
    const double number = std::strtod(expected.c_str(), &stop);
    // The point is required because strtod also accepts forms such as "1e3", which are compared as
    // text here. The small tolerance absorbs the rounding of a float: 0.1 is not stored exactly.
    if (stop == end && expected.find('.') != std::string::npos)
        return std::fabs(prefs.GetFloat(key, static_cast<float>(number) + 1) - number) < 1e-4;
    return prefs.GetString(key) == expected;
}

// Reads the value for the failure message. An expected value with a point has it read as a float;
// otherwise a text that is not empty is shown in quotes, and failing that the whole number.
std::string StoredText(const engine::PlayerPrefs& prefs, const std::string& key, const std::string& expected) {
    if (!prefs.HasKey(key)) return "missing";
    if (expected.find('.') != std::string::npos) return std::to_string(prefs.GetFloat(key));
    const std::string text = prefs.GetString(key);
    return text.empty() ? std::to_string(prefs.GetInt(key)) : "'" + text + "'";
}

// Fills in both the key code and the scancode, so code that reads either one sees the same key.
// The modifier state stays zero.
SDL_Event KeyEvent(SDL_Keycode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    return e;
}

} // namespace

// Returns 1 at the first failed step and leaves the rest unplayed. A script cut short by a quit
// counts as a success and returns 0.
int RunScript(const std::vector<ScriptStep>& steps, const ScriptOptions& options,
              const std::function<void(const std::string&)>& out, const std::function<void(const std::string&)>& err) {
    ScriptedSession session(options);
    if (!session.IsReady()) {
        err(options.name + ": cannot draw offscreen: " + SDL_GetError());
        return 1;
    }
    Game& game = session.GetGame();
    // Writes "name:line: why" and returns the exit code, so that a case can end the run with
    // `return fail(...)`.
    const auto fail = [&](const ScriptStep& step, const std::string& why) {
        err(options.name + ":" + std::to_string(step.line) + ": " + why);
        return 1;
    };
    for (const ScriptStep& step : steps) {
        if (session.Quit()) break;  // the game was quit (going back at home)
        switch (step.kind) {
            case ScriptStep::Kind::Wait:
                // Rounded to the nearest frame: at 60 frames per second, "wait 0.51" is 30.6 and
                // plays 31 frames. A very short wait may play none.
                session.Frames(std::llround(step.number * game.options.framesPerSecond));
                break;
            case ScriptStep::Kind::Frames: session.Frames(static_cast<long long>(step.number)); break;
            case ScriptStep::Kind::Press:
                // On failure the message lists the controls that are on screen, which helps to
                // find a wrong name or a screen not yet reached.
                if (!game.screenStack.Press(step.text)) {
                    std::string shown;
                    for (const ScreenControl& c : game.screenStack.Controls()) shown += (shown.empty() ? "" : ", ") + c.name;
                    return fail(step, "press " + step.text + ": not on screen (on screen: " +
                                          (shown.empty() ? std::string("nothing") : shown) + ")");
                }
                break;
            case ScriptStep::Kind::Key: {
                const SDL_Keycode key = KeyNamed(step.text);
                // A tap passes both tests and sends down and up with no game frame between them.
                // To hold a key, a script needs down, then wait or frames, then up.
                if (step.phase != ScriptStep::Phase::Up) session.Send(KeyEvent(key, true));
                if (step.phase != ScriptStep::Phase::Down) session.Send(KeyEvent(key, false));
                break;
            }
            case ScriptStep::Kind::Type: {
                SDL_Event e{};
                e.type = SDL_TEXTINPUT;
                // SDL's text event has a fixed buffer; longer text is cut to fit it with its
                // closing zero, so it has to be split over several type steps.
                SDL_strlcpy(e.text.text, step.text.c_str(), sizeof(e.text.text));
                session.Send(e);
                break;
            }
            case ScriptStep::Kind::Pointer: {
                SDL_Event e{};
                // Motion and button events use different members of the SDL_Event union, so the
                // position must go into the one that matches the type. Fractions of a pixel are
                // dropped: 10.9 becomes 10.
                if (step.phase == ScriptStep::Phase::Move) {
                    e.type = SDL_MOUSEMOTION;
                    e.motion.x = static_cast<int>(step.x);
                    e.motion.y = static_cast<int>(step.y);
                } else {
                    e.type = step.phase == ScriptStep::Phase::Down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
                    e.button.button = SDL_BUTTON_LEFT;
                    e.button.x = static_cast<int>(step.x);
                    e.button.y = static_cast<int>(step.y);
                }
                session.Send(e);
                break;
            }
            case ScriptStep::Kind::Shot: {
                std::string error;
                if (!session.Shot(step.text, error)) return fail(step, error);
                break;
            }
            case ScriptStep::Kind::Dump: {
                std::string error;
                if (!WriteWorldDump(game, step.text, error)) return fail(step, error);
                break;
            }
            case ScriptStep::Kind::ExpectScreen: {
                const Screen* current = game.screenStack.Current();
                // With no screen up the name is "none", so "expect-screen none" can check for
                // that.
                const std::string name = current != nullptr ? current->Name() : "none";
                if (name != step.text) return fail(step, "expected the " + step.text + " screen, but " + name + " is up");
                break;
            }
            case ScriptStep::Kind::ExpectPref: {
                if (!ExpectedPref(game.prefs, step.text, step.value))
                    return fail(step, "expected " + step.text + " = " + step.value + ", but it is " +
                                          StoredText(game.prefs, step.text, step.value));
                break;
            }
            case ScriptStep::Kind::ExpectSteering: {
                const std::string shown = session.Steering();
                if (shown != step.text) return fail(step, "expected the " + step.text + " control, but " + shown + " shows");
                break;
            }
            case ScriptStep::Kind::Controls:
                for (const ScreenControl& c : game.screenStack.Controls()) out(c.name);
                break;
            case ScriptStep::Kind::Autopilot:
                // An autopilot already in the scene is switched instead of adding a second.
                // "autopilot off" without one does nothing, and a new one takes the game's seed.
                if (Autopilot* pilot = game.scene.Find<Autopilot>()) {
                    pilot->SetActive(step.number != 0);
                } else if (step.number != 0) {
                    game.scene.Add<Autopilot>(game, game.options.seed);
                }
                break;
            case ScriptStep::Kind::Sdk:
                // Without a receiver the message is dropped and the script goes on.
                if (PublisherSdkCallback* receiver = PublisherSdkCallback::InitCallback())
                    receiver->recieveMessageFromAndroid(step.text);
                break;
            case ScriptStep::Kind::Network: {
                const bool up = step.number != 0;
                // `up` is captured by value because the function is called after this case has
                // ended.
                SDKManager::Instance().networkReachable = [up] { return up; };
                break;
            }
            case ScriptStep::Kind::Clock:
                // Hours are held as a double with a ratio of 3600 seconds, so "+1.5" is 5400
                // seconds; the cast then drops any part of a tick.
                if (auto* clock = game.scene.Find<GameClock>())
                    clock->Advance(std::chrono::duration_cast<Ticks>(std::chrono::duration<double, std::ratio<3600>>(step.number)));
                break;
        }
    }
    return 0;
}
