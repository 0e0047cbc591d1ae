#pragma once
// The question whether to pay pet eggs for a locked mask: the mask, its price and the balance,
// yes and no. Yes pays through the egg manager, which unlocks and selects the mask or says that
// more eggs are needed; no closes the question. It is up while the egg manager's buy box is.
#include <optional>

#include "core/Material.h"
#include "core/ScreenStack.h"
#include "rewards/EggsManager.h"

struct MaskSelector;

class MaskBuyCard final : public Screen {
public:
    // `eggs` outlives the card.
    explicit MaskBuyCard(EggsManager& eggs);

    // A locked icon was pressed: remembered as the one to pay for, and the question shown.
    void Ask(MaskSelector& selector);

    [[nodiscard]] bool IsUp() const override;
    // masks.buy.yes, masks.buy.no.
    void Controls(std::vector<ScreenControl>& out) override;
    BackResult Back() override;

    [[nodiscard]] int Price() const { return selector_.price; }
    [[nodiscard]] int Balance() const { return eggs_.Eggs(); }
    [[nodiscard]] const std::optional<MaskPicture>& Picture() const { return picture_; }

    ui::Button yesButton, noButton;

private:
    EggsManager& eggs_;
    EggsManager::MaskPurchase selector_;
    std::optional<MaskPicture> picture_;
};
