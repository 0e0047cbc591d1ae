#pragma once
// The game's own notification channel and the reminder of the daily reward, for whoever posts
// them through the notification hooks (core/MatchServices.h): the match controller registers the
// channel at boot, the daily reward posts its reminder when a day's reward is claimed.
#include <chrono>
#include <string_view>

#include "core/GameClock.h"
#include "core/MatchServices.h"

inline constexpr std::string_view kNotificationChannelId = "channel_id";

struct DailyRewardReminder {
    static constexpr std::string_view title = "Don't miss out yoir daily rewards";
    static constexpr std::string_view text = "Get a new mask now 🐍 !!!";
    static constexpr std::chrono::hours delay{24};
};

// Posts the daily reward's reminder on the game's channel, due a day after `claimedAt`. The boot
// reminders stay as they are; the next boot cancels this one with them.
inline void ScheduleDailyRewardReminder(const NotificationHooks& hooks, DateTime claimedAt) {
    CallHook(hooks.Schedule, kNotificationChannelId, DailyRewardReminder::title, DailyRewardReminder::text,
             claimedAt + DailyRewardReminder::delay);
}
