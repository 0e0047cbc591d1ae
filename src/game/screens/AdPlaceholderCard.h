#pragma once
// Where the publisher's advertising would show in a build without its SDK: the interstitial and the
// rewarded video as cards over everything but the loading screen ("ad.inters", "ad.video"), the
// banner as a strip over the home screen and the match ("ad.banner"). Each has one control, "close";
// closing the video pays its reward. Going back closes the interstitial and the banner; the video
// closes only through its button, as a video would.
#include "core/ScreenStack.h"
#include "publisher/AdPlaceholders.h"

class AdPlaceholderCard final : public Screen {
public:
    // `panels` outlives the card.
    AdPlaceholderCard(AdPlaceholders& panels, AdPlaceholders::Kind kind);

    [[nodiscard]] bool IsUp() const override;
    void Controls(std::vector<ScreenControl>& out) override;
    BackResult Back() override;

    [[nodiscard]] AdPlaceholders::Kind Kind() const { return kind_; }

    ui::Button closeButton;

private:
    AdPlaceholders& panels_;
    AdPlaceholders::Kind kind_;
};
