#pragma once
// The colour-ring screen: up to three rings the player paints from a colour plate or a colour
// wheel, the toggles that put rings 2 and 3 in use, the instruction line and the transparency
// slider (shown in percent, rounded). The rings are saved but paint nothing outside this screen:
// only its own swatches change.
//
// Widget state and handlers only. The screen object is `canvas`; showing it applies the saved
// rings and transparency, hiding it saves the slider.
#include <string>

#include "core/ColorTemplate.h"
#include "core/Widgets.h"
#include "engine/Behaviour.h"
#include "engine/Bilinear.h"
#include "engine/PlayerPrefs.h"

class LooknFeelDisplay;

// One ring as the player selects it.
struct RingColorSelector {
    int ringNumber = 1;        // 1..3
    bool highLighter = false;  // the ring's highlight
    void ActivateHighlighter() { highLighter = true; }
    void DeactivateHighlighter() { highLighter = false; }
};

// A ring's swatch: the colour it shows and the ring it stands for.
struct RingSwatch {
    Color color = Color::White();
    RingColorSelector* selector = nullptr;
};

// The colour wheel's thumb: where the pointer picked, kept inside the wheel's circle (radius 0.5
// of the picture around its middle) when `circular`, else inside the picture.
struct ColorWheelThumb {
    bool circular = true;
    float u = 0.5f, v = 0.5f;

    // Moves the thumb towards the pointer at (u, v); true when it moved.
    bool MoveTo(float pointerU, float pointerV);
    void ResetTumb() { u = v = 0.5f; }
};

class ColorSelectionManager final : public engine::Behaviour {
public:
    // The instruction line's texts, by their keys in the string tables ("Select Color Ring from
    // Right Box", "Tap/Drag to select color").
    static constexpr const char* kSelectRing = "rings.selectRing";
    static constexpr const char* kTapToSelect = "rings.tapToSelect";

    // Everything passed outlives the screen; `mainMenuCanvas` is the screen to go back to.
    ColorSelectionManager(engine::PlayerPrefs& prefs, LooknFeelDisplay& preview, ui::Panel& mainMenuCanvas);

    // Makes the plate and the wheel and hooks the screen's showing and hiding.
    void OnCreate() override;
    // The instruction line follows the selection: every frame, and at once when the selection changes.
    void Update() override;

    // 1, 2 or 3 selects that ring's swatch as the one to paint and shows only its mark.
    void SetSelectedColorRing(int colorRingNumber);
    // Paints the selected swatch (nothing when none is) and saves it as the ring string.
    void SetColorToRing(const Color& selectedColor);
    void SecondColorRingToggleButtonClicked();
    void ThirdColorRingToggleButtonClicked();
    // Applies "SecondColorAvailability" and "ThirdColorAvailability" (ring 3 only with ring 2).
    void SetColorRingAvailability();
    void SetSelectorColor(const Color& selector1Color, const Color& selector2Color, const Color& selector3Color);
    // Hides every ring highlight, then shows that of ring 1, 2 or 3.
    void ResetHighlighter(int highlightedRingNumber);
    void EnableSlider() { transparencySlider.interactable = true; }
    // The slider moved: the percent (rounded, halves to even) and the preview's alpha.
    void SliderValueChangeCheck();
    void OnUseTransparency();
    void onBackClick();
    // A press on ring 1, 2 or 3: selects it when it is in use.
    void OnRingClicked(const RingColorSelector& ring);

    // The screen was shown or hidden.
    void OnScreenShown();
    void OnScreenHidden();

    // The plate (`ColorPallette`) and the wheel (`ColorPickerKavenUI`) picked at (u, v) of their
    // pictures: the bilinear sample goes to the selected ring; the wheel's only when its thumb moved,
    // with full alpha.
    void OnPlatePoint(float u, float v);
    void OnWheelPoint(float u, float v);

    // The slider's value as this screen shows it: rounded to a whole percent, halves to even.
    [[nodiscard]] static std::string PercentText(float value);
    // A ring's saved text: red, green, blue and alpha as short decimals joined by commas ("1,0.5,0,1").
    [[nodiscard]] static std::string RingString(const Color& c);
    // The plate and the wheel as made at start-up (null if SDL could not make them).
    [[nodiscard]] const SDL_Surface* Plate() const { return plate_.get(); }
    [[nodiscard]] const SDL_Surface* Wheel() const { return wheel_.get(); }
    [[nodiscard]] int SelectedRing() const { return selectedColorRing != nullptr ? selectedColorRing->selector->ringNumber : 0; }

    ui::Panel canvas;
    ui::Slider transparencySlider;
    ui::Text transparencyValueHolder;
    bool canUseColorOfFirstRing = true;
    bool canUseColorOfSecondRing = false;
    bool canUseColorOfThirdRing = false;
    RingColorSelector firstRing{1}, secondRing{2}, thirdRing{3};
    RingSwatch firstAssignedColor{Color::White(), &firstRing};
    RingSwatch secondAssignedColor{Color::White(), &secondRing};
    RingSwatch thirdAssignedColor{Color::White(), &thirdRing};
    RingSwatch* selectedColorRing = nullptr;
    bool ring1 = false, ring2 = false, ring3 = false;  // the "selected" marks
    bool secondRingToggleOn = false, thirdRingToggleOn = false;  // the toggles' looks
    ui::Text messageToUser;
    ColorWheelThumb wheelThumb;

    // Controls: the three rings, the two toggles, the plate, the wheel and the way back.
    ui::Button firstRingButton, secondRingButton, thirdRingButton;
    ui::Button secondRingToggleButton, thirdRingToggleButton;
    ui::Pad plate, wheel;
    ui::Button backButton;

    static ColorSelectionManager* _instance;

private:
    void RefreshMessage();

    engine::PlayerPrefs& prefs_;
    LooknFeelDisplay& preview_;
    ui::Panel& mainMenuCanvas_;
    engine::SurfacePtr plate_, wheel_;
    bool activated_ = false;
};
