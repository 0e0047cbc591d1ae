/*
 * Plays a game without a window and saves one PNG of it. SaveScreenshot checks the mode, lets a
 * ScreenshotSession play the requested frames, then draws the arena and the screens above it into
 * an OffscreenCanvas. No simulation frame runs during the drawing, so its repeated draws show one
 * and the same moment of the game.
 */
#include "app/Screenshot.h"

#include <SDL_image.h>

#include <cassert>

#include "controls/CameraManager.h"
#include "engine/Log.h"
#include "app/Autopilot.h"
#include "app/ScreenFit.h"
#include "core/EventManager.h"
#include "game/GameManager.h"
#include "render/GameRenderer.h"
#include "game/screens/ModeStart.h"
#include "render/ui/ScreenRenderer.h"

namespace render {
namespace {

constexpr int kSettleFrames = 20;

} // namespace

// The renderer draws into surface_'s pixels, so it is made second and, being declared second, is
// destroyed first. If the surface fails, no renderer is tried and IsReady stays false.
OffscreenCanvas::OffscreenCanvas(int width, int height) {
    surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (surface_) renderer_.reset(SDL_CreateSoftwareRenderer(surface_.get()));
    if (!renderer_) engine::Warn(std::string("cannot draw offscreen: ") + SDL_GetError());
}

bool OffscreenCanvas::SavePng(const std::filesystem::path& file, std::string& error) const {
    if (!surface_) {
        error = "no picture to save";
        return false;
    }
    if (IMG_SavePNG(surface_.get(), file.string().c_str()) != 0) {
        error = "cannot save " + file.string() + ": " + IMG_GetError();
        return false;
    }
    return true;
}

bool ScreenshotSession::IsKnownMode(std::string_view mode) { return mode.empty() || ModeNamed(mode).has_value(); }

ScreenshotSession::ScreenshotSession(const GameOptions& options, std::string mode, int width, int height)
    : mode_(std::move(mode)) {
    // Play dereferences ModeNamed(mode_) without a check and relies on this.
    assert(IsKnownMode(mode_) && "a screenshot session plays a known mode");
    game_ = std::make_unique<Game>(options);
    app::FitGameToWindow(*game_, width, height);
    if (game_->scene.Find<CameraManager>() == nullptr) BuildCamera(*game_);
    if (!mode_.empty()) game_->scene.Add<Autopilot>(*game_, options.seed);
}

ScreenshotSession::~ScreenshotSession() = default;

// played_ runs on across calls, so a mode starts once per session: after Play(1), the next call
// starts it before its first frame. A session that plays a single frame stays at home.
void ScreenshotSession::Play(int frames, const std::function<void(const Game&)>& beforeFrame) {
    for (int i = 0; i < frames; ++i, ++played_) {
        // One frame in, as the headless player does, so that the boot has settled.
        if (played_ == 1 && !mode_.empty()) StartMode(*game_, *ModeNamed(mode_));
        if (beforeFrame) beforeFrame(*game_);
        game_->Frame();
    }
}

bool SaveScreenshot(const ScreenshotRequest& request, std::string& error) {
    if (!ScreenshotSession::IsKnownMode(request.mode)) {
        error = "no such mode: " + request.mode;
        return false;
    }
    ScreenshotSession session(request.game, request.mode, request.width, request.height);
    session.Play(request.frames);
    OffscreenCanvas canvas(request.width, request.height);
    if (!canvas.IsReady()) {
        error = std::string("cannot draw offscreen: ") + SDL_GetError();
        return false;
    }
    GameRenderer renderer(canvas.Renderer());
    ui::ScreenRenderer screens(canvas.Renderer());
    const Game& game = session.GetGame();
    // The screens ease in: draw a few display frames so the picture shows them settled.
    for (int i = 0; i < kSettleFrames; ++i) {
        renderer.Draw(canvas.Renderer(), game, renderer.ViewOf(game, canvas.Width(), canvas.Height()));
        ui::DrawScreens(screens, session.GetGame(), canvas.Width(), canvas.Height());
    }
    // SDL may hold draw commands in a queue; presenting carries them out, so the surface is
    // complete when SavePng reads it.
    SDL_RenderPresent(canvas.Renderer());
    return canvas.SavePng(request.file, error);
}

} // namespace render
