/*
 * Assembles one game's reminders, sharing and links and connects them to the hooks the rest of the
 * game calls. The hooks and the per-frame watcher hold references to the one services object, so
 * its owner must keep it until none of them can run again. Links come from a JSON asset; if they
 * fail to load, they stay empty and the build goes on.
 */
#include "publisher/PublisherServices.h"

#include "core/Assets.h"
#include "core/GameClock.h"
#include "core/GameContext.h"
#include "engine/Behaviour.h"
#include "publisher/DesktopNotifier.h"

namespace {

// Looks at the schedule once a frame, on the game's calendar.
class ReminderWatch final : public engine::Behaviour {
public:
    explicit ReminderWatch(PublisherServices& services) : Behaviour("ReminderWatch"), services_(services) {}
    void LateUpdate() override { services_.notifications.Check(services_.Now()); }

private:
    PublisherServices& services_;
};

GameLinks LoadLinks() {
    std::string error;
    std::optional<GameLinks> links;
    // The file lookup and the load share `error`, so the one warning below covers either failure.
    if (std::optional<std::filesystem::path> file = AssetFile("links.json", error)) links = GameLinks::Load(*file, error);
    if (links) return *links;
    engine::Warn(error + "; the store page cannot be opened");
    return {};
}

} // namespace

void PublisherServices::ShareScore(std::string_view scoreLast, double realtime) {
    share.SetTitle("Got new score!");
    // A scoreLast of "120" gives "My last score was 120 can you beat my score?", then the store
    // link on a new line.
    share.SetText("My last score was " + std::string(scoreLast) + " can you beat my score? \n " +
                  rate.Links().androidAppStoreUrl);
    share.Share(realtime);
}

std::unique_ptr<PublisherServices> BuildPublisherServices(GameContext& game) {
    const bool desktop = game.options.desktop;
    // Without a data folder the path stays empty; joining would give a relative path, which points
    // into the working directory.
    const std::filesystem::path file =
        game.options.dataDir.empty() ? std::filesystem::path() : game.options.dataDir / ReminderBook::kFileName;
    std::unique_ptr<DesktopNotifier> notifier;
    if (desktop) notifier = std::make_unique<DesktopNotifier>("Quillorn", DesktopNotifier::SessionBusAddress());
    auto services = std::unique_ptr<PublisherServices>(new PublisherServices{
        .notifications = Notifications(file, std::move(notifier)),
        .share = {},
        .rate = RateManager(LoadLinks(), desktop),
        .clock = game.scene.Find<GameClock>(),
    });
    // Refers to the heap object, not to the local pointer, so returning `services` leaves the
    // hooks' captures valid.
    PublisherServices& s = *services;

    NotificationHooks& hooks = game.services.notifications;
    hooks.CancelAll = [&s] { s.notifications.CancelAllScheduledNotifications(); };
    hooks.RegisterChannel = [&s](std::string_view id, std::string_view name, std::string_view description, int importance) {
        s.notifications.CreateNotificationChannel(
            {.id = std::string(id), .name = std::string(name), .description = std::string(description), .importance = importance});
    };
    hooks.Schedule = [&s](std::string_view channel, std::string_view title, std::string_view text, DateTime when) {
        s.notifications.SendNotification(channel, title, text, when);
    };
    game.services.menu.RateGame = [&s] { s.rate.rateGame(); };

    game.scene.Add<ReminderWatch>(s);
    return services;
}
