#include "app/App.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "game/Game.h"
#include "game/HeadlessRun.h"
#include "render/ArenaRenderer.h"
#include "render/SdlHandles.h"

namespace app {
namespace {

GameOptions ToGameOptions(const Options& o) {
    GameOptions g;
    g.seed = o.seed;
    g.dataDir = o.dataDir;
    g.verbose = o.verbose;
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

void Draw(SDL_Renderer* renderer, render::ArenaRenderer& arena, int width, int height) {
    render::View view;
    view.width = width;
    view.height = height;
    arena.DrawFloor(renderer, view);
}

} // namespace

int RunHeadless(const Options& options) {
    UseHeadlessDrivers();
    if (!options.mode.empty() && options.mode != "classic")
        engine::Warn("only classic matches are played headless so far; playing classic");
    HeadlessOptions headless;
    headless.seconds = options.seconds;
    headless.seed = options.seed;
    headless.dataDir = options.dataDir;
    headless.verbose = options.verbose;
    headless.dump = options.dump;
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
    int code = 1;
    {
        Game game(ToGameOptions(options));
        for (int i = 0; i < options.frames; ++i) game.Frame();

        render::SurfacePtr surface(
            SDL_CreateRGBSurfaceWithFormat(0, options.width, options.height, 32, SDL_PIXELFORMAT_ARGB8888));
        render::RendererPtr renderer(surface ? SDL_CreateSoftwareRenderer(surface.get()) : nullptr);
        if (!renderer) {
            engine::Warn(std::string("cannot draw offscreen: ") + SDL_GetError());
        } else {
            render::ArenaRenderer arena;
            Draw(renderer.get(), arena, options.width, options.height);
            SDL_RenderPresent(renderer.get());
            if (IMG_SavePNG(surface.get(), options.screenshot.string().c_str()) != 0) {
                engine::Warn("cannot save " + options.screenshot.string() + ": " + IMG_GetError());
            } else {
                std::printf("saved %s (%dx%d) after %d frames\n", options.screenshot.string().c_str(), options.width,
                            options.height, options.frames);
                code = 0;
            }
        }
    }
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
    {
        render::WindowPtr window(SDL_CreateWindow("Quillorn", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
        if (!window) {
            engine::Warn(std::string("cannot open a window: ") + SDL_GetError());
            SDL_Quit();
            return 1;
        }
        render::RendererPtr renderer(
            SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
        if (!renderer) renderer.reset(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE));
        if (!renderer) {
            engine::Warn(std::string("cannot draw in the window: ") + SDL_GetError());
            window.reset();
            SDL_Quit();
            return 1;
        }

        Game game(ToGameOptions(options));
        render::ArenaRenderer arena;
        const double step = game.FrameDelta();
        const Uint64 frequency = SDL_GetPerformanceFrequency();
        Uint64 last = SDL_GetPerformanceCounter();
        double behind = 0;
        bool running = true, fullscreen = false;
        while (running) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                if (e.type == SDL_QUIT) running = false;
                if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11) {
                    fullscreen = !fullscreen;
                    SDL_SetWindowFullscreen(window.get(), fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
                }
                if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE) running = false;
            }
            const Uint64 now = SDL_GetPerformanceCounter();
            behind += static_cast<double>(now - last) / static_cast<double>(frequency);
            last = now;
            // The simulation keeps its own rate; a long stall is not caught up frame by frame.
            if (behind > 0.25) behind = 0.25;
            while (behind >= step) {
                game.Frame();
                behind -= step;
            }
            int w = 0, h = 0;
            SDL_GetRendererOutputSize(renderer.get(), &w, &h);
            Draw(renderer.get(), arena, w, h);
            SDL_RenderPresent(renderer.get());
        }
    }
    SDL_Quit();
    return 0;
}

} // namespace app
