#include "customisation/LooknFeelDisplay.h"

#include "customisation/SkinManager.h"
#include "engine/Log.h"
#include "core/PrefKeys.h"

LooknFeelDisplay* LooknFeelDisplay::_instance = nullptr;

LooknFeelDisplay::LooknFeelDisplay(const engine::PlayerPrefs& prefs, const SkinManager& skins)
    : engine::Behaviour("LooknFeelDisplay"), prefs_(prefs), skins_(skins) {}

void LooknFeelDisplay::OnCreate() {
    std::shared_ptr<ColorTemplate> chosen;
    if (prefs_.HasKey(kSkinIndex)) {
        chosen = skins_.SkinAt(prefs_.Get(kSkinIndex));
        // A saved index from an older catalogue: fall back to the first-launch look.
        if (!chosen) engine::Log("skin_index outside the catalogue: " + std::to_string(prefs_.Get(kSkinIndex)));
    }
    if (!chosen) chosen = std::make_shared<ColorTemplate>(ColorTemplate{"Default", {skins_.defaultSkinColor}});
    SetSnakeColorInDisplay(std::move(chosen));
}

void LooknFeelDisplay::SetSnakeColorInDisplay(std::shared_ptr<ColorTemplate> colors) {
    selectedColorTemplate = std::move(colors);
}
