#pragma once
// Dear ImGui on an SDL_Renderer: the one ImGui context of the screens, the font atlas as a texture,
// and the drawing of ImGui's lists through SDL_RenderGeometryRaw (the toolkit ships no backend for
// SDL's renderer). Works on a window's renderer and on a software renderer over a surface alike.
//
// Create one per renderer; it owns the ImGui context and makes it current. Only one may exist at a
// time (ImGui's current context is a single pointer).
#include <SDL.h>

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
    // Draws the lists of the last ImGui::Render() onto the renderer.
    void RenderDrawData(const ImDrawData* data);
    // Draws one list onto the renderer's current target, its positions less `origin`.
    void RenderList(const ImDrawList& list, ImVec2 origin = {0, 0});

    [[nodiscard]] SDL_Renderer* Renderer() const { return renderer_; }
    [[nodiscard]] ImGuiContext* Context() const { return context_; }

private:
    SDL_Renderer* renderer_;
    ImGuiContext* context_ = nullptr;
    TexturePtr fontTexture_;
};

} // namespace render::ui
