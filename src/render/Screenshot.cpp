/*
 * Plays a game for a number of frames and saves one picture of it as a PNG, drawn in memory by a
 * software renderer. SaveScreenshot runs the whole path: it checks the mode, lets a
 * ScreenshotSession play, draws the final state once on an OffscreenCanvas and writes that
 * surface. The session starts a mode through the game's own panel, events and buttons, and those
 * are reached through global instances.
 */
#include "render/Screenshot.h"

#include <SDL_image.h>

#include <cassert>

#include "controls/CameraManager.h"
#include "engine/Log.h"
#include "game/Autopilot.h"
#include "game/EventManager.h"
#include "game/GameManager.h"
#include "game/TeamModeWindow.h"
#include "render/GameRenderer.h"

namespace render {

// The surface comes first because the renderer draws into it. If either fails the renderer stays
// empty, so the one warning covers both.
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

// Notices the free-skin panel opening, so that the session can close it the way the panel does.
class ScreenshotSession::PanelCloser final : public IClientEventListener {
public:
    // The event manager is given this object's address, so it must be unregistered before it dies
    // and cannot be copied.
    PanelCloser() {
        GlobalObject<EventManager>::Instance().RegisterClientEventListener(ClientEventType::OpenFreeSkinPanel, this);
    }
    ~PanelCloser() override {
        GlobalObject<EventManager>::Instance().UnRegisterClientEventListener(ClientEventType::OpenFreeSkinPanel, this);
    }
    PanelCloser(const PanelCloser&) = delete;
    PanelCloser& operator=(const PanelCloser&) = delete;
    void OnClientEventHandler(ClientEventType, const ClientEventParam&) override { opened = true; }
    bool opened = false;
};

// The empty mode is known too: the session then adds no autopilot and never presses start.
bool ScreenshotSession::IsKnownMode(std::string_view mode) {
    return mode.empty() || mode == "classic" || mode == "duel" || mode == "team2" || mode == "team3";
}

ScreenshotSession::ScreenshotSession(const GameOptions& options, std::string mode) : mode_(std::move(mode)) {
    assert(IsKnownMode(mode_) && "a screenshot session plays a known mode");
    game_ = std::make_unique<Game>(options);
    // Builds a camera only if the new game's scene has none, so there are never two.
    if (game_->scene.Find<CameraManager>() == nullptr) BuildCamera(*game_);
    if (!mode_.empty()) game_->scene.Add<Autopilot>(*game_, options.seed);
    closer_ = std::make_unique<PanelCloser>();
}

ScreenshotSession::~ScreenshotSession() {
    // The listener leaves the game's bus before the game goes.
    closer_.reset();
    game_.reset();
}

void ScreenshotSession::PressStart() {
    GameManager* gm = GameManager::instance;
    if (gm == nullptr) return;
    // Both team modes share button 3; their size is chosen later in the team window.
    const int button = mode_ == "classic" ? 1 : mode_ == "duel" ? 2 : 3;
    // Cleared first, so that only an opening caused by the next call counts. This relies on the
    // event arriving before ShowFreeSkinPanel returns.
    closer_->opened = false;
    gm->ShowFreeSkinPanel(button);
    if (closer_->opened) {
        // The panel's close raises the mode's own event.
        const ClientEventType next = button == 1   ? ClientEventType::GameStart
                                     : button == 2 ? ClientEventType::ShowDuelMode
                                                   : ClientEventType::ShowTeamMode;
        GlobalObject<EventManager>::Instance().DispatchClientEvent(next);
    }
    // The team window asks for the team size.
    if (TeamModeWindow* teams = TeamModeWindow::instance) {
        if (mode_ == "team2") teams->play2x2Button.Click();
        if (mode_ == "team3") teams->play3x3Button.Click();
    }
}

// played_ runs on across calls, so start is pressed once, before the session's second frame:
// Play(1) alone never presses it, and a following Play(5) does so at once. beforeFrame sees the
// game after that press.
void ScreenshotSession::Play(int frames, const std::function<void(const Game&)>& beforeFrame) {
    for (int i = 0; i < frames; ++i, ++played_) {
        // One frame in, as the headless player does, so that the boot has settled.
        if (played_ == 1 && !mode_.empty()) PressStart();
        if (beforeFrame) beforeFrame(*game_);
        game_->Frame();
    }
}

bool SaveScreenshot(const ScreenshotRequest& request, std::string& error) {
    // Checked here to report an error, since the session's constructor merely asserts it.
    if (!ScreenshotSession::IsKnownMode(request.mode)) {
        error = "no such mode: " + request.mode;
        return false;
    }
    ScreenshotSession session(request.game, request.mode);
    session.Play(request.frames);
    OffscreenCanvas canvas(request.width, request.height);
    if (!canvas.IsReady()) {
        error = std::string("cannot draw offscreen: ") + SDL_GetError();
        return false;
    }
    // Declared after the canvas, so it is destroyed before the SDL renderer it was made with.
    GameRenderer renderer(canvas.Renderer());
    const Game& game = session.GetGame();
    renderer.Draw(canvas.Renderer(), game, renderer.ViewOf(game, canvas.Width(), canvas.Height()));
    // Carries out drawing commands that SDL may still hold back; the surface must be complete
    // before SavePng reads it.
    SDL_RenderPresent(canvas.Renderer());
    return canvas.SavePng(request.file, error);
}

} // namespace render
