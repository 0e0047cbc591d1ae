#pragma once
// The panels that stand where the publisher's advertising would show in builds without its SDK: the
// banner strip "UiCanvas_Banner", the interstitial "UiCanvas_Inters" and the rewarded video
// "UiCanvas_RewardVideo". Each opens on its bus event (OpenBanner, OpenInters, OpenRewardVideo) and
// closes when the player closes it; the banner also closes on HiddenBanner. Closing the video pays
// the current reward callback with "1", once per opening.
#include <array>
#include <string_view>

#include "core/EventManager.h"
#include "engine/Behaviour.h"

class AdPlaceholders : public engine::Behaviour, public IClientEventListener {
public:
    enum class Kind { Banner, Inters, RewardVideo };
    static constexpr std::array<Kind, 3> kKinds = {Kind::Banner, Kind::Inters, Kind::RewardVideo};

    AdPlaceholders() : Behaviour("AdPlaceholders") {}

    [[nodiscard]] static std::string_view NameOf(Kind kind);

    [[nodiscard]] bool IsOpen(Kind kind) const { return panels_[Index(kind)].open; }
    // How often the panel has opened since the Game began.
    [[nodiscard]] int OpenCount(Kind kind) const { return panels_[Index(kind)].opened; }
    // The player's close; does nothing while the panel is closed.
    void Close(Kind kind);

    void OnCreate() override;
    void OnDestroy() override;
    void OnClientEventHandler(ClientEventType type, const ClientEventParam& param) override;

private:
    struct Panel {
        bool open = false;
        int opened = 0;
    };
    [[nodiscard]] static constexpr std::size_t Index(Kind kind) { return static_cast<std::size_t>(kind); }

    std::array<Panel, 3> panels_{};
};
