// The toast: one line in a dark pill under the title, over everything and clear of the menu's buttons.
#include "game/screens/ToastLayer.h"
#include "render/screens/DrawScreen.h"
#include "render/screens/Palette.h"
#include "render/ui/ScreenRenderer.h"

namespace render::screens {

void DrawToast(ScreenRenderer& r, const ToastLayer& toast) {
    const float u = r.Unit(), cx = r.Width() * 0.5f;
    const bool keyed = !toast.TextKey().empty();
    const std::string_view text = keyed ? r.Tr(toast.TextKey()) : toast.Text();
    // Smaller when the window is too narrow for the line.
    const FontSize font = r.Measure(text, FontSize::Body).x + 8 * u <= r.Width() * 0.94f ? FontSize::Body : FontSize::Small;
    const ImVec2 size = r.Measure(text, font);
    const ui::Rect pill{cx - size.x * 0.5f - 4 * u, r.Top() + 28 * u, size.x + 8 * u, size.y + 3 * u};
    r.Pill(pill, IM_COL32(14, 20, 38, 235), IM_COL32(120, 220, 140, 200));
    if (keyed)
        r.Label({cx, pill.y + 1.5f * u}, text, font, kWhite, ScreenRenderer::Align::Center);
    else
        r.DataLabel({cx, pill.y + 1.5f * u}, text, font, kWhite, ScreenRenderer::Align::Center);
}

} // namespace render::screens
