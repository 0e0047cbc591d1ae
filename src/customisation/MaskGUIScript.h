#pragma once
// The customisation screen, its skins half: the list of skins the player may wear, each with its
// colour swatches and the selection highlight, and the transparency slider. Choosing a skin paints
// the preview and is saved; the preview's template is what the next match's snake wears.
//
// Widget state and handlers only; the screen is drawn by the drawing layer. The screen object is
// `maskCanvas`: each showing of it sets the slider from the saved transparency.
#include <memory>
#include <string>
#include <vector>

#include "core/ColorTemplate.h"
#include "core/Widgets.h"
#include "engine/Behaviour.h"
#include "engine/PlayerPrefs.h"

class LooknFeelDisplay;
class MaskGUIScript;
class SkinManager;

// One entry of the skins list.
struct Skin {
    static constexpr Color kSelected{0.5f, 0.5f, 0.5f, 0.5f};
    static constexpr Color kUnselected{0, 0, 0, 0};

    int index = 0;  // in the catalogue
    std::shared_ptr<ColorTemplate> colorTemp;
    std::vector<Color> images;  // one swatch per colour of the template
    Color img = kUnselected;    // the selection highlight
    MaskGUIScript* maskGui = nullptr;
    ui::Button button;          // a press selects the entry

    void SetupSkin(std::shared_ptr<ColorTemplate> colors);
    // A press on the entry: highlighted, and the screen wears it.
    void SelectSkin();
    void Deselect() { img = kUnselected; }
};

class MaskGUIScript final : public engine::Behaviour {
public:
    // Everything passed outlives the screen.
    MaskGUIScript(engine::PlayerPrefs& prefs, const SkinManager& catalogue, LooknFeelDisplay& preview,
                  ui::Panel& maskCanvas, ui::Panel& mainMenuCanvas);

    // Builds the skins list and hooks the screen's showing.
    void OnCreate() override;
    void OnDestroy() override;

    // Every template of the catalogue but the last, in order.
    void SetupSkins();
    // Deselects the entry at `currentSkinSelected`, paints the preview with `skin`'s template at
    // the slider's transparency and saves the choice under "skin_index".
    void SetSkin(Skin& skin);
    // The slider moved: the percent (truncated), the preview's alpha and "PlayerTransparency".
    void ChangeSlider(float slide);
    void EnableSlider() { transparencySlider.interactable = true; }
    // The close button: back to the main menu.
    void onBackClick();
    // The screen was shown: the slider takes the saved transparency.
    void OnScreenShown();

    // The slider's value as the screen shows it: truncated to a whole percent ("12%" for 0.127).
    [[nodiscard]] static std::string PercentText(float value);

    std::vector<Skin> skins;
    int currentSkinSelected = 0;  // starts at 0 with every load, whatever skin is saved
    ui::Slider transparencySlider;
    ui::Text sliderValueText;
    ui::Button backButton;

private:
    engine::PlayerPrefs& prefs_;
    const SkinManager& skinManager_;
    LooknFeelDisplay& preview_;
    ui::Panel& maskCanvas_;
    ui::Panel& mainMenuCanvas_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // false once destroyed
};
