#pragma once
// The desktop's stand-ins for the phone's publisher services, one set per Game: local reminders
// (Notifications), sharing (ShareFacility) and the game's links (RateManager). BuildPublisherServices
// makes them, points the notification and store hooks of the match services at them and adds the
// behaviour that shows the reminders falling due.
//
// Contract: the Game owns the result and keeps it past its scene, so that what the scene's last
// behaviours schedule as they go (the come-back reminder of the quit) is still kept; the Game then
// calls Notifications::Flush() once more.
#include <memory>

#include "core/GameClock.h"
#include "publisher/Notifications.h"
#include "publisher/RateManager.h"
#include "publisher/ShareFacility.h"

class GameContext;

struct PublisherServices {
    Notifications notifications;
    ShareFacility share;
    RateManager rate;
    // The game's calendar, read even while the scene is being torn down (the quit's reminder).
    const GameClock* clock = nullptr;

    // 'now' on the game's calendar.
    [[nodiscard]] DateTime Now() const { return clock != nullptr ? clock->Now() : GameClock::TimeNow(); }

    // Shares the last score, `scoreLast` as the menu shows it, with the store page's link, at
    // real time `realtime`.
    void ShareScore(std::string_view scoreLast, double realtime);
};

// The schedule is kept in the data folder (in memory without one); reminders go to the desktop
// and links to the browser only when `game.options.desktop` is set.
[[nodiscard]] std::unique_ptr<PublisherServices> BuildPublisherServices(GameContext& game);
