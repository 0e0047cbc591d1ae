/*
 * Sums frame costs until they span the window, then turns them into two lines of text and starts
 * again from zero. Add only marks the text as changed; Draw makes the textures, again whenever the
 * text, the letter height or the renderer has changed, and otherwise just copies them.
 */
#include "render/FrameReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace render {
namespace {

TexturePtr Upload(SDL_Renderer* renderer, const LabelPainter& painter, const std::string& text) {
    const SurfacePtr painted = painter.Paint(text);
    if (!painted) return nullptr;
    TexturePtr texture(SDL_CreateTextureFromSurface(renderer, painted.get()));
    if (texture) SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    return texture;
}

} // namespace

void FrameReport::Add(const FrameTimes& t) {
    sum_.frame += t.frame;
    sum_.arena += t.arena;
    sum_.screens += t.screens;
    sum_.present += t.present;
    worstFrame_ = std::max(worstFrame_, t.frame);
    // The worst drawing time may come from a different frame than the worst frame time.
    worstDrawing_ = std::max(worstDrawing_, t.arena + t.screens + t.present);
    ++frames_;
    spanMs_ += t.frame;
    if (spanMs_ < kWindowSeconds * 1000) return;

    // Thirty frames of 17 ms reach 510 ms and close the window: mean 17.0 ms, 1000 * 30 / 510 = 59
    // fps.
    const double n = frames_;
    const double drawing = (sum_.arena + sum_.screens + sum_.present) / n;
    char first[160], second[200];
    std::snprintf(first, sizeof first, "frame %.1f ms (worst %.1f), %.0f fps", sum_.frame / n, worstFrame_,
                  1000.0 * n / spanMs_);
    std::snprintf(second, sizeof second, "drawing %.1f ms (worst %.1f): arena %.1f, screens %.1f, present %.1f, %s",
                  drawing, worstDrawing_, sum_.arena / n, sum_.screens / n, sum_.present / n, rendererName_.c_str());
    text_ = std::string(first) + "\n" + second;
    dirty_ = true;
    sum_ = {};
    worstFrame_ = worstDrawing_ = 0;
    frames_ = 0;
    spanMs_ = 0;
}

void FrameReport::Draw(SDL_Renderer* renderer, int width, int height) {
    if (!shown || text_.empty()) return;
    // A height of 720 gives 13 pixels; 1080 gives 19, held to 18.
    const int pixels = std::clamp(static_cast<int>(std::lround(height * 0.018)), 11, 18);
    if (!painter_ || painter_->PixelHeight() != pixels || owner_ != renderer) {
        painter_ = std::make_unique<LabelPainter>(pixels);
        owner_ = renderer;
        dirty_ = true;
    }
    if (dirty_) {
        const std::size_t cut = text_.find('\n');
        line1_ = Upload(renderer, *painter_, text_.substr(0, cut));
        line2_ = Upload(renderer, *painter_, text_.substr(cut + 1));
        dirty_ = false;
    }
    // Bottom left, clear of the length at the bottom centre and of the boards on top.
    int y = height - pixels / 2;
    // The second line goes first, as y climbs from the bottom by each line's height; a line
    // without a texture takes no room.
    for (SDL_Texture* line : {line2_.get(), line1_.get()}) {
        if (line == nullptr) continue;
        int w = 0, h = 0;
        SDL_QueryTexture(line, nullptr, nullptr, &w, &h);
        y -= h;
        // A line wider than the picture is squeezed, not cut, since the whole texture is copied.
        const SDL_Rect at{pixels / 2, y, std::min(w, width), h};
        SDL_RenderCopy(renderer, line, nullptr, &at);
    }
}

} // namespace render
