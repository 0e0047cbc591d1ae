#include "render/ui/UiBackend.h"

#include <cassert>
#include <string>

#include "engine/Log.h"

namespace render::ui {

UiBackend::UiBackend(SDL_Renderer* renderer) : renderer_(renderer) {
    assert(renderer_ != nullptr && "the screens need a renderer to draw on");
    assert(ImGui::GetCurrentContext() == nullptr && "one screen backend at a time");
    IMGUI_CHECKVERSION();
    context_ = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the screens lay themselves out; nothing to remember between runs
    io.LogFilename = nullptr;
    io.BackendRendererName = "quillorn_sdl_renderer";
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
}

UiBackend::~UiBackend() {
    fontTexture_.reset();
    ImGui::DestroyContext(context_);
}

bool UiBackend::UploadFonts() {
    ImGuiIO& io = ImGui::GetIO();
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    fontTexture_.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height));
    if (!fontTexture_) {
        engine::Warn(std::string("cannot make the font texture: ") + SDL_GetError());
        io.Fonts->SetTexID(nullptr);
        return false;
    }
    SDL_UpdateTexture(fontTexture_.get(), nullptr, pixels, width * 4);
    SDL_SetTextureBlendMode(fontTexture_.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(fontTexture_.get(), SDL_ScaleModeLinear);
    io.Fonts->SetTexID(fontTexture_.get());
    // The atlas keeps its glyph tables; the pixels now live in the texture.
    io.Fonts->ClearTexData();
    return true;
}

void UiBackend::RenderDrawData(const ImDrawData* data) {
    if (data == nullptr || data->CmdListsCount == 0) return;
    SDL_Rect oldViewport;
    SDL_RenderGetViewport(renderer_, &oldViewport);
    const SDL_bool hadClip = SDL_RenderIsClipEnabled(renderer_);
    SDL_Rect oldClip;
    SDL_RenderGetClipRect(renderer_, &oldClip);

    for (int n = 0; n < data->CmdListsCount; ++n) RenderList(*data->CmdLists[n], data->DisplayPos);
    SDL_RenderSetViewport(renderer_, &oldViewport);
    SDL_RenderSetClipRect(renderer_, hadClip ? &oldClip : nullptr);
}

void UiBackend::RenderList(const ImDrawList& list, ImVec2 origin) {
    const ImDrawVert* vertices = list.VtxBuffer.Data;
    const ImDrawIdx* indices = list.IdxBuffer.Data;
    for (const ImDrawCmd& cmd : list.CmdBuffer) {
        if (cmd.UserCallback != nullptr) {
            if (cmd.UserCallback != ImDrawCallback_ResetRenderState) cmd.UserCallback(&list, &cmd);
            continue;
        }
        if (cmd.ElemCount == 0) continue;
        const ImVec2 clipMin{cmd.ClipRect.x - origin.x, cmd.ClipRect.y - origin.y};
        const ImVec2 clipMax{cmd.ClipRect.z - origin.x, cmd.ClipRect.w - origin.y};
        if (clipMax.x <= clipMin.x || clipMax.y <= clipMin.y) continue;
        const SDL_Rect clip{static_cast<int>(clipMin.x), static_cast<int>(clipMin.y),
                            static_cast<int>(clipMax.x - clipMin.x), static_cast<int>(clipMax.y - clipMin.y)};
        SDL_RenderSetClipRect(renderer_, &clip);

        const ImDrawVert* first = vertices + cmd.VtxOffset;
        // ImGui's packed colour is R, G, B, A in memory, as SDL_Color is.
        SDL_RenderGeometryRaw(renderer_, static_cast<SDL_Texture*>(cmd.GetTexID()),
                              &first->pos.x, sizeof(ImDrawVert),
                              reinterpret_cast<const SDL_Color*>(&first->col), sizeof(ImDrawVert),
                              &first->uv.x, sizeof(ImDrawVert),
                              list.VtxBuffer.Size - static_cast<int>(cmd.VtxOffset),
                              indices + cmd.IdxOffset, static_cast<int>(cmd.ElemCount), sizeof(ImDrawIdx));
    }
}

} // namespace render::ui
