// The colour-ring screen: the preview, the instruction line, the plate and the wheel with its
// thumb, the three rings with the toggles of rings 2 and 3, the transparency slider and close.
#include <string>

#include "customisation/ColorSelectionManager.h"
#include "game/screens/RingsScreen.h"
#include "render/screens/DrawScreen.h"
#include "render/screens/Palette.h"
#include "render/ui/ScreenRenderer.h"

namespace render::screens {

using Align = ScreenRenderer::Align;
using Tone = ScreenRenderer::Tone;

// Reads the manager's state and changes none of it. The controls are registered by name, and what
// the pointer does to them reaches the screen later through RunClicks.
void DrawRings(ScreenRenderer& r, const RingsScreen& screen) {
    const ColorSelectionManager& rings = screen.Rings();
    const float u = r.Unit(), cx = r.Width() * 0.5f;
    const ui::Rect card{cx - 48 * u, r.Top() + 3 * u, 96 * u, 94 * u};
    r.Card(card, r.Tr("rings.title"), true);
    const float ball = 5 * u;
    DrawPreview(r, screen.Preview(), {cx + ball * 0.72f * 3, card.y + 17 * u}, ball);
    // The message's text is a key of the string table, so the instruction follows the language.
    r.Label({cx, card.y + 24 * u}, r.Tr(rings.messageToUser.text), FontSize::Body, kGold, Align::Center);

    ImDrawList& d = r.DrawList();
    // The plate and the wheel.
    const ui::Rect plate{card.x + 4 * u, card.y + 32 * u, 40 * u, 27 * u};
    r.SurfacePicture(rings.Plate(), plate);
    d.AddRect(plate.Min(), plate.Max(), r.Faded(IM_COL32(255, 255, 255, 60)), 0, 0, std::max(1.0f, 0.2f * u));
    // The pad covers exactly the picture's rectangle, so the fractions it reports are places in
    // the picture. A different rectangle would pick a colour beside the pointer.
    r.Pad(rings.plate, plate, "rings.plate");
    const ui::Rect wheel{card.x + 47 * u, card.y + 32 * u, 27 * u, 27 * u};
    r.SurfacePicture(rings.Wheel(), wheel);
    r.Pad(rings.wheel, wheel, "rings.wheel");
    // v runs upward while the screen's y runs down, the same convention in which Pad reports a
    // point: v = 0.25 lies three quarters of the way down.
    const ImVec2 thumb{wheel.x + rings.wheelThumb.u * wheel.w, wheel.y + (1 - rings.wheelThumb.v) * wheel.h};
    // The wider dark circle goes first and shows on both sides of the white one, so the thumb can
    // be seen on light and dark colours.
    d.AddCircle(thumb, 1.4f * u, r.Faded(IM_COL32(0, 0, 0, 200)), 20, std::max(2.0f, 0.5f * u));
    d.AddCircle(thumb, 1.4f * u, r.Faded(kWhite), 20, std::max(1.0f, 0.25f * u));

    // The rings, top to bottom, each with its toggle (the first is always in use).
    const RingSwatch* swatches[] = {&rings.firstAssignedColor, &rings.secondAssignedColor, &rings.thirdAssignedColor};
    const ::ui::Button* ringButtons[] = {&rings.firstRingButton, &rings.secondRingButton, &rings.thirdRingButton};
    const bool usable[] = {rings.canUseColorOfFirstRing, rings.canUseColorOfSecondRing, rings.canUseColorOfThirdRing};
    const bool marks[] = {rings.ring1, rings.ring2, rings.ring3};
    for (int i = 0; i < 3; ++i) {
        const float y = card.y + 36 * u + static_cast<float>(i) * 9 * u;
        const ImVec2 c{card.x + 80 * u, y};
        const float radius = 3.4f * u;
        const std::string number = std::to_string(i + 1);
        // Hit draws nothing. It registers the area as "rings.ring.1" to "rings.ring.3", and the
        // ring is painted over it below.
        r.Hit(*ringButtons[i], {c.x - radius, c.y - radius, radius * 2, radius * 2}, "rings.ring." + number);
        const ImU32 color = ToImColor(swatches[i]->color);
        // A stroke half a radius wide around 0.75 of the radius covers 0.5 to 1.0 of it, leaving a
        // hole in the middle. A ring not in use is shown at 0.3 of its strength.
        d.AddCircle(c, radius * 0.75f, r.Faded(WithAlpha(color, usable[i] ? 1.0f : 0.3f)), 32, radius * 0.5f);
        if (marks[i]) d.AddCircle(c, radius * 1.15f, r.Faded(kGold), 32, std::max(2.0f, 0.45f * u));
        if (i == 0) continue;
        const bool on = i == 1 ? rings.secondRingToggleOn : rings.thirdRingToggleOn;
        const ::ui::Button& toggle = i == 1 ? rings.secondRingToggleButton : rings.thirdRingToggleButton;
        const ui::Rect pill{card.x + 85 * u, y - 2.3f * u, 8 * u, 4.6f * u};
        // The switch is a plain button with a separate flag, so it is registered with Hit and its
        // pill and knob are painted by hand.
        r.Hit(toggle, pill, "rings.toggle." + number);
        r.Pill(pill, on ? IM_COL32(46, 204, 113, 255) : IM_COL32(96, 104, 122, 255));
        const float knob = pill.h * 0.4f;
        // The knob's centre stays half the pill's height from either end, which fits it into the
        // rounded cap.
        ui::FillCircle(d, {on ? pill.x + pill.w - pill.h * 0.5f : pill.x + pill.h * 0.5f, pill.y + pill.h * 0.5f}, knob,
                          r.Faded(kWhite), 20);
    }
    r.Label({card.x + 86.5f * u, card.y + 28 * u}, r.Tr("rings.use"), FontSize::Small, kSoft, Align::Center, false);

    const float sliderY = card.y + 66 * u;
    r.Label({card.x + 6 * u, sliderY}, r.Tr("rings.transparency"), FontSize::Small, kSoft);
    // The slider ends 24 units before the card's right edge. The value is aligned to the right in
    // that space, 6 units from the edge.
    r.Slider(rings.transparencySlider, {card.x + 6 * u, sliderY + 4 * u, card.w - 30 * u, 5 * u}, "rings.alpha",
             IM_COL32(255, 140, 26, 255));
    r.DataLabel({card.x + card.w - 6 * u, sliderY + 4 * u}, rings.transparencyValueHolder.text, FontSize::Body, kWhite,
                Align::Right);
    r.Button(rings.backButton, {cx - 14 * u, card.y + 82 * u, 28 * u, 8 * u}, Tone::Grey, "rings.close",
             r.Tr("rings.close"));
}

} // namespace render::screens
