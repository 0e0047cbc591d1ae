#pragma once
// Pictures of the game drawn without a window: the --screenshot run and the picture tests.
//
// A ScreenshotSession plays a fresh Game for pictures: the home screen with the bots roaming behind
// it, or a match of one mode that starts one frame in, with the autopilot at the controls, started
// by pressing the mode's buttons as a player would (as headless play does: the mode button, the
// free-skin panel closed when it opens instead, the team window's size button). A duel's fight
// begins a few seconds later, after its countdown. The game gets its camera if it has none. An OffscreenCanvas is a picture in memory
// drawn by the software renderer.
#include <SDL.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "game/Game.h"
#include "render/SdlHandles.h"

namespace render {

class OffscreenCanvas {
public:
    OffscreenCanvas(int width, int height);
    // False when SDL could not make the surface or its renderer (a warning was logged).
    [[nodiscard]] bool IsReady() const { return renderer_ != nullptr; }
    [[nodiscard]] SDL_Renderer* Renderer() const { return renderer_.get(); }
    [[nodiscard]] SDL_Surface* Surface() const { return surface_.get(); }
    [[nodiscard]] int Width() const { return surface_ ? surface_->w : 0; }
    [[nodiscard]] int Height() const { return surface_ ? surface_->h : 0; }
    // Writes the picture as a PNG; false (with `error` set) when it cannot.
    [[nodiscard]] bool SavePng(const std::filesystem::path& file, std::string& error) const;

private:
    SurfacePtr surface_;
    RendererPtr renderer_;
};

class ScreenshotSession {
public:
    // The modes a session can start: "classic", "duel", "team2", "team3"; "" stays home.
    [[nodiscard]] static bool IsKnownMode(std::string_view mode);

    // Builds the game (`mode` must be known) for pictures `width` x `height` pixels large.
    ScreenshotSession(const GameOptions& options, std::string mode, int width = 1280, int height = 720);
    ~ScreenshotSession();
    ScreenshotSession(const ScreenshotSession&) = delete;
    ScreenshotSession& operator=(const ScreenshotSession&) = delete;

    // Plays `frames` simulation frames; `beforeFrame` (when given) runs before each of them.
    void Play(int frames, const std::function<void(const Game&)>& beforeFrame = {});

    [[nodiscard]] Game& GetGame() { return *game_; }
    [[nodiscard]] const std::string& Mode() const { return mode_; }

private:
    std::unique_ptr<Game> game_;
    std::string mode_;
    int played_ = 0;
};

// What a --screenshot run draws.
struct ScreenshotRequest {
    GameOptions game;
    std::string mode;  // "" for the home screen
    int frames = 90;   // simulation frames before the picture
    int width = 1280, height = 720;
    std::filesystem::path file;
};

// Plays the session, draws one picture with the game renderer and saves it. SDL's video must be
// started. False, with `error` set to one line, when the picture cannot be made or saved.
[[nodiscard]] bool SaveScreenshot(const ScreenshotRequest& request, std::string& error);

} // namespace render
