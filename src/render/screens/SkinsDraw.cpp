// The customisation screen's skins: the preview on top, the skins as tiles of their colours, the
// transparency slider with its percent, the colour rings and close.
#include <string>

#include "customisation/LooknFeelDisplay.h"
#include "customisation/MaskGUIScript.h"
#include "game/screens/SkinsScreen.h"
#include "render/screens/DrawScreen.h"
#include "render/screens/Palette.h"
#include "render/ui/ScreenRenderer.h"

namespace render::screens {

using Align = ScreenRenderer::Align;
using Tone = ScreenRenderer::Tone;

// The tiles follow the list of skins, while the preview, the slider and the buttons have fixed
// places on the card.
void DrawSkins(ScreenRenderer& r, const SkinsScreen& screen) {
    const MaskGUIScript& skins = screen.Skins();
    const float u = r.Unit(), cx = r.Width() * 0.5f;
    const ui::Rect card{cx - 46 * u, r.Top() + 3 * u, 92 * u, 94 * u};
    r.Card(card, r.Tr("skins.title"), true);
    const float ball = 6 * u;
    DrawPreview(r, screen.Preview(), {cx + ball * 0.72f * 3, card.y + 19 * u}, ball);

    // Four tiles a row; each shows its template's colours, the chosen one outlined.
    constexpr int kColumns = 4;
    // Four tiles and three gaps fill the card less 4 units at each side: (92 - 8 - 6) / 4 = 19.5
    // units a tile.
    const float gap = 2 * u, tileW = (card.w - 8 * u - gap * (kColumns - 1)) / kColumns, tileH = 8 * u;
    for (std::size_t i = 0; i < skins.skins.size(); ++i) {
        const Skin& skin = skins.skins[i];
        // Skin 5 gives column 1 and row 1, so its tile starts 25.5 units from the card's left and
        // 39 from its top. Four rows end at 67 units, and a fifth would reach the slider at 71.
        const int col = static_cast<int>(i) % kColumns, row = static_cast<int>(i) / kColumns;
        const ui::Rect tile{card.x + 4 * u + static_cast<float>(col) * (tileW + gap),
                            card.y + 29 * u + static_cast<float>(row) * (tileH + gap), tileW, tileH};
        // Named after the skin's own index rather than its place in the list, so a press still
        // names the right skin if the order changes.
        const bool hovered = r.Hit(skin.button, tile, "skins.item." + std::to_string(skin.index));
        // The choice is read from the alpha of the skin's tint: 0 means not chosen.
        const bool selected = skin.img.a > 0;
        ImDrawList& d = r.DrawList();
        ui::FillRoundedRect(d, tile.Min(), tile.Max(), r.Faded(IM_COL32(255, 255, 255, hovered ? 34 : 18)), tile.h * 0.3f);
        if (selected) {
            ui::FillRoundedRect(d, tile.Min(), tile.Max(), r.Faded(WithAlpha(ToImColor(skin.img), skin.img.a)),
                                tile.h * 0.3f);
            d.AddRect(tile.Min(), tile.Max(), r.Faded(kGold), tile.h * 0.3f, 0, std::max(2.0f, 0.45f * u));
        }
        const std::size_t n = skin.images.size();
        // The smaller of 62% of the tile's height and an equal share of its width: three colours
        // get 4.96 units, five get 3.5. The lower bound of 1 avoids a division by zero for a skin
        // without colours, which shows an empty tile.
        const float swatch = std::min(tile.h * 0.62f, (tile.w - 2 * u) / static_cast<float>(std::max<std::size_t>(n, 1)));
        // The centre of the first circle: half the row to the left of the tile's middle, then half
        // a swatch back.
        const float startX = tile.x + tile.w * 0.5f - swatch * static_cast<float>(n) * 0.5f + swatch * 0.5f;
        for (std::size_t c = 0; c < n; ++c) {
            const ImVec2 at{startX + swatch * static_cast<float>(c), tile.y + tile.h * 0.5f};
            ui::FillCircle(d, at, swatch * 0.44f, r.Faded(ToImColor(skin.images[c])), 24);
            d.AddCircle(at, swatch * 0.44f, r.Faded(IM_COL32(0, 0, 0, 90)), 24, std::max(1.0f, 0.2f * u));
        }
    }

    // Transparency: the slider and its percent.
    const float sliderY = card.y + 71 * u;
    r.Label({card.x + 6 * u, sliderY}, r.Tr("skins.transparency"), FontSize::Small, kSoft);
    r.Slider(skins.transparencySlider, {card.x + 6 * u, sliderY + 4 * u, card.w - 28 * u, 5 * u}, "skins.alpha",
             IM_COL32(61, 139, 255, 255));
    r.DataLabel({card.x + card.w - 6 * u, sliderY + 4 * u}, skins.sliderValueText.text, FontSize::Body, kWhite,
                Align::Right);
    const bool masks = skins.HasMasks();
    // In units from cx, with masks the three buttons span -44 to -12, -10 to 14 and 16 to 38.
    // Without them the two left are wider, -36 to 4 and 8 to 36. Change the three calls together.
    r.Button(screen.ringsButton, {cx - (masks ? 44 : 36) * u, card.y + 83 * u, (masks ? 32 : 40) * u, 8 * u}, Tone::Orange,
             "skins.rings", r.Tr("skins.rings"));
    if (masks)
        r.Button(screen.masksButton, {cx - 10 * u, card.y + 83 * u, 24 * u, 8 * u}, Tone::Blue, "skins.masks",
                 r.Tr("skins.masks"));
    r.Button(skins.backButton, {cx + (masks ? 16 : 8) * u, card.y + 83 * u, (masks ? 22 : 28) * u, 8 * u}, Tone::Grey,
             "skins.close", r.Tr("skins.close"));
}

} // namespace render::screens
