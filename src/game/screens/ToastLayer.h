#pragma once
// The toast: a short line over everything for a moment, saying what just happened out of sight
// (the shared text is on the clipboard), or a tip. Passive: it takes no presses and going back goes past it.
#include <string_view>

#include "core/ScreenStack.h"

class ShareFacility;
namespace engine {
struct Time;
}

class ToastLayer final : public Screen {
public:
    // Both outlive the layer; `time` is the scene's, whose real time the toast is up for.
    ToastLayer(const ShareFacility& share, const engine::Time& time);

    [[nodiscard]] bool IsUp() const override;
    void Controls(std::vector<ScreenControl>&) override {}
    BackResult Back() override { return BackResult::None; }
    [[nodiscard]] bool Passive() const override { return true; }

    // The key of the line it shows, or "" when it shows Text().
    [[nodiscard]] std::string_view TextKey() const;
    // A line already in the player's language (a tip), shown as it is when there is no key.
    [[nodiscard]] std::string_view Text() const;

private:
    const ShareFacility& share_;
    const engine::Time& time_;
};
