#pragma once
// The platform game service as the game sees it: signing the local player in, reporting
// achievements and leaderboard scores, loading the player's achievements and showing the
// leaderboards screen.
//
// Every answer arrives between two frames, never inside the call that asked for it, as a real
// service's would.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// One of the player's achievements as the service lists it.
struct ServiceAchievement {
    std::string id;
    bool completed = false;
};

class GameService {
public:
    virtual ~GameService() = default;

    // Asks the service to sign the local player in; `done` gets true on success.
    virtual void Authenticate(std::function<void(bool success)> done) = 0;
    // Whether the last sign-in succeeded.
    [[nodiscard]] virtual bool IsSignedIn() const = 0;

    // Reports the progress (100 completes it) of achievement `id`; `done` gets whether the service
    // took it.
    virtual void ReportProgress(std::string_view id, double progress, std::function<void(bool accepted)> done) = 0;
    // Reports `score` to leaderboard `board`; `done` gets whether the service took it.
    virtual void ReportScore(long long score, std::string_view board, std::function<void(bool accepted)> done) = 0;
    // Loads the player's achievements, in the service's order.
    virtual void LoadAchievements(std::function<void(const std::vector<ServiceAchievement>&)> done) = 0;
    // Shows the service's leaderboards screen.
    virtual void ShowLeaderboardUI() = 0;

    // The current Game's service (the local stand-in, LocalGameService), or null.
    inline static GameService* current = nullptr;
};
