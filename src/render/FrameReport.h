#pragma once
// The frame-time report: two lines of small text in the bottom-left corner with how long a frame
// takes and where the drawing time goes (the arena, the screens, putting the picture on screen),
// as the mean and the worst frame of the last half second, and which renderer draws. F3 shows and
// hides it; `--verbose` starts with it shown.
//
//   report.Add({frameMs, arenaMs, screensMs, presentMs});   // once per presented frame
//   report.Draw(renderer, width, height);                   // last, before SDL_RenderPresent
#include <SDL.h>

#include <memory>
#include <string>

#include "render/SdlHandles.h"
#include "render/Text.h"

namespace render {

// What one presented frame cost, in milliseconds of wall clock.
struct FrameTimes {
    double frame = 0;    // from the previous frame to this one
    double arena = 0;    // the arena's drawing
    double screens = 0;  // the screens' drawing
    double present = 0;  // SDL_RenderPresent
};

class FrameReport {
public:
    static constexpr double kWindowSeconds = 0.5;  // the span each figure covers

    // `rendererName` is shown as it is (SDL's name of the renderer).
    explicit FrameReport(std::string rendererName) : rendererName_(std::move(rendererName)) {}

    bool shown = false;

    void Add(const FrameTimes& times);
    // Draws the report onto `renderer` for a `width`x`height` picture when it is shown.
    void Draw(SDL_Renderer* renderer, int width, int height);
    // The two lines as they read now (empty before the first half second is complete).
    [[nodiscard]] const std::string& Text() const { return text_; }

private:
    std::string rendererName_;
    FrameTimes sum_;
    double worstFrame_ = 0, worstDrawing_ = 0;
    int frames_ = 0;
    double spanMs_ = 0;
    std::string text_;
    bool dirty_ = false;
    std::unique_ptr<LabelPainter> painter_;
    TexturePtr line1_, line2_;
    SDL_Renderer* owner_ = nullptr;
};

} // namespace render
