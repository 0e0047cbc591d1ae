#include "progress/LeaderBoard.h"

#include <utility>

#include "core/EventManager.h"
#include "core/GameContext.h"
#include "core/PrefKeys.h"
#include "engine/Log.h"

namespace {

constexpr std::uint64_t kRivalSeedSalt = 0x7269766cULL;

} // namespace

LeaderBoard::LeaderBoard(GameContext& game)
    : Behaviour("LeaderBoard"), game_(game), random_(game.options.seed ^ kRivalSeedSalt) {
    items.resize(kRivals + 1);
    for (std::size_t i = 0; i < items.size(); ++i) items[i].Index = static_cast<int>(i);
    btn.onClick = [this] { OnBtnClick(); };
    panel.onShow = [this] {
        for (LeaderboardItem& row : items) row.active = false;
        engine::Log("++++++++++");
        // The best may have risen since the board was made; the rivals stay who they were.
        Rank();
        StopCoroutine("Reveal");
        StartCoroutine(Reveal(), "Reveal");
        CallHook(game_.services.ads.HideBanner);
        CallHook(game_.services.ads.ShowInterstitial);
        CallHook(game_.services.ads.ShowBanner, "0");
    };
    panel.onHide = [this] { StopCoroutine("Reveal"); };
}

void LeaderBoard::OnCreate() { GetCharacters(); }

void LeaderBoard::GetCharacters() {
    Characters.clear();
    engine::Log("+++++++++++++++++");
    rivals_.clear();
    for (int id = 0; id < kRivals; ++id) rivals_.push_back({id, GetRandomName(random_), GetRandomScore(random_)});
    Rank();
    for (const Character& c : Characters) engine::Log("name：" + c.Name + "  Score:" + std::to_string(c.Score));
}

void LeaderBoard::Rank() {
    Characters = rivals_;
    Characters.push_back({kPlayerId, std::string(kPlayerName), game_.prefs.Get(kPlayerScore)});
    // An exchange sort that swaps two neighbours only when the later one is strictly higher, so
    // entries with the same score keep their order (a rival level with the player stays ahead).
    for (std::size_t pass = 0; pass + 1 < Characters.size(); ++pass)
        for (std::size_t i = 0; i + 1 < Characters.size() - pass; ++i)
            if (Characters[i + 1].Score > Characters[i].Score) std::swap(Characters[i], Characters[i + 1]);
}

std::string LeaderBoard::GetRandomName(engine::Random& random) {
    const int length = random.Range(3, 9);
    std::string name;
    for (int i = 0; i < length; ++i) name += strs[static_cast<std::size_t>(random.Range(0, static_cast<int>(strs.size())))];
    return name.empty() ? std::string(kFallbackName) : name;
}

int LeaderBoard::GetRandomScore(engine::Random& random) { return random.Range(kLowestRivalScore, kHighestRivalScore + 1); }

void LeaderBoard::FillRow(LeaderboardItem& row) {
    row.active = true;
    if (row.Index >= 0 && row.Index < static_cast<int>(Characters.size())) {
        const Character& c = Characters[static_cast<std::size_t>(row.Index)];
        row.m_txtName.text = c.Name;
        row.m_txtScore.text = std::to_string(c.Score);
    } else {
        row.m_txtName.text = GetRandomName(random_);
        row.m_txtScore.text = std::to_string(GetRandomScore(random_));
    }
}

engine::Routine LeaderBoard::Reveal() {
    // Each row keeps to its own moment from the opening, so the frames' rounding never adds up.
    const double opened = GetScene().time.time;
    constexpr double kSlack = 1e-6;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const double due = opened + kRevealWait + kRevealStep * static_cast<double>(i);
        co_await engine::WaitUntil{[this, due] { return GetScene().time.time + kSlack >= due; }};
        FillRow(items[i]);
    }
}

void LeaderBoard::OnBtnClick() {
    if (!panel.active) return;
    CallHook(game_.services.ads.ShowBanner, "0");
    GlobalObject<EventManager>::Instance().DispatchClientEvent(ClientEventType::StartSpawnItemReward);
    panel.Hide();
}
