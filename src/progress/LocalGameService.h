#pragma once
// The game's own game service: it signs the local player in, keeps the achievements completed and
// the leaderboard scores reported in the preference store (prefs.sqlite, beside the game's own
// keys, so they survive a restart like everything else the player keeps), lists the achievements
// and shows the leaderboards in a panel of its own. Every answer comes at the start of a later
// frame (the next one unless `answerDelayFrames` says otherwise, to play a slow service).
//
// It can be told to refuse: `signInSucceeds` false fails the sign-ins, `refuseReports` true turns
// down every achievement and score report, so that the game's ways of trying again can be seen.
//
// One per Game (BuildBots adds it before the snake manager, so its answers are there before the
// manager's next Update); GameService::current points at it while it lives.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Widgets.h"
#include "engine/Behaviour.h"
#include "progress/GameService.h"

namespace engine {
class PlayerPrefs;
}

class LocalGameService final : public engine::Behaviour, public GameService {
public:
    // How many scores a board keeps, best first.
    static constexpr std::size_t kBoardSize = 10;
    // Where the service keeps what it was told, among the preference keys.
    static constexpr std::string_view kAchievementKeyPrefix = "GameService.Achievement.";
    static constexpr std::string_view kBoardKeyPrefix = "GameService.Board.";

    // `prefs` outlives the service; null keeps everything for this run only.
    explicit LocalGameService(engine::PlayerPrefs* prefs = nullptr);

    void OnDestroy() override;
    // Delivers the answers asked for in an earlier frame.
    void Update() override;

    void Authenticate(std::function<void(bool success)> done) override;
    [[nodiscard]] bool IsSignedIn() const override { return signedIn_; }
    void ReportProgress(std::string_view id, double progress, std::function<void(bool accepted)> done) override;
    void ReportScore(long long score, std::string_view board, std::function<void(bool accepted)> done) override;
    void LoadAchievements(std::function<void(const std::vector<ServiceAchievement>&)> done) override;
    // Opens the leaderboards panel, on the first of `boards`.
    void ShowLeaderboardUI() override;

    // What the service has kept, read at once (for its panel and the tests).
    [[nodiscard]] bool IsCompleted(std::string_view id) const;
    // The scores of `board`, best first (at most kBoardSize).
    [[nodiscard]] std::vector<long long> Scores(std::string_view board) const;

    // The answer the next sign-ins get, and how many frames after the request it comes (at least 1).
    bool signInSucceeds = true;
    bool refuseReports = false;
    int answerDelayFrames = 1;
    // The achievements the service knows, in its order (the game's nine in pro-mask order).
    std::vector<std::string> catalogue;
    // The leaderboards its panel shows, in tab order.
    std::vector<std::string> boards;

    // The leaderboards panel: which board is shown, its tabs and close button.
    ui::Panel leaderboardsPanel;
    int shownBoard = 0;
    std::vector<ui::Button> boardTabs;
    ui::Button closeButton;

private:
    struct Pending {
        std::int64_t dueFrame = 0;  // the first frame that may answer it
        std::function<void()> answer;
    };
    void Later(std::function<void()> answer);
    void KeepScore(long long score, std::string_view board);

    engine::PlayerPrefs* prefs_;
    std::vector<Pending> pending_;
    bool signedIn_ = false;
};
