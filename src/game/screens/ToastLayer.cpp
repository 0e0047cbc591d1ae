/*
 * Presents the share facility's current toast as a screen; no text or timer is kept here, so
 * answers come from the facility when asked.
 */
#include "game/screens/ToastLayer.h"

#include "engine/Time.h"
#include "publisher/ShareFacility.h"

ToastLayer::ToastLayer(const ShareFacility& share, const engine::Time& time)
    : Screen("toast", 1000, false), share_(share), time_(time) {}

bool ToastLayer::IsUp() const { return share_.ToastUp(time_.unscaledTime); }

std::string_view ToastLayer::TextKey() const { return share_.CurrentToast().key; }

std::string_view ToastLayer::Text() const { return share_.CurrentToast().text; }
