#pragma once
// The panels that stand where the publisher's advertising would show in builds without its SDK: a
// banner strip, an interstitial and a rewarded video. Each opens on its bus event and closes when
// the player closes it; closing the video pays the current reward callback with "1". The banner
// also closes when the banner is hidden.
#include <string_view>

#include "core/EventManager.h"
#include "engine/Behaviour.h"

class AdPlaceholderPanel : public engine::Behaviour, public IClientEventListener {
public:
    enum class Kind { Banner, Inters, RewardVideo };

    explicit AdPlaceholderPanel(Kind kind);

    // "UiCanvas_Banner", "UiCanvas_Inters" or "UiCanvas_RewardVideo".
    [[nodiscard]] static std::string_view NameOf(Kind kind);

    [[nodiscard]] Kind GetKind() const { return kind_; }
    [[nodiscard]] bool IsOpen() const { return open_; }
    // How often the panel has opened since it was made.
    [[nodiscard]] int OpenCount() const { return opened_; }
    // The player's close; does nothing while closed.
    void Close();

    void OnCreate() override;
    void OnDestroy() override;
    void OnClientEventHandler(ClientEventType type, const ClientEventParam& param) override;

private:
    [[nodiscard]] ClientEventType OpenEvent() const;

    Kind kind_;
    bool open_ = false;
    int opened_ = 0;
};
