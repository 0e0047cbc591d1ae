#include "app/App.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "controls/CameraManager.h"
#include "controls/Controls.h"
#include "controls/ControlsInput.h"
#include "controls/JoyStickManager.h"
#include "controls/ScreenSpace.h"
#include "controls/SteeringHint.h"
#include "core/PrefKeys.h"
#include "engine/Components.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "game/Game.h"
#include "game/GameManager.h"
#include "app/EventRouting.h"
#include "app/HeadlessRun.h"
#include "app/Script.h"
#include "app/ScreenFit.h"
#include "render/FrameReport.h"
#include "render/GameRenderer.h"
#include "app/Screenshot.h"
#include "controls/SettingsManager.h"
#include "engine/SystemLanguage.h"
#include "render/SdlHandles.h"
#include "render/View.h"
#include "render/ui/ScreenRenderer.h"
#include "snake/SnakeSpawner.h"
#include "sound/AudioScript.h"

namespace app {
namespace {

GameOptions ToGameOptions(const Options& o) {
    GameOptions g;
    g.seed = o.seed;
    g.dataDir = o.dataDir;
    g.verbose = o.verbose;
    g.language = o.language;
    g.systemLanguage = engine::SystemLanguageName();
    g.noAds = o.noAds;
    // The window shows where the advertising would be; scripts and pictures when asked to.
    g.adPanels = o.run == RunMode::Window || o.adPanels;
    g.now = o.now;
    return g;
}

// Without a display or sound card SDL must be told so, or it probes X11, Wayland and ALSA first.
void UseHeadlessDrivers() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
}

bool HasDisplay() {
    if (engine::platform::kBrowser) return true;  // the page's canvas
    if (const char* driver = std::getenv("SDL_VIDEODRIVER"); driver && *driver) return true;
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

// The player's heading on the ground, or zero without a live player snake.
engine::float2 PlayerHeading(const Game& game) {
    const SnakeSpawner* spawner = SnakeSpawner::Instance;
    if (spawner == nullptr || !spawner->playerSnake || spawner->playerSnake->isDestroyed) return {};
    const engine::Entity head = spawner->playerSnake->snakeHead;
    if (!game.world.IsAlive(head)) return {};
    const auto* rotation = game.world.TryGet<engine::Rotation>(head);
    return rotation != nullptr ? engine::XZ(rotation->value.Forward()) : engine::float2{};
}

[[nodiscard]] std::string ScreenName(const Game& game) {
    const Screen* current = game.screenStack.Current();
    return current != nullptr ? current->Name() : "none";
}

// A status line for tests and tools that drive the window from outside: written to the file named
// by QUILLORN_STATUS_FILE now and then and on exit, replaced whole each time (written beside it,
// then renamed). In the browser it is handed to the page instead (Module.quillornStatus).
class StatusFile {
public:
    StatusFile() {
        if (const char* path = std::getenv("QUILLORN_STATUS_FILE"); path != nullptr && *path) path_ = path;
    }
    [[nodiscard]] bool Enabled() const { return !path_.empty() || engine::platform::kBrowser; }

    void Write(const Game& game, const render::ui::ScreenRenderer& screens, long long framesPresented, bool sprinting,
               const render::FrameReport& report) {
        if (!Enabled()) return;
        const engine::float2 heading = PlayerHeading(game);
        nlohmann::json status;
        status["framesPresented"] = framesPresented;
        status["simulationFrames"] = game.scene.time.frameCount;
        status["screen"] = ScreenName(game);
        status["playerAlive"] = heading != engine::float2{};
        status["heading"] = {heading.x, heading.y};
        status["headingDegrees"] = std::atan2(heading.y, heading.x) * engine::kRad2Deg;
        status["sprinting"] = sprinting;
        status["steering"] = SteeringHelpKey(game.prefs);
        status["frameReport"] = report.Text();
        nlohmann::json buttons = nlohmann::json::object();
        for (const render::ui::DrawnButton& b : screens.Buttons())
            buttons[b.name] = {b.rect.x, b.rect.y, b.rect.w, b.rect.h};
        status["buttons"] = buttons;
        if (engine::platform::kBrowser) {
            engine::platform::PublishStatus(status.dump());
            return;
        }
        const std::string temp = path_ + ".part";
        if (std::FILE* f = std::fopen(temp.c_str(), "w")) {
            const std::string text = status.dump() + "\n";
            std::fwrite(text.data(), 1, text.size(), f);
            std::fclose(f);
            std::rename(temp.c_str(), path_.c_str());
        }
    }

private:
    std::string path_;
};

// Whether the machine has a graphics processor: a render node is what Mesa opens for one. Without
// it, OpenGL would run on the processor through Mesa's rasteriser (LLVM and some thirty threads,
// about 90 MiB), while the software renderer draws our batches about as fast in a third of that.
bool HasGraphicsDevice() {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error))
        if (entry.path().filename().string().starts_with("renderD")) return true;
    return false;
}

// The window's renderer: SDL_RENDER_DRIVER when set, else OpenGL (or whatever SDL finds fastest)
// with a graphics processor and the software renderer without one. The software renderer draws
// into the window's own pixels: SDL would otherwise put them on screen through an OpenGL
// texture, loading the whole OpenGL stack for one copy a frame.
render::RendererPtr MakeWindowRenderer(SDL_Window* window) {
    const char* chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    // A browser draws through WebGL whatever it runs on: the software renderer's frame would be
    // copied into the page's canvas by the processor at every frame.
    const bool software = chosen != nullptr && *chosen ? std::string_view(chosen) == "software"
                                                       : !engine::platform::kBrowser && !HasGraphicsDevice();
    if (software) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        render::RendererPtr renderer(SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE));
        if (renderer) return renderer;
    }
    render::RendererPtr renderer(SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
    if (!renderer) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer.reset(SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE));
    }
    return renderer;
}

struct GamepadCloser {
    void operator()(SDL_GameController* pad) const { SDL_GameControllerClose(pad); }
};

// The window's game: events to the controls and the screens, the simulation at its own fixed rate,
// then the arena and the screens drawn once per display refresh. One Frame() is one pass: the
// desktop calls it in a loop, the browser at each of its animation frames.
//
// Keys of the window itself: F11 toggles full screen; Esc (or a gamepad's B) goes back: it closes
// the card on top, leaves a match or its result for home, and at home quits the game (a page in the
// browser stays open: there it does nothing).
class WindowPlay {
public:
    WindowPlay(const Options& options, SDL_Window* window, SDL_Renderer* renderer)
        : window_(window), renderer_(renderer), game_(WindowGameOptions(options)), joysticks_(BuildControls(game_)),
          input_(joysticks_), screens_(renderer), arena_(renderer), report_(RendererName(renderer)) {
        // Only a game in a window is heard; without a device it plays on silent. A browser lets a
        // page make sound only after the player's first tap, click or key: it opens then.
        if (!engine::platform::kBrowser) OpenSound();
        // On a phone or a tablet there is no pointer for the snake to head for: until the player
        // picks otherwise, a finger steers with the touch control the settings have.
        if (engine::platform::TouchFirst() && !game_.prefs.HasKey(kPointerSteering)) game_.prefs.Set(kPointerSteering, 0);
        input_.isOverWidget = [this](engine::float2 p) { return screens_.IsOverWidget(p); };
        BuildCamera(game_);
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(renderer, &info);
        report_.shown = options.verbose;
        // Without vsync the loop waits for the display's next refresh itself rather than spin; the
        // browser paces its animation frames itself.
        paced_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) == 0 && !engine::platform::kBrowser;
        SDL_DisplayMode mode{};
        refresh_ = SDL_GetWindowDisplayMode(window, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
        joysticks_.worldToScreen = [this](engine::float3 world) {
            const engine::float2 p = view_.ToScreen(engine::XZ(world));
            return FromWindow(p.x, p.y, static_cast<float>(view_.height));
        };
        step_ = game_.FrameDelta();
        frequency_ = SDL_GetPerformanceFrequency();
        last_ = SDL_GetPerformanceCounter();
        settings_ = game_.scene.Find<SettingsManager>();
        if (settings_ != nullptr) settings_->onFullscreen = [this](bool on) { SetFullscreen(on); };
    }
    ~WindowPlay() { status_.Write(game_, screens_, framesPresented_, input_.Sprinting(), report_); }
    WindowPlay(const WindowPlay&) = delete;
    WindowPlay& operator=(const WindowPlay&) = delete;

    // One pass of the loop; false once the player has quit.
    bool Frame() {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        if (w != windowW_ || h != windowH_) {
            windowW_ = w;
            windowH_ = h;
            input_.SetWindowSize(static_cast<float>(w), static_cast<float>(h));
            FitGameToWindow(game_, w, h);
        }
        bool running = true;
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) running = false;
            const bool keyPress = e.type == SDL_KEYDOWN && e.key.repeat == 0;
            if (!soundTried_ && (keyPress || e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_FINGERDOWN)) OpenSound();
            if (keyPress && e.key.keysym.sym == SDLK_F3) {
                report_.shown = !report_.shown;
                continue;
            }
            if (keyPress && e.key.keysym.sym == SDLK_F11) {
                SetFullscreen(!fullscreen_);
                continue;
            }
            const Routed routed = RouteEvent(e, game_.screenStack);
            if (routed == Routed::Quit && !engine::platform::kBrowser) running = false;
            if (routed != Routed::ToControls) continue;
            if (e.type == SDL_CONTROLLERDEVICEADDED) {
                if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) gamepads_.emplace_back(pad);
            }
            input_.HandleEvent(e);
        }
        input_.Sync();
        if (AudioScript::instance != nullptr) AudioScript::instance->PumpMusic();

        const Uint64 now = SDL_GetPerformanceCounter();
        const double elapsed = static_cast<double>(now - last_) / static_cast<double>(frequency_);
        last_ = now;
        // The simulation keeps its own rate; a long stall is not caught up frame by frame.
        behind_ = std::min(behind_ + elapsed, 0.25);
        while (behind_ >= step_) {
            arena_.Remember(game_);
            game_.Frame();
            behind_ -= step_;
        }

        // Drawn positions lie between the last two simulation frames, as far as the display's
        // time has come past the older one.
        const float alpha = static_cast<float>(behind_ / step_);
        int outW = 0, outH = 0;
        SDL_GetRendererOutputSize(renderer_, &outW, &outH);
        view_ = arena_.ViewOf(game_, outW, outH, alpha);
        // SDL queues the drawing until it must: while the report is up, each part is flushed as it
        // ends, so that its time is its own.
        const auto Since = [this](Uint64 from) {
            return static_cast<double>(SDL_GetPerformanceCounter() - from) * 1000.0 / static_cast<double>(frequency_);
        };
        render::FrameTimes times;
        times.frame = elapsed * 1000.0;
        Uint64 from = SDL_GetPerformanceCounter();
        arena_.Draw(renderer_, game_, view_, alpha);
        if (report_.shown) SDL_RenderFlush(renderer_);
        times.arena = Since(from);
        from = SDL_GetPerformanceCounter();
        screens_.Draw(game_, outW, outH, static_cast<float>(elapsed), &input_.uiPointer);
        report_.Draw(renderer_, outW, outH);
        if (report_.shown) SDL_RenderFlush(renderer_);
        times.screens = Since(from);
        from = SDL_GetPerformanceCounter();
        SDL_RenderPresent(renderer_);
        times.present = Since(from);
        report_.Add(times);
        ++framesPresented_;
        // Start-up (the boot's loading, the font atlases, the first textures) leaves freed working
        // memory behind: give its pages back once the loading card is gone, and again after each
        // later build of the screens' fonts (new characters on a card, a new window size), which
        // frees the old font texture and the builder's working memory.
        // Drawing a match paints pictures of new sizes into working surfaces as it goes, whose
        // freed memory would stay in the heap: every 120 frames, more than 4 MiB of it is given
        // back (a look at the heap's free total costs microseconds, the trim a millisecond or two).
        if (framesPresented_ % 120 == 0 && engine::platform::FreeHeapBytes() > kTrimAbove) engine::platform::TrimHeap();
        if ((!trimmed_ || screens_.FontBuilds() != trimmedAtBuilds_) && ScreenName(game_) != "loading") {
            engine::platform::TrimHeap();
            trimmed_ = true;
            trimmedAtBuilds_ = screens_.FontBuilds();
        }
        if (paced_) {
            const double left = 1000.0 / refresh_ - Since(now);
            if (left > 1) SDL_Delay(static_cast<Uint32>(left));
        }
        screens_.RunClicks(game_.screenStack);
        // A file now and then; the page's copy at every frame (a string handed over, no file), so
        // that what drives the page never clicks where a control was a few frames ago.
        if (engine::platform::kBrowser || framesPresented_ % 10 == 0)
            status_.Write(game_, screens_, framesPresented_, input_.Sprinting(), report_);
        return running;
    }

private:
    static GameOptions WindowGameOptions(const Options& options) {
        GameOptions g = ToGameOptions(options);
        g.desktop = true;  // a player at the desktop: reminders show there, links open
        return g;
    }
    static std::string RendererName(SDL_Renderer* renderer) {
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(renderer, &info);
        return info.name != nullptr ? info.name : "?";
    }

    void OpenSound() {
        soundTried_ = true;
        if (AudioScript::instance != nullptr) AudioScript::instance->OpenDevice();
    }

    void SetFullscreen(bool on) {
        fullscreen_ = on;
        SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        if (settings_ != nullptr) settings_->fullscreenToggle.Set(fullscreen_, false);
    }

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    Game game_;
    JoyStickManager& joysticks_;
    ControlsInput input_;
    render::ui::ScreenRenderer screens_;
    render::GameRenderer arena_;
    StatusFile status_;
    std::vector<std::unique_ptr<SDL_GameController, GamepadCloser>> gamepads_;
    render::FrameReport report_;
    render::View view_;
    SettingsManager* settings_ = nullptr;
    bool paced_ = false;
    int refresh_ = 60;
    double step_ = 0;
    Uint64 frequency_ = 1;
    Uint64 last_ = 0;
    double behind_ = 0;
    long long framesPresented_ = 0;
    bool trimmed_ = false;
    int trimmedAtBuilds_ = 0;
    static constexpr std::size_t kTrimAbove = std::size_t{4} << 20;
    bool fullscreen_ = false;
    bool soundTried_ = false;
    int windowW_ = 0, windowH_ = 0;
};

} // namespace

int RunHeadless(const Options& options) {
    UseHeadlessDrivers();
    HeadlessOptions headless;
    if (!options.mode.empty()) headless.mode = options.mode;
    headless.seconds = options.seconds;
    headless.seed = options.seed;
    headless.dataDir = options.dataDir;
    headless.verbose = options.verbose;
    headless.language = options.language;
    headless.noAds = options.noAds;
    headless.dump = options.dump;
    headless.now = options.now;
    return RunHeadlessMatches(headless, [](const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    });
}

int RunScreenshot(const Options& options) {
    UseHeadlessDrivers();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        engine::Warn(std::string("cannot start SDL: ") + SDL_GetError());
        return 1;
    }
    render::ScreenshotRequest request;
    request.game = ToGameOptions(options);
    request.mode = options.mode;
    request.frames = options.frames;
    request.width = options.width;
    request.height = options.height;
    request.file = options.screenshot;
    std::string error;
    const bool saved = render::SaveScreenshot(request, error);
    if (saved) {
        std::printf("saved %s (%dx%d) after %d frames\n", options.screenshot.string().c_str(), options.width,
                    options.height, options.frames);
    } else {
        engine::Warn(error);
    }
    SDL_Quit();
    return saved ? 0 : 1;
}

int RunScriptFile(const Options& options) {
    std::string text;
    {
        std::error_code ec;
        if (std::filesystem::is_directory(options.script, ec)) {
            engine::Warn(options.script.string() + ": is a folder, not a script");
            return 2;
        }
        std::ifstream in(options.script, std::ios::binary);
        if (!in) {
            engine::Warn(options.script.string() + ": cannot be read");
            return 2;
        }
        std::ostringstream all;
        all << in.rdbuf();
        text = all.str();
    }
    std::string error;
    const auto steps = ParseScript(text, error);
    if (!steps) {
        engine::Warn(options.script.string() + ": " + error);
        return 2;
    }
    UseHeadlessDrivers();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        engine::Warn(std::string("cannot start SDL: ") + SDL_GetError());
        return 1;
    }
    ScriptOptions script;
    script.game = ToGameOptions(options);
    script.headless = options.headless;
    script.width = options.width;
    script.height = options.height;
    script.name = options.script.filename().string();
    const int code = RunScript(
        *steps, script,
        [](const std::string& line) {
            std::printf("%s\n", line.c_str());
            std::fflush(stdout);
        },
        [](const std::string& line) { engine::Warn(line); });
    SDL_Quit();
    return code;
}

int RunWindow(const Options& options) {
    if (!HasDisplay()) {
        engine::Warn("no display found; playing headless instead (use --headless to say so)");
        return RunHeadless(options);
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
        engine::Warn(std::string("cannot start SDL: ") + SDL_GetError());
        return 1;
    }
    // Window coordinates and drawing pixels are kept the same (no high-DPI back buffer), so a
    // pointer position is a drawing position. In the browser the window is the page's canvas,
    // whose size follows the tab.
    render::WindowPtr window(SDL_CreateWindow("Quillorn", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                              SDL_WINDOW_RESIZABLE));
    if (!window) {
        engine::Warn(std::string("cannot open a window: ") + SDL_GetError());
        SDL_Quit();
        return 1;
    }
    if (!engine::platform::kBrowser) SDL_SetWindowMinimumSize(window.get(), 480, 320);
    render::RendererPtr renderer = MakeWindowRenderer(window.get());
    if (!renderer) {
        engine::Warn(std::string("cannot draw in the window: ") + SDL_GetError());
        window.reset();
        SDL_Quit();
        return 1;
    }
    // Owned by the loop, which in the browser outlives this call.
    struct Session {
        render::WindowPtr window;
        render::RendererPtr renderer;
        std::unique_ptr<WindowPlay> play;
    };
    auto session = std::make_shared<Session>();
    session->window = std::move(window);
    session->renderer = std::move(renderer);
    session->play = std::make_unique<WindowPlay>(options, session->window.get(), session->renderer.get());
    engine::platform::RunFrameLoop([session] { return session->play->Frame(); },
                                   [session] {
                                       session->play.reset();
                                       session->renderer.reset();
                                       session->window.reset();
                                       SDL_Quit();
                                   });
    return 0;
}

} // namespace app
