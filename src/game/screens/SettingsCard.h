#pragma once
// The settings panel as a card over the home screen: its three tabs, the controls of the tab
// shown, and the close control.
#include "core/ScreenStack.h"

class SettingsManager;

class SettingsCard final : public Screen {
public:
    // `settings` outlives the card.
    explicit SettingsCard(SettingsManager& settings);

    [[nodiscard]] bool IsUp() const override;
    void Controls(std::vector<ScreenControl>& out) override;
    // Going back closes the panel, its settings kept.
    BackResult Back() override;

    [[nodiscard]] const SettingsManager& Settings() const { return settings_; }

private:
    SettingsManager& settings_;
};
