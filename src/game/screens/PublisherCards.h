#pragma once
// The publisher's panels on the screen stack: the survival tip ("tip"), the trial-skin offer
// ("freeskin"), the "not enough" panel ("notenough"), the publisher's settings page and the pages
// it opens ("pubsettings", "email", "agreement", "privacy", "idcard"), and the small layer over the
// home screen with the publisher's settings button ("publisher.settings").
#include "core/ScreenStack.h"
#include "publisher/PublisherPanels.h"

class UiCanvas_SkinPanel;
class UiCanvas_TipPanel;

class TipCard final : public Screen {
public:
    explicit TipCard(UiCanvas_TipPanel& tip);
    [[nodiscard]] bool IsUp() const override;
    void Controls(std::vector<ScreenControl>& out) override;
    BackResult Back() override;
    [[nodiscard]] const UiCanvas_TipPanel& Panel() const { return tip_; }

private:
    UiCanvas_TipPanel& tip_;
};

class FreeSkinCard final : public Screen {
public:
    explicit FreeSkinCard(UiCanvas_SkinPanel& skin);
    [[nodiscard]] bool IsUp() const override;
    void Controls(std::vector<ScreenControl>& out) override;
    // The offer closes only through its own buttons.
    BackResult Back() override { return BackResult::None; }
    [[nodiscard]] const UiCanvas_SkinPanel& Panel() const { return skin_; }

private:
    UiCanvas_SkinPanel& skin_;
};

class NotEnoughCard final : public Screen {
public:
    explicit NotEnoughCard(PublisherPanels& panels);
    [[nodiscard]] bool IsUp() const override;
    void Controls(std::vector<ScreenControl>& out) override;
    BackResult Back() override;
    [[nodiscard]] const PublisherPanels& Panels() const { return panels_; }

private:
    PublisherPanels& panels_;
};

class PublisherPageCard final : public Screen {
public:
    PublisherPageCard(PublisherPanels& panels, PublisherPanels::Page page);
    [[nodiscard]] bool IsUp() const override;
    void Controls(std::vector<ScreenControl>& out) override;
    BackResult Back() override;
    [[nodiscard]] const PublisherPanels& Panels() const { return panels_; }
    [[nodiscard]] PublisherPanels::Page Which() const { return page_; }

private:
    PublisherPanels& panels_;
    PublisherPanels::Page page_;
};

// The publisher's settings button, in a corner of the home screen while the home screen is up
// and no card covers it. Passive, so the home screen stays the current one and going back acts on it.
class PublisherCorner final : public Screen {
public:
    // All outlive the layer.
    PublisherCorner(PublisherPanels& panels, const Screen& home, const ScreenStack& stack);
    [[nodiscard]] bool IsUp() const override;
    void Controls(std::vector<ScreenControl>& out) override;
    BackResult Back() override { return BackResult::None; }
    [[nodiscard]] bool Passive() const override { return true; }
    [[nodiscard]] const PublisherPanels& Panels() const { return panels_; }

private:
    PublisherPanels& panels_;
    const Screen& home_;
    const ScreenStack& stack_;
};
