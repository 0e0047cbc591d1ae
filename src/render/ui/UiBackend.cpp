/*
 * Puts ImGui's output on an SDL renderer: construction makes the context, a font upload turns the
 * atlas into a texture, and the finished frame's lists become SDL geometry calls. RenderDrawData
 * saves and restores viewport and clip around RenderList, which walks one list's commands. On a
 * software renderer RenderList takes large one-coloured rectangles out of the triangle stream and
 * gives them to FillLarge, which copies them from cached strips of colour. Recorded lists carry
 * the font texture's pointer, so neither UploadFonts nor DropFonts belongs between recording a
 * frame and drawing it.
 */
#include "render/ui/UiBackend.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Log.h"

namespace render::ui {

UiBackend::UiBackend(SDL_Renderer* renderer) : renderer_(renderer) {
    assert(renderer_ != nullptr && "the screens need a renderer to draw on");
    SDL_RendererInfo info{};
    // Decides whether RenderList looks for large fills. A failed query counts as not software,
    // which leaves everything to the geometry call.
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    assert(ImGui::GetCurrentContext() == nullptr && "one screen backend at a time");
    IMGUI_CHECKVERSION();
    context_ = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the screens lay themselves out; nothing to remember between runs
    io.LogFilename = nullptr;
    io.BackendRendererName = "quillorn_sdl_renderer";
    // Lets ImGui put more vertices in one list than a 16-bit index can reach, by giving commands a
    // vertex offset. RenderList has to apply that offset for this promise to hold.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
}

UiBackend::~UiBackend() {
    fontTexture_.reset();
    ImGui::DestroyContext(context_);
}

void UiBackend::DropFonts() {
    // The atlas holds a bare pointer to the texture, so it is cleared before the texture is
    // destroyed.
    ImGui::GetIO().Fonts->SetTexID(nullptr);
    fontTexture_.reset();
}

bool UiBackend::UploadFonts() {
    ImGuiIO& io = ImGui::GetIO();
    unsigned char* alpha = nullptr;
    int width = 0, height = 0;
    // Builds the atlas first if that has not been done. The pixels stay the atlas's property and
    // are valid until ClearTexData below.
    io.Fonts->GetTexDataAsAlpha8(&alpha, &width, &height);
    // The old texture goes before the new one is made: the two never take their room at once.
    io.Fonts->SetTexID(nullptr);
    fontTexture_.reset();
    fontTexture_.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height));
    // Returning here keeps the atlas's pixels, so a later call can try again without a rebuild.
    if (!fontTexture_) {
        engine::Warn(std::string("cannot make the font texture: ") + SDL_GetError());
        return false;
    }
    // White with the glyphs' coverage as alpha, handed over a band of rows at a time rather than
    // as a whole picture four times the size of the atlas's own.
    constexpr int kBand = 64;
    std::vector<std::uint32_t> band(static_cast<std::size_t>(width) * kBand);
    for (int y = 0; y < height; y += kBand) {
        // The last band may be shorter: a height of 150 goes up as 64, 64 and 22 rows.
        const int rows = std::min(kBand, height - y);
        const unsigned char* from = alpha + static_cast<std::ptrdiff_t>(y) * width;
        std::uint8_t* to = reinterpret_cast<std::uint8_t*>(band.data());
        for (int i = 0; i < rows * width; ++i, to += 4) {
            to[0] = to[1] = to[2] = 255;
            to[3] = from[i];
        }
        const SDL_Rect rect{0, y, width, rows};
        SDL_UpdateTexture(fontTexture_.get(), &rect, band.data(), width * 4);
    }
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
    // Kept apart from the rectangle, because an empty rectangle alone would not tell clipping
    // switched off from clipping to nothing.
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
            // ImDrawCallback_ResetRenderState is a marker value and not a real function, so
            // calling it would crash.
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
        const ImDrawIdx* index = indices + cmd.IdxOffset;
        const int count = static_cast<int>(cmd.ElemCount);
        // Sends the indices from `from` up to but not including `to`. They count from the
        // command's own first vertex, so the vertex count passed is what remains of the buffer
        // after the offset.
        const auto draw = [&](int from, int to) {
            if (to <= from) return;
            // ImGui's packed colour is R, G, B, A in memory, as SDL_Color is.
            SDL_RenderGeometryRaw(renderer_, static_cast<SDL_Texture*>(cmd.GetTexID()),
                                  &first->pos.x, sizeof(ImDrawVert),
                                  reinterpret_cast<const SDL_Color*>(&first->col), sizeof(ImDrawVert),
                                  &first->uv.x, sizeof(ImDrawVert),
                                  list.VtxBuffer.Size - static_cast<int>(cmd.VtxOffset),
                                  index + from, to - from, sizeof(ImDrawIdx));
        };
        int start = 0;
        if (software_) {
            // ImGui's filled rectangles: corners a, b, c, d as indices a b c a c d, one colour, the
            // font's white texel; the large ones are copied from a strip of their colour.
            for (int i = 0; i + 5 < count; i += 3) {
                const ImDrawIdx a = index[i], b = index[i + 1], c = index[i + 2];
                if (index[i + 3] != a || index[i + 4] != c) continue;
                const ImDrawIdx d = index[i + 5];
                const ImDrawVert &va = first[a], &vb = first[b], &vc = first[c], &vd = first[d];
                // Exact comparison accepts only upright rectangles with a at the top left and c at
                // the bottom right; everything else stays with the triangles.
                const bool rect = va.pos.y == vb.pos.y && vb.pos.x == vc.pos.x && vc.pos.y == vd.pos.y && vd.pos.x == va.pos.x &&
                                  va.pos.x < vc.pos.x && va.pos.y < vc.pos.y;
                // Differing colours mean a gradient, and differing texture positions at a and c
                // mean a glyph or picture; a strip of one colour could show neither.
                if (!rect || va.col != vb.col || va.col != vc.col || va.col != vd.col || va.uv.x != vc.uv.x ||
                    va.uv.y != vc.uv.y || va.uv.x != vb.uv.x || va.uv.y != vd.uv.y)
                    continue;
                // The area is in pixels: 128 by 128 is exactly 16384 and qualifies, 127 by 128 is
                // 16256 and does not.
                if ((vc.pos.x - va.pos.x) * (vc.pos.y - va.pos.y) < static_cast<float>(kLargeFill)) continue;
                // What was recorded before the rectangle is drawn first, so that overlaps keep
                // their order. For a rectangle at index 12 this draws 0 to 12, then the fill, and
                // both start and the loop go on at 18.
                draw(start, i);
                FillLarge(va, vc);
                start = i + 6;
                i += 3;
            }
        }
        draw(start, count);
    }
}

void UiBackend::FillLarge(const ImDrawVert& corner, const ImDrawVert& opposite) {
    // Where the renderer would fill it: start and size rounded down to whole pixels.
    const SDL_Rect area{static_cast<int>(corner.pos.x), static_cast<int>(corner.pos.y),
                        static_cast<int>(opposite.pos.x - corner.pos.x), static_cast<int>(opposite.pos.y - corner.pos.y)};
    const Uint32 rgba = corner.col;
    const Uint8 r = static_cast<Uint8>(rgba >> IM_COL32_R_SHIFT), g = static_cast<Uint8>(rgba >> IM_COL32_G_SHIFT);
    const Uint8 b = static_cast<Uint8>(rgba >> IM_COL32_B_SHIFT), a = static_cast<Uint8>(rgba >> IM_COL32_A_SHIFT);
    if (a == 0 || area.w <= 0 || area.h <= 0) return;
    // The key leaves opacity out, so one strip serves a colour at every alpha.
    const Uint32 color = rgba & ~IM_COL32_A_MASK;
    int outputWidth = 0, outputHeight = 0;
    SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
    // Without a known output width no strip can be sized, so the rectangle is filled directly.
    if (outputWidth <= 0) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, r, g, b, a);
        SDL_RenderFillRect(renderer_, &area);
        return;
    }
    // Strips are as wide as the output, so a new width drops them all.
    if (outputWidth != stripWidth_) {
        for (Strip& s : strips_) s = {};
        stripWidth_ = outputWidth;
    }
    // Counted up before use, so a filled strip's mark is at least 1 and slots never used, at 0,
    // are taken first.
    ++fills_;
    Strip* strip = &strips_[0];
    for (Strip& s : strips_) {
        if (s.texture && s.color == color) {
            strip = &s;
            break;
        }
        // With no match the lowest mark loses its place: marks 7, 3, 9, 5 give up the second slot.
        if (s.used < strip->used) strip = &s;
    }
    if (!strip->texture || strip->color != color) {
        strip->texture.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STATIC, stripWidth_,
                                               kStripRows));
        strip->color = color;
        if (!strip->texture) {
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(renderer_, r, g, b, a);
            SDL_RenderFillRect(renderer_, &area);
            return;
        }
        // The format has no alpha of its own: red sits in bits 16 to 23, green in 8 to 15, blue in
        // 0 to 7.
        std::vector<Uint32> pixels(static_cast<std::size_t>(stripWidth_) * kStripRows,
                                   (Uint32{r} << 16) | (Uint32{g} << 8) | Uint32{b});
        SDL_UpdateTexture(strip->texture.get(), nullptr, pixels.data(), stripWidth_ * 4);
        SDL_SetTextureBlendMode(strip->texture.get(), SDL_BLENDMODE_BLEND);
    }
    strip->used = fills_;
    // Set at every fill, since the strip may last have been used at another opacity.
    SDL_SetTextureAlphaMod(strip->texture.get(), a);
    for (int y = area.y; y < area.y + area.h; y += kStripRows) {
        // Source and target sizes match, so nothing is scaled: 70 rows are copied as 32, 32 and 6.
        const int rows = std::min(kStripRows, area.y + area.h - y);
        for (int x = area.x; x < area.x + area.w; x += stripWidth_) {
            const int columns = std::min(stripWidth_, area.x + area.w - x);
            const SDL_Rect from{0, 0, columns, rows}, to{x, y, columns, rows};
            SDL_RenderCopy(renderer_, strip->texture.get(), &from, &to);
        }
    }
}

} // namespace render::ui
