#pragma once
// The bundle offer: a page that stands on every fourth way home from a game over, offering 20 pet
// eggs for a rewarded video. Its close takes the player home and shows a hidden video, which pays
// 20 eggs as well when it is watched to the end; the close appears only 2 s of real time after the
// page, so the offer is seen first. The menu's bundle button asks for the same video.
//
// Controls: "bundle.watch", "bundle.close". The page is the match controller's BundleOfferPage.
#include "core/ScreenStack.h"

struct MatchScreens;

class BundleCard final : public Screen {
public:
    static constexpr int kEggs = 20;
    static constexpr float kCloseDelay = 2;  // real seconds

    // `screens` outlives the card.
    explicit BundleCard(MatchScreens& screens);

    [[nodiscard]] bool IsUp() const override;
    void Controls(std::vector<ScreenControl>& out) override;
    // Going back is the close, once it shows.
    BackResult Back() override;
    // Asked for by name (the menu's bundle button): the video, without the page.
    bool Open() override;

    // The offer's video button and the menu's bundle button: a rewarded video; watched to the end,
    // 20 eggs, the page hidden and, when it stood on the way home, on home.
    void OnBundleButtonClick();
    // The offer's close: home at once, and a hidden video that pays when watched to the end.
    void BoxBundleClose();

    ui::Button watchButton;
    ui::Button ObjClose;

private:
    MatchScreens& screens_;
    int shown_ = 0;  // counts the page's showings: a close due for an earlier one stays hidden
};
