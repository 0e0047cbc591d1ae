/*
 * Answers the game's requests for sign-in, achievements and scores from the local preference
 * store, but never within the call itself. Each request is wrapped in a closure that Later queues
 * with a due frame, and Update runs those that have come due. Sign-in state and refusals are read
 * when the closure runs, so a report queued right after a sign-in in the same frame, with the same
 * delay, already sees its result. Scores are kept as one text per board, which KeepScore writes
 * and ParseScores reads back.
 */
#include "progress/LocalGameService.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Scene.h"
#include "progress/GPGSID.h"

namespace {

// A board is kept as its scores in decimal, best first, separated by commas. Anything else in
// the text (a hand edit) is skipped.
std::vector<long long> ParseScores(std::string_view text) {
    std::vector<long long> scores;
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        long long value = 0;
        // The item must be a number from end to end: "500,12x,-3,900" yields 500 and 900, since
        // "12x" stops early and -3 is negative.
        const auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), value);
        if (ec == std::errc() && end == item.data() + item.size() && value >= 0) scores.push_back(value);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    // An edited text may be out of order or too long, so the order and the size limit are restored
    // on reading.
    std::sort(scores.begin(), scores.end(), std::greater<>());
    if (scores.size() > LocalGameService::kBoardSize) scores.resize(LocalGameService::kBoardSize);
    return scores;
}

} // namespace

LocalGameService::LocalGameService(engine::PlayerPrefs* prefs) : Behaviour("LocalGameService"), prefs_(prefs) {
    catalogue.assign(GPGSID::achievementsInProMaskOrder.begin(), GPGSID::achievementsInProMaskOrder.end());
    boards = {std::string(GPGSID::leaderboard_high_score), std::string(GPGSID::leaderboard_duel_mode_leaderboard)};
    closeButton.onClick = [this] { leaderboardsPanel.Hide(); };
}

// Requests still waiting are dropped without an answer; their closures hold `this`.
void LocalGameService::OnDestroy() { pending_.clear(); }

void LocalGameService::Later(std::function<void()> answer) {
    // The delay is raised to at least 1: a request made in frame 100 with a delay of 0 is due in
    // frame 101.
    pending_.push_back({GetScene().time.frameCount + std::max(answerDelayFrames, 1), std::move(answer)});
}

void LocalGameService::Authenticate(std::function<void(bool success)> done) {
    Later([this, done = std::move(done)] {
        // The flag changes when the answer is delivered, so IsSignedIn keeps its old value until
        // then. A failed sign-in also clears an earlier successful one.
        signedIn_ = signInSucceeds;
        if (done) done(signedIn_);
    });
}

void LocalGameService::ReportProgress(std::string_view id, double progress, std::function<void(bool accepted)> done) {
    // The id is copied into the closure because the caller's text may be gone by the time it runs.
    Later([this, id = std::string(id), progress, done = std::move(done)] {
        const bool known = std::find(catalogue.begin(), catalogue.end(), id) != catalogue.end();
        const bool accepted = signedIn_ && !refuseReports && known;
        // Progress below 100 is still answered as accepted, but nothing of it is stored.
        if (accepted && progress >= 100.0 && prefs_ != nullptr) {
            prefs_->SetInt(std::string(kAchievementKeyPrefix) + id, 1);
            prefs_->Save();
        }
        if (done) done(accepted);
    });
}

void LocalGameService::ReportScore(long long score, std::string_view board, std::function<void(bool accepted)> done) {
    Later([this, score, board = std::string(board), done = std::move(done)] {
        const bool known = std::find(boards.begin(), boards.end(), board) != boards.end();
        const bool accepted = signedIn_ && !refuseReports && known && score >= 0;
        if (accepted) KeepScore(score, board);
        if (done) done(accepted);
    });
}

// Reads the kept scores, adds the new one, sorts, cuts and writes the whole text back. On a full
// board whose lowest score is 40, a 30 sorts to eleventh place and is cut off again. Equal scores
// are kept side by side.
void LocalGameService::KeepScore(long long score, std::string_view board) {
    if (prefs_ == nullptr) return;
    std::vector<long long> scores = Scores(board);
    scores.push_back(score);
    std::sort(scores.begin(), scores.end(), std::greater<>());
    if (scores.size() > kBoardSize) scores.resize(kBoardSize);
    std::string text;
    for (long long s : scores) {
        if (!text.empty()) text += ',';
        text += std::to_string(s);
    }
    prefs_->SetString(std::string(kBoardKeyPrefix) + std::string(board), text);
    prefs_->Save();
}

void LocalGameService::LoadAchievements(std::function<void(const std::vector<ServiceAchievement>&)> done) {
    Later([this, done = std::move(done)] {
        // The list lives only for the duration of the callback, so a receiver must copy what it
        // wants to keep.
        std::vector<ServiceAchievement> list;
        // A player who is not signed in has no achievements to list.
        if (signedIn_)
            for (const std::string& id : catalogue) list.push_back({id, IsCompleted(id)});
        if (done) done(list);
    });
}

void LocalGameService::ShowLeaderboardUI() {
    if (!signedIn_) {
        engine::Log("the leaderboards need a signed-in player");
        return;
    }
    // Tabs are matched to `boards` at each opening, so a changed list is picked up. Each handler
    // captures its own index by value.
    boardTabs.resize(boards.size());
    for (std::size_t i = 0; i < boardTabs.size(); ++i)
        boardTabs[i].onClick = [this, i] { shownBoard = static_cast<int>(i); };
    shownBoard = 0;
    leaderboardsPanel.Show();
}

bool LocalGameService::IsCompleted(std::string_view id) const {
    return prefs_ != nullptr && prefs_->GetInt(std::string(kAchievementKeyPrefix) + std::string(id), 0) == 1;
}

std::vector<long long> LocalGameService::Scores(std::string_view board) const {
    if (prefs_ == nullptr) return {};
    return ParseScores(prefs_->GetString(std::string(kBoardKeyPrefix) + std::string(board)));
}

void LocalGameService::Update() {
    const std::int64_t frame = GetScene().time.frameCount;
    // An answer may ask again; that request waits for a later frame.
    std::vector<Pending> due, waiting;
    // Testing for <= rather than equality means an answer is still delivered if its exact frame
    // was missed. Requests due together keep the order they were made in.
    for (Pending& p : pending_) (p.dueFrame <= frame ? due : waiting).push_back(std::move(p));
    // The queue must be replaced before any answer runs: an answer may call Later, which appends
    // to pending_, and doing so during a walk over it would invalidate the loop.
    pending_ = std::move(waiting);
    for (Pending& p : due)
        if (p.answer) p.answer();
}
