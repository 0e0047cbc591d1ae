/*
 * Lets the player colour up to three rings and set a transparency, and keeps the choices in the
 * preferences. OnCreate paints the plate and wheel pictures and wires the widgets; a point on
 * either picture is sampled, and SetColorToRing gives the colour to the selected ring and saves
 * it. Without a selected ring the colour is dropped. The availability preferences are the source
 * of truth: the toggle buttons write them, and SetColorRingAvailability derives the flags and the
 * selection from them. The transparency is stored when the screen hides.
 */
#include "customisation/ColorSelectionManager.h"

#include <charconv>
#include <cmath>

#include "engine/Numbers.h"
#include "core/PrefKeys.h"
#include "customisation/LooknFeelDisplay.h"
#include "engine/Log.h"
#include "engine/Math.h"

ColorSelectionManager* ColorSelectionManager::_instance = nullptr;

namespace {

constexpr int kPlateWidth = 240, kPlateHeight = 160;
constexpr int kWheelSize = 240;

// Hue in turns (0..1), saturation and value 0..1.
engine::Rgba FromHsv(float h, float s, float v) {
    // Whole turns are dropped, so 1.25 and 0.25 give the same hue. For 0.25 at full saturation and
    // value, x is 1.5, the sector 1 and f 0.5, which gives red 0.5, green 1, blue 0.
    const float x = (h - std::floor(h)) * 6;
    const int sector = static_cast<int>(x) % 6;
    const float f = x - std::floor(x);
    const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (sector) {
        case 0: return {v, t, p, 1};
        case 1: return {q, v, p, 1};
        case 2: return {p, v, t, 1};
        case 3: return {p, q, v, 1};
        case 4: return {t, p, v, 1};
        default: return {v, p, q, 1};
    }
}

// The surface must have 32 bits per pixel and (x, y) must lie inside it, as nothing here checks
// either. Rows are found through `pitch`, which counts bytes and may include padding, hence the
// step through Uint8 before the cast to Uint32.
void Put(SDL_Surface* s, int x, int y, const engine::Rgba& c) {
    const auto channel = [](float f) { return static_cast<Uint8>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255)); };
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    row[x] = SDL_MapRGBA(s->format, channel(c.r), channel(c.g), channel(c.b), channel(c.a));
}

// Hues across, white at the top through the full colours to black at the bottom.
engine::SurfacePtr MakePlate() {
    engine::SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, kPlateWidth, kPlateHeight, 32, SDL_PIXELFORMAT_RGBA32));
    if (!s) return s;
    for (int y = 0; y < kPlateHeight; ++y) {
        // Half a pixel is added to sample at pixel centres, so the 160 rows run from just above 0
        // to just below 1 and neither end is reached exactly.
        const float down = (static_cast<float>(y) + 0.5f) / kPlateHeight;
        for (int x = 0; x < kPlateWidth; ++x) {
            const float hue = (static_cast<float>(x) + 0.5f) / kPlateWidth;
            // The upper half raises the saturation at full value, the lower half lowers the value
            // at full saturation, and they meet at the pure hue. A quarter of the way down the
            // saturation is 0.5; at three quarters the value is 0.5.
            const engine::Rgba c = down < 0.5f ? FromHsv(hue, down * 2, 1) : FromHsv(hue, 1, 2 - down * 2);
            Put(s.get(), x, y, c);
        }
    }
    return s;
}

// Hues round the circle, white in the middle; outside the circle the rim's colours, clear, so a
// sample at the rim does not darken.
engine::SurfacePtr MakeWheel() {
    engine::SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, kWheelSize, kWheelSize, 32, SDL_PIXELFORMAT_RGBA32));
    if (!s) return s;
    const float half = kWheelSize * 0.5f;
    for (int y = 0; y < kWheelSize; ++y) {
        for (int x = 0; x < kWheelSize; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f - half) / half;
            // Pixel rows count downwards, so y is flipped to make up positive and let the hue run
            // anticlockwise from the right.
            const float dy = (half - static_cast<float>(y) - 0.5f) / half;
            const float r = std::sqrt(dx * dx + dy * dy);
            // atan2 gives -0.5 to 0.5 of a turn. Adding 1 makes it positive without changing the
            // hue: straight down is -0.25, which becomes 0.75.
            const float hue = std::atan2(dy, dx) / (2 * engine::kPi) + 1;
            engine::Rgba c = FromHsv(hue, std::min(r, 1.0f), 1);
            if (r > 1) c.a = 0;
            Put(s.get(), x, y, c);
        }
    }
    return s;
}

Color ToColor(const engine::Rgba& c) { return {c.r, c.g, c.b, c.a}; }

std::string Short(float f) { return engine::ShortestText(f); }

} // namespace

// Reports whether the thumb really moved, which lets OnWheelPoint skip sampling and saving while
// the pointer is held still.
bool ColorWheelThumb::MoveTo(float pointerU, float pointerV) {
    float nu = pointerU, nv = pointerV;
    if (circular) {
        const float dx = nu - 0.5f, dy = nv - 0.5f, d = std::sqrt(dx * dx + dy * dy);
        if (d > 0.5f) {
            // Pulls the point back to the rim along the line from the centre, so the hue under the
            // pointer is kept. From (1, 1) the distance is about 0.707 and both coordinates become
            // about 0.854.
            nu = 0.5f + dx * 0.5f / d;
            nv = 0.5f + dy * 0.5f / d;
        }
    } else {
        nu = std::clamp(nu, 0.0f, 1.0f);
        nv = std::clamp(nv, 0.0f, 1.0f);
    }
    if (nu == u && nv == v) return false;
    u = nu;
    v = nv;
    return true;
}

ColorSelectionManager::ColorSelectionManager(engine::PlayerPrefs& prefs, LooknFeelDisplay& preview,
                                             ui::Panel& mainMenuCanvas)
    : engine::Behaviour("ColorSelectionManager"), prefs_(prefs), preview_(preview), mainMenuCanvas_(mainMenuCanvas) {}

void ColorSelectionManager::OnCreate() {
    plate_ = MakePlate();
    wheel_ = MakeWheel();
    // A failure is only logged, and the wiring below still takes place.
    if (!plate_ || !wheel_) engine::Warn(std::string("the colour plate and wheel cannot be made: ") + SDL_GetError());
    // These handlers capture `this`, so the manager must stay at the same address for as long as
    // the widgets can call them.
    firstRingButton.onClick = [this] { OnRingClicked(firstRing); };
    secondRingButton.onClick = [this] { OnRingClicked(secondRing); };
    thirdRingButton.onClick = [this] { OnRingClicked(thirdRing); };
    secondRingToggleButton.onClick = [this] { SecondColorRingToggleButtonClicked(); };
    thirdRingToggleButton.onClick = [this] { ThirdColorRingToggleButtonClicked(); };
    plate.onPoint = [this](float u, float v) { OnPlatePoint(u, v); };
    wheel.onPoint = [this](float u, float v) { OnWheelPoint(u, v); };
    backButton.onClick = [this] { onBackClick(); };
    canvas.onShow = [this] { OnScreenShown(); };
    canvas.onHide = [this] { OnScreenHidden(); };
    messageToUser.text = kSelectRing;
}

void ColorSelectionManager::Update() {
    if (canvas.active) RefreshMessage();
}

void ColorSelectionManager::RefreshMessage() {
    messageToUser.text = selectedColorRing == nullptr ? kSelectRing : kTapToSelect;
}

void ColorSelectionManager::OnScreenShown() {
    if (!activated_) {
        // The first showing: the slider is heard from now on.
        activated_ = true;
        transparencySlider.onValueChanged = [this](float) { SliderValueChangeCheck(); };
        // Called directly because Slider::Set stays silent when the value is unchanged, which
        // would leave the label and preview unfilled.
        SliderValueChangeCheck();
    }
    messageToUser.text = kSelectRing;
    // A missing key is written as 0, so the second and third rings start switched off. Existing
    // choices are kept, and this save happens only if something was added.
    if (!prefs_.HasKey(kSecondColorAvailability) || !prefs_.HasKey(kThirdColorAvailability)) {
        if (!prefs_.HasKey(kSecondColorAvailability)) prefs_.Set(kSecondColorAvailability, 0);
        if (!prefs_.HasKey(kThirdColorAvailability)) prefs_.Set(kThirdColorAvailability, 0);
        prefs_.Save();
    }
    EnableSlider();
    // This must follow the wiring of the slider's handler above, through which a changed value
    // reaches the label and the preview.
    if (prefs_.HasKey(kPlayerTransparency)) transparencySlider.Set(prefs_.Get(kPlayerTransparency));
    // The swatches start from the colours the preview holds, not from the saved colour strings.
    SetSelectorColor(preview_.color1, preview_.color2, preview_.color3);
    SetColorRingAvailability();
    ResetHighlighter(0);
    EnableSlider();
    wheelThumb.ResetTumb();
}

void ColorSelectionManager::OnScreenHidden() {
    // Moving the slider updates just the label and the preview; this is where its value reaches
    // the preferences.
    prefs_.Set(kPlayerTransparency, transparencySlider.value);
    prefs_.Save();
}

void ColorSelectionManager::SetSelectedColorRing(int colorRingNumber) {
    RingSwatch* swatch = colorRingNumber == 1   ? &firstAssignedColor
                         : colorRingNumber == 2 ? &secondAssignedColor
                         : colorRingNumber == 3 ? &thirdAssignedColor
                                                : nullptr;
    // An unknown number leaves the current selection and its flags as they were.
    if (swatch == nullptr) return;
    // Points at one of this object's own swatches, which is why SetColorRingAvailability can
    // recognise the selection by address.
    selectedColorRing = swatch;
    ring1 = colorRingNumber == 1;
    ring2 = colorRingNumber == 2;
    ring3 = colorRingNumber == 3;
    RefreshMessage();
}

void ColorSelectionManager::SetColorToRing(const Color& selectedColor) {
    if (selectedColorRing == nullptr) return;
    selectedColorRing->color = selectedColor;
    // The preference key follows the number of the swatch's selector. A swatch without one still
    // takes the colour, but nothing is saved for it.
    const int ring = selectedColorRing->selector != nullptr ? selectedColorRing->selector->ringNumber : 0;
    const TextPref* key = ring == 1 ? &kFirstColorValue : ring == 2 ? &kSecondColorValue : ring == 3 ? &kThirdColorValue : nullptr;
    if (key != nullptr) {
        prefs_.Set(*key, RingString(selectedColor));
        prefs_.Save();
    }
    SetColorRingAvailability();
}

void ColorSelectionManager::SecondColorRingToggleButtonClicked() {
    if (canUseColorOfSecondRing) {
        // The third ring depends on the second, so it is switched off first. The order matters:
        // its handler changes nothing once `canUseColorOfSecondRing` is false.
        if (canUseColorOfThirdRing) ThirdColorRingToggleButtonClicked();
        prefs_.Set(kSecondColorAvailability, 0);
    } else {
        prefs_.Set(kSecondColorAvailability, 1);
    }
    prefs_.Save();
    SetColorRingAvailability();
}

void ColorSelectionManager::ThirdColorRingToggleButtonClicked() {
    if (canUseColorOfSecondRing) {
        const bool on = prefs_.Get(kThirdColorAvailability) != 0;
        prefs_.Set(kThirdColorAvailability, on ? 0 : 1);
        prefs_.Save();
        thirdRingToggleOn = !on;
    }
    SetColorRingAvailability();
}

// The second ring is settled before the third because switching it off also writes 0 for the
// third, which the later test then reads. A stored 0 and 1 therefore ends as 0 and 0. Other
// nonzero values are stored back as 1.
void ColorSelectionManager::SetColorRingAvailability() {
    if (prefs_.Get(kSecondColorAvailability) != 0) {
        canUseColorOfSecondRing = true;
        secondRingToggleOn = true;
        prefs_.Set(kSecondColorAvailability, 1);
    } else {
        canUseColorOfSecondRing = false;
        secondRing.DeactivateHighlighter();
        // A ring that is switched off cannot stay selected, or the next colour picked would go to
        // it.
        if (selectedColorRing == &secondAssignedColor) {
            selectedColorRing = nullptr;
            ring2 = false;
        }
        secondRingToggleOn = false;
        prefs_.Set(kSecondColorAvailability, 0);
        prefs_.Set(kThirdColorAvailability, 0);
    }
    if (prefs_.Get(kThirdColorAvailability) != 0) {
        canUseColorOfThirdRing = true;
        thirdRingToggleOn = true;
        prefs_.Set(kThirdColorAvailability, 1);
    } else {
        canUseColorOfThirdRing = false;
        thirdRing.DeactivateHighlighter();
        // The same rule for the third ring, which also gets here when the second has just been
        // switched off.
        if (selectedColorRing == &thirdAssignedColor) {
            selectedColorRing = nullptr;
            ring3 = false;
        }
        thirdRingToggleOn = false;
        prefs_.Set(kThirdColorAvailability, 0);
    }
    prefs_.Save();
    preview_.SetTransparency(1 - prefs_.Get(kPlayerTransparency));
    if (canvas.active) RefreshMessage();
}

void ColorSelectionManager::SetSelectorColor(const Color& selector1Color, const Color& selector2Color,
                                             const Color& selector3Color) {
    firstAssignedColor.color = selector1Color;
    secondAssignedColor.color = selector2Color;
    thirdAssignedColor.color = selector3Color;
}

void ColorSelectionManager::ResetHighlighter(int highlightedRingNumber) {
    for (RingColorSelector* ring : {&firstRing, &secondRing, &thirdRing}) {
        ring->DeactivateHighlighter();
        if (ring->ringNumber == highlightedRingNumber) ring->ActivateHighlighter();
    }
}

// The preview is given the complement of the slider: at 0.25 the label reads 25% and the preview
// receives 0.75.
void ColorSelectionManager::SliderValueChangeCheck() {
    transparencyValueHolder.text = PercentText(transparencySlider.value);
    preview_.SetTransparency(1 - transparencySlider.value);
}

void ColorSelectionManager::OnUseTransparency() { engine::Log("On use transparency called"); }

void ColorSelectionManager::onBackClick() {
    // Hidden first, so the transparency is saved before the screen gone back to reads it.
    canvas.Hide();
    mainMenuCanvas_.Show();
}

void ColorSelectionManager::OnRingClicked(const RingColorSelector& ring) {
    // A number outside 1 to 3 passes this test, but SetSelectedColorRing then ignores it.
    const bool usable = ring.ringNumber == 1   ? canUseColorOfFirstRing
                        : ring.ringNumber == 2 ? canUseColorOfSecondRing
                        : ring.ringNumber == 3 ? canUseColorOfThirdRing
                                               : true;
    if (!usable) return;
    engine::Log("You have clicked the ring color selector $$$$$$$$$$$$$$$$");
    SetSelectedColorRing(ring.ringNumber);
}

void ColorSelectionManager::OnPlatePoint(float u, float v) { SetColorToRing(ToColor(engine::SampleBilinear(plate_.get(), u, v))); }

void ColorSelectionManager::OnWheelPoint(float u, float v) {
    if (!wheelThumb.MoveTo(u, v)) return;
    Color c = ToColor(engine::SampleBilinear(wheel_.get(), wheelThumb.u, wheelThumb.v));
    // Near the rim the sample blends in clear pixels from outside the circle, so the alpha is put
    // back to opaque.
    c.a = 1;
    SetColorToRing(c);
}

// For example, 0.125 becomes 12.5 and then 12%, while 0.375 becomes 37.5 and then 38%.
std::string ColorSelectionManager::PercentText(float value) {
    // Rounds halves to even, as the default rounding mode does.
    return std::to_string(static_cast<int>(std::nearbyint(value * 100))) + "%";
}

// This is the stored form of a ring's colour: red, green, blue and alpha, separated by commas.
// Changing the order or the separator changes what readers of those preferences receive.
std::string ColorSelectionManager::RingString(const Color& c) {
    return Short(c.r) + "," + Short(c.g) + "," + Short(c.b) + "," + Short(c.a);
}
