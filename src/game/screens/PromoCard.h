#pragma once
// The card of the studio's other game, opened from the home screen's drawer: "promo.play" opens
// the game's page and closes the card, "promo.close" (or going back) only closes it.
#include "core/ScreenStack.h"

class MainMenuGUI;

class PromoCard final : public Screen {
public:
    // `menu` outlives the card.
    explicit PromoCard(MainMenuGUI& menu);

    [[nodiscard]] bool IsUp() const override;
    void Controls(std::vector<ScreenControl>& out) override;
    BackResult Back() override;

    [[nodiscard]] const MainMenuGUI& Menu() const { return menu_; }

private:
    MainMenuGUI& menu_;
};
