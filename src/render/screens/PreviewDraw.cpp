// The snake preview of the home and customisation screens: six shaded balls behind a head, each
// bobbing on its own, the head's eyes, mask, face disc and hat.
#include <cmath>
#include <string>

#include "customisation/LooknFeelDisplay.h"
#include "customisation/MaskManager.h"
#include "render/screens/DrawScreen.h"
#include "render/screens/Palette.h"
#include "render/ui/ScreenRenderer.h"

namespace render::screens {
namespace {

ImU32 Rgba(const Color& c, float alpha = 1) {
    return WithAlpha(ToImColor(c), std::clamp(c.a, 0.0f, 1.0f) * alpha);
}

// A ball lit from the top left, with a darker rim; a picture kept for its colour and size, since
// its circles' many triangles are slow on the software renderer.
void Ball(ScreenRenderer& r, ImVec2 c, float radius, const Color& color) {
    std::string what("preview ball\n");
    for (const float v : {color.r, color.g, color.b, color.a, radius})
        what.append(reinterpret_cast<const char*>(&v), sizeof(v));
    r.Kept(what, {c.x - radius, c.y - radius, 2 * radius, 2 * radius}, [&] {
        ImDrawList& d = r.DrawList();
        const Color rim{color.r * 0.55f, color.g * 0.55f, color.b * 0.55f, color.a};
        ui::FillCircle(d, c, radius, r.Faded(Rgba(rim)), 32);
        ui::FillCircle(d, {c.x - radius * 0.06f, c.y - radius * 0.06f}, radius * 0.86f, r.Faded(Rgba(color)), 32);
        ui::FillCircle(d, {c.x - radius * 0.32f, c.y - radius * 0.34f}, radius * 0.26f,
                       r.Faded(WithAlpha(IM_COL32(255, 255, 255, 120), std::clamp(color.a, 0.0f, 1.0f))), 16);
    }, true);
}

void Eyes(ScreenRenderer& r, ImVec2 c, float radius) {
    std::string what("preview eyes\n");
    what.append(reinterpret_cast<const char*>(&radius), sizeof(radius));
    r.Kept(what, {c.x - radius, c.y - radius, 2 * radius, 2 * radius}, [&] {
        ImDrawList& d = r.DrawList();
        for (const float side : {-1.0f, 1.0f}) {
            const ImVec2 eye{c.x + radius * 0.38f, c.y + side * radius * 0.36f};
            ui::FillCircle(d, eye, radius * 0.3f, r.Faded(IM_COL32(255, 255, 255, 255)), 20);
            ui::FillCircle(d, {eye.x + radius * 0.1f, eye.y}, radius * 0.15f, r.Faded(IM_COL32(12, 14, 24, 255)), 16);
        }
    }, true);
}

// The bob, in half pixels: each ball then takes one of a few pictures as it bobs.
float Bob(float pixels) { return std::round(pixels * 2) * 0.5f; }

} // namespace

void DrawPreview(ScreenRenderer& r, const LooknFeelDisplay& preview, ImVec2 head, float ball) {
    // Preview units: a ball is 10 across.
    const float unit = ball / 10, radius = ball * 0.5f, spacing = ball * 0.72f;
    // Tail first, so each ball overlaps the one behind it.
    for (int k = LooknFeelDisplay::kBalls - 1; k >= 0; --k) {
        const ImVec2 c{head.x - spacing * static_cast<float>(k + 1), head.y + Bob(preview.BobOffset(k + 1) * unit)};
        Ball(r, c, radius, preview.colorRenderers[static_cast<std::size_t>(k)].color);
    }
    const ImVec2 h{head.x, head.y + Bob(preview.BobOffset(0) * unit)};
    const float headRadius = radius * 1.12f;
    if (preview.smiley.active) {
        // A face mask sits on a disc of the first colour.
        Ball(r, h, headRadius, preview.smiley.color);
        if (preview.smiley_image)
            r.Emoji(r.MaskEmoji(preview.smiley_image->category, preview.smiley_image->number),
                    {h.x - headRadius, h.y - headRadius, headRadius * 2, headRadius * 2});
    } else if (preview.maskPicture) {
        r.Emoji(r.MaskEmoji(preview.maskPicture->category, preview.maskPicture->number),
                {h.x - headRadius * 1.2f, h.y - headRadius * 1.2f, headRadius * 2.4f, headRadius * 2.4f});
    } else if (preview.maskRenderer.active) {
        Ball(r, h, headRadius, preview.maskRenderer.color);
    }
    if (preview.eyes) Eyes(r, h, headRadius);
    if (preview.hatRenderer.active) {
        const MaskPicture hat = preview.hatPicture.value_or(MaskPicture{MaskTab::kHats, 0});
        r.Emoji(r.MaskEmoji(hat.category, hat.number),
                {h.x - headRadius, h.y - headRadius * 2.3f, headRadius * 2, headRadius * 1.6f});
    }
}

} // namespace render::screens
