#pragma once
// Dear ImGui on an SDL_Renderer: the one ImGui context of the screens, the font atlas as a texture,
// and the drawing of ImGui's lists through SDL_RenderGeometryRaw (the toolkit ships no backend for
// SDL's renderer). Works on a window's renderer and on a software renderer over a surface alike.
//
// Create one per renderer; it owns the ImGui context and makes it current. Only one may exist at a
// time (ImGui's current context is a single pointer).
#include <SDL.h>

#include <array>
#include <cstdint>

#include <imgui.h>

#include "render/SdlHandles.h"

namespace render::ui {

class UiBackend {
public:
    // `renderer` outlives the backend.
    explicit UiBackend(SDL_Renderer* renderer);
    ~UiBackend();
    UiBackend(const UiBackend&) = delete;
    UiBackend& operator=(const UiBackend&) = delete;

    // Uploads the font atlas as built (call after every rebuild of the fonts); false when SDL could
    // not make the texture, in which case text draws as blocks.
    bool UploadFonts();
    // Lets the font texture go before the atlas is built again, so that the old texture and the
    // builder's working memory never take their room at once; UploadFonts makes the new one.
    void DropFonts();
    // Draws the lists of the last ImGui::Render() onto the renderer.
    void RenderDrawData(const ImDrawData* data);
    // Draws one list onto the renderer's current target, its positions less `origin`.
    void RenderList(const ImDrawList& list, ImVec2 origin = {0, 0});

    [[nodiscard]] SDL_Renderer* Renderer() const { return renderer_; }
    [[nodiscard]] ImGuiContext* Context() const { return context_; }

    // Fills this large or larger are copied from a picture of their colour on the software renderer.
    static constexpr int kLargeFill = 16384;  // pixels

private:
    // Copies of a strip of one colour blend at a constant opacity about twice as fast as the
    // software renderer fills a rectangle blended pixel by pixel: large fills go that way. A few
    // colours' strips are kept, the least lately used replaced.
    void FillLarge(const ImDrawVert& corner, const ImDrawVert& opposite);
    struct Strip {
        TexturePtr texture;
        Uint32 color = 0;
        std::uint64_t used = 0;
    };
    static constexpr int kStripRows = 32;
    std::array<Strip, 4> strips_;
    int stripWidth_ = 0;
    std::uint64_t fills_ = 0;
    bool software_ = false;
    SDL_Renderer* renderer_;
    ImGuiContext* context_ = nullptr;
    TexturePtr fontTexture_;
};

} // namespace render::ui
