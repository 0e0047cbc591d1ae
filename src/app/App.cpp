#include "app/App.h"

#include <SDL.h>
#include <SDL_image.h>
#include <malloc.h>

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
#include "engine/Components.h"
#include "engine/Log.h"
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
// then renamed).
class StatusFile {
public:
    StatusFile() {
        if (const char* path = std::getenv("QUILLORN_STATUS_FILE"); path != nullptr && *path) path_ = path;
    }
    [[nodiscard]] bool Enabled() const { return !path_.empty(); }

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
        status["frameReport"] = report.Text();
        nlohmann::json buttons = nlohmann::json::object();
        for (const render::ui::DrawnButton& b : screens.Buttons())
            buttons[b.name] = {b.rect.x, b.rect.y, b.rect.w, b.rect.h};
        status["buttons"] = buttons;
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
    const bool software = chosen != nullptr && *chosen ? std::string_view(chosen) == "software" : !HasGraphicsDevice();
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
// then the arena and the screens drawn once per display refresh.
//
// Keys of the window itself: F11 toggles full screen; Esc (or a gamepad's B) goes back: it closes
// the card on top, leaves a match or its result for home, and at home quits the game.
int PlayInWindow(const Options& options, SDL_Window* window, SDL_Renderer* renderer) {
    GameOptions gameOptions = ToGameOptions(options);
    gameOptions.desktop = true;  // a player at the desktop: reminders show there, links open
    Game game(gameOptions);
    // Only a game in a window is heard; without a device it plays on silent.
    if (AudioScript::instance != nullptr) AudioScript::instance->OpenDevice();
    JoyStickManager& joysticks = BuildControls(game);
    ControlsInput input(joysticks);
    render::ui::ScreenRenderer screens(renderer);
    input.isOverWidget = [&screens](engine::float2 p) { return screens.IsOverWidget(p); };
    BuildCamera(game);
    render::GameRenderer arena(renderer);
    StatusFile status;
    std::vector<std::unique_ptr<SDL_GameController, GamepadCloser>> gamepads;
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    render::FrameReport report(info.name != nullptr ? info.name : "?");
    report.shown = options.verbose;
    // Without vsync the loop waits for the display's next refresh itself rather than spin.
    const bool paced = (info.flags & SDL_RENDERER_PRESENTVSYNC) == 0;
    SDL_DisplayMode mode{};
    const int refresh = SDL_GetWindowDisplayMode(window, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;

    render::View view;
    joysticks.worldToScreen = [&view](engine::float3 world) {
        const engine::float2 p = view.ToScreen(engine::XZ(world));
        return FromWindow(p.x, p.y, static_cast<float>(view.height));
    };

    const double step = game.FrameDelta();
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    double behind = 0;
    long long framesPresented = 0;
    bool trimmed = false;
    int trimmedAtBuilds = 0;
    constexpr std::size_t kTrimAbove = std::size_t{4} << 20;
    bool running = true, fullscreen = false;
    SettingsManager* settings = game.scene.Find<SettingsManager>();
    const auto setFullscreen = [&](bool on) {
        fullscreen = on;
        SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        if (settings != nullptr) settings->fullscreenToggle.Set(fullscreen, false);
    };
    if (settings != nullptr) settings->onFullscreen = setFullscreen;
    int windowW = 0, windowH = 0;
    while (running) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        if (w != windowW || h != windowH) {
            windowW = w;
            windowH = h;
            input.SetWindowSize(static_cast<float>(w), static_cast<float>(h));
            FitGameToWindow(game, w, h);
        }
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) running = false;
            const bool keyPress = e.type == SDL_KEYDOWN && e.key.repeat == 0;
            if (keyPress && e.key.keysym.sym == SDLK_F3) {
                report.shown = !report.shown;
                continue;
            }
            if (keyPress && e.key.keysym.sym == SDLK_F11) {
                setFullscreen(!fullscreen);
                continue;
            }
            const Routed routed = RouteEvent(e, game.screenStack);
            if (routed == Routed::Quit) running = false;
            if (routed != Routed::ToControls) continue;
            if (e.type == SDL_CONTROLLERDEVICEADDED) {
                if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) gamepads.emplace_back(pad);
            }
            input.HandleEvent(e);
        }
        input.Sync();

        const Uint64 now = SDL_GetPerformanceCounter();
        const double elapsed = static_cast<double>(now - last) / static_cast<double>(frequency);
        last = now;
        // The simulation keeps its own rate; a long stall is not caught up frame by frame.
        behind = std::min(behind + elapsed, 0.25);
        while (behind >= step) {
            arena.Remember(game);
            game.Frame();
            behind -= step;
        }

        // Drawn positions lie between the last two simulation frames, as far as the display's
        // time has come past the older one.
        const float alpha = static_cast<float>(behind / step);
        int outW = 0, outH = 0;
        SDL_GetRendererOutputSize(renderer, &outW, &outH);
        view = arena.ViewOf(game, outW, outH, alpha);
        // SDL queues the drawing until it must: while the report is up, each part is flushed as it
        // ends, so that its time is its own.
        const auto Since = [frequency](Uint64 from) {
            return static_cast<double>(SDL_GetPerformanceCounter() - from) * 1000.0 / static_cast<double>(frequency);
        };
        render::FrameTimes times;
        times.frame = elapsed * 1000.0;
        Uint64 from = SDL_GetPerformanceCounter();
        arena.Draw(renderer, game, view, alpha);
        if (report.shown) SDL_RenderFlush(renderer);
        times.arena = Since(from);
        from = SDL_GetPerformanceCounter();
        screens.Draw(game, outW, outH, static_cast<float>(elapsed), &input.uiPointer);
        report.Draw(renderer, outW, outH);
        if (report.shown) SDL_RenderFlush(renderer);
        times.screens = Since(from);
        from = SDL_GetPerformanceCounter();
        SDL_RenderPresent(renderer);
        times.present = Since(from);
        report.Add(times);
        ++framesPresented;
        // Start-up (the boot's loading, the font atlases, the first textures) leaves freed working
        // memory behind: give its pages back once the loading card is gone, and again after each
        // later build of the screens' fonts (new characters on a card, a new window size), which
        // frees the old font texture and the builder's working memory.
        // Drawing a match paints pictures of new sizes into working surfaces as it goes, whose
        // freed memory would stay in the heap: every 120 frames, more than 4 MiB of it is given
        // back (a look at the heap's free total costs microseconds, the trim a millisecond or two).
        if (framesPresented % 120 == 0 && mallinfo2().fordblks > kTrimAbove) malloc_trim(0);
        if ((!trimmed || screens.FontBuilds() != trimmedAtBuilds) && ScreenName(game) != "loading") {
            malloc_trim(0);
            trimmed = true;
            trimmedAtBuilds = screens.FontBuilds();
        }
        if (paced) {
            const double left = 1000.0 / refresh - Since(now);
            if (left > 1) SDL_Delay(static_cast<Uint32>(left));
        }
        screens.RunClicks(game.screenStack);
        if (framesPresented % 10 == 0) status.Write(game, screens, framesPresented, input.Sprinting(), report);
    }
    status.Write(game, screens, framesPresented, input.Sprinting(), report);
    return 0;
}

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
    int code = 0;
    {
        // Window coordinates and drawing pixels are kept the same (no high-DPI back buffer), so a
        // pointer position is a drawing position.
        render::WindowPtr window(SDL_CreateWindow("Quillorn", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                                  SDL_WINDOW_RESIZABLE));
        if (!window) {
            engine::Warn(std::string("cannot open a window: ") + SDL_GetError());
            SDL_Quit();
            return 1;
        }
        SDL_SetWindowMinimumSize(window.get(), 480, 320);
        render::RendererPtr renderer = MakeWindowRenderer(window.get());
        if (!renderer) {
            engine::Warn(std::string("cannot draw in the window: ") + SDL_GetError());
            window.reset();
            SDL_Quit();
            return 1;
        }
        code = PlayInWindow(options, window.get(), renderer.get());
    }
    SDL_Quit();
    return code;
}

} // namespace app
