#pragma once
// The snake preview of the menus. For now it only keeps the template it shows, which is the one
// the player's snake wears in the arena; the pictures and their animation come with the menu screens.
#include <memory>

#include "core/ColorTemplate.h"
#include "engine/Behaviour.h"
#include "engine/PlayerPrefs.h"

class SkinManager;

class LooknFeelDisplay final : public engine::Behaviour {
public:
    // Both must outlive the preview.
    LooknFeelDisplay(const engine::PlayerPrefs& prefs, const SkinManager& skins);

    // Picks the starting template: the saved skin, or a one-colour template of the default colour.
    void OnCreate() override;

    // Makes `colors` the preview's template.
    void SetSnakeColorInDisplay(std::shared_ptr<ColorTemplate> colors);

    std::shared_ptr<ColorTemplate> selectedColorTemplate;  // never null after OnCreate

    static LooknFeelDisplay* _instance;

private:
    const engine::PlayerPrefs& prefs_;
    const SkinManager& skins_;
};
