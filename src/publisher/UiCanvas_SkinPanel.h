#pragma once
// The trial-skin offer shown before every fourth match (OpenFreeSkinPanel): a random mask, which
// the player may claim by watching a rewarded video, and a close that starts the mode the player
// chose. On its first three openings ever the offer shows only the close button; afterwards only
// the claim, until the player unticks the toggle, which swaps them.
//
// One per Game. Main thread only.
#include <memory>
#include <optional>

#include "core/EventManager.h"
#include "core/Material.h"
#include "core/Widgets.h"
#include "engine/Behaviour.h"
#include "engine/Random.h"

class GameContext;

class UiCanvas_SkinPanel final : public engine::Behaviour, public IClientEventListener {
public:
    static constexpr float kBannerDelay = 3.0f;  // real seconds from the close to the banner

    // `game` outlives the panel.
    explicit UiCanvas_SkinPanel(GameContext& game);

    void OnCreate() override;
    void OnDestroy() override;
    void OnClientEventHandler(ClientEventType type, const ClientEventParam& param) override;

    void show();
    // The close: the chosen mode starts (GameStart, ShowDuelMode or ShowTeamMode).
    void OnClickClose();
    // The claim: a rewarded video; watched to the end ("1"), the offered mask becomes the player's
    // and the panel closes as OnClickClose does.
    void OnClickClaim();
    // The toggle: claim by video or not.
    void OnClickToggle();
    void ShowItem(bool istoggle);

    // The offered mask as drawn (category, number), or nothing when it has no picture.
    [[nodiscard]] const std::optional<MaskPicture>& Offered() const { return img_; }

    ui::Panel panel;
    ui::Button BtnClaim;
    ui::Button BtnClose;
    ui::Button BtnToggle;
    ui::Panel ObjSign;  // the tick of the toggle
    bool IsToggle = false;

private:
    void RemoveListeners();

    GameContext& game_;
    // The offer's own source for its pick: whether the offer shows depends on a counter kept with
    // the player's progress, and it must not change the draws of the match that follows.
    engine::Random offerRandom_;
    std::optional<MaskPicture> img_;
    // Dropped with the panel, so a video answered after it is gone pays nothing.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
