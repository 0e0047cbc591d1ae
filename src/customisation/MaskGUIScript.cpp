#include "customisation/MaskGUIScript.h"

#include "core/PrefKeys.h"
#include "customisation/LooknFeelDisplay.h"
#include "customisation/SkinManager.h"

void Skin::SetupSkin(std::shared_ptr<ColorTemplate> colors) {
    colorTemp = std::move(colors);
    images = colorTemp->colors;
}

void Skin::SelectSkin() {
    img = kSelected;
    if (maskGui != nullptr) maskGui->SetSkin(*this);
}

MaskGUIScript::MaskGUIScript(engine::PlayerPrefs& prefs, const SkinManager& catalogue, LooknFeelDisplay& preview,
                             ui::Panel& maskCanvas, ui::Panel& mainMenuCanvas)
    : engine::Behaviour("MaskGUIScript"),
      prefs_(prefs),
      skinManager_(catalogue),
      preview_(preview),
      maskCanvas_(maskCanvas),
      mainMenuCanvas_(mainMenuCanvas) {}

void MaskGUIScript::OnCreate() {
    transparencySlider.onValueChanged = [this](float value) { ChangeSlider(value); };
    backButton.onClick = [this] { onBackClick(); };
    SetupSkins();
    // The screen object outlives this script: once it is gone the hook only passes the call on.
    maskCanvas_.onShow = [this, alive = alive_, before = maskCanvas_.onShow] {
        if (before) before();
        if (*alive) OnScreenShown();
    };
    if (maskCanvas_.active) OnScreenShown();
}

void MaskGUIScript::OnDestroy() { *alive_ = false; }

void MaskGUIScript::SetupSkins() {
    skins.clear();
    const auto& catalogue = skinManager_.availableColorTemplate;
    // Entries are pointed at by their buttons: the list is made once, at its full size.
    skins.reserve(catalogue.empty() ? 0 : catalogue.size() - 1);
    for (std::size_t i = 0; i + 1 < catalogue.size(); ++i) {
        Skin& skin = skins.emplace_back();
        skin.SetupSkin(catalogue[i]);
        skin.maskGui = this;
        skin.index = static_cast<int>(i);
    }
    for (Skin& skin : skins) skin.button.onClick = [&skin] { skin.SelectSkin(); };
    sliderValueText.text = PercentText(transparencySlider.value);
}

void MaskGUIScript::SetSkin(Skin& skin) {
    if (currentSkinSelected >= 0 && static_cast<std::size_t>(currentSkinSelected) < skins.size())
        skins[static_cast<std::size_t>(currentSkinSelected)].Deselect();
    currentSkinSelected = skin.index;
    // The entry pressed stays highlighted even when it was the one just deselected.
    skin.img = Skin::kSelected;
    preview_.SetSnakeColorInDisplay(skin.colorTemp);
    preview_.SetTransparency(1 - transparencySlider.value);
    prefs_.Set(kSkinIndex, skin.index);
}

void MaskGUIScript::ChangeSlider(float slide) {
    sliderValueText.text = PercentText(slide);
    preview_.SetTransparency(1 - slide);
    prefs_.Set(kPlayerTransparency, slide);
}

std::string MaskGUIScript::PercentText(float value) {
    return std::to_string(static_cast<int>(value * 100)) + "%";
}

void MaskGUIScript::onBackClick() {
    mainMenuCanvas_.Show();
    maskCanvas_.Hide();
}

void MaskGUIScript::OnScreenShown() {
    EnableSlider();
    if (prefs_.HasKey(kPlayerTransparency)) transparencySlider.Set(prefs_.Get(kPlayerTransparency));
    sliderValueText.text = PercentText(transparencySlider.value);
}
