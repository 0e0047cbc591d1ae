/*
 * Runs the daily reward panel on two stored values, the ladder position kRewardNum and the time of
 * the last claim. On opening, RefreshPage marks the taken tiles and CheckAvailableReward decides
 * whether the button works; a press goes through GetRewardEgg, by way of a video when doubled, to
 * Claim, which moves both values on. Times are compared on the local clock. Asking is not
 * read-only: LastClaim and CheckAvailableReward can rewrite the stored values.
 */
#include "rewards/DailyReward.h"

#include <string>

#include "core/EventManager.h"
#include "core/GameContext.h"
#include "core/PrefKeys.h"
#include "core/Reminders.h"
#include "engine/Log.h"
#include "progress/KavenTool.h"
#include "rewards/ClaimTime.h"

namespace {

constexpr std::chrono::hours kDay{24};
constexpr std::chrono::hours kTwoDays{48};

void Raise(ClientEventType type) { GlobalObject<EventManager>::Instance().DispatchClientEvent(type); }

std::string Clock(Ticks local) {
    // `local` already carries the zone offset, so it is split with gmtime_r; localtime_r would add
    // the offset a second time.
    const std::time_t seconds = static_cast<std::time_t>(local.count() / kTicksPerSecond);
    std::tm tm{};
    gmtime_r(&seconds, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
    return text;
}

} // namespace

int DailyReward::RewardFor(int rewardNum) {
    // A position of kDays, left by claiming the last rung, is out of range and pays 0; RefreshPage
    // sets it back once a claim is due.
    if (rewardNum < 0 || rewardNum >= kDays) return 0;
    return kLadder[static_cast<std::size_t>(rewardNum)];
}

DailyReward::DailyReward(GameContext& game) : Behaviour("DailyReward"), game_(game) {
    ObjSign.active = false;
    ObjAD.active = false;
    Toggle.active = false;
}

void DailyReward::OnCreate() {
    panel.onShow = [this] { OnOpen(); };
    panel.onHide = [this] { OnClose(); };
    claimButton.onClick = [this] { GetRewardEgg(); };
    closeButton.onClick = [this] { panel.Hide(); };
}

void DailyReward::OnDestroy() {
    panel.onShow = nullptr;
    panel.onHide = nullptr;
}

std::optional<DateTime> DailyReward::LastClaim(DateTime now) {
    const std::string stored = game_.prefs.Get(kLastclaimtime);
    if (stored.empty()) return std::nullopt;
    std::optional<DateTime> t = ParseClaimTime(stored);
    if (!t) {
        // Never written by the game: the store was edited. The claim counts as made now.
        engine::Warn("the stored daily claim time '" + stored + "' is not a number; taken as now");
        t = now;
        game_.prefs.Set(kLastclaimtime, ClaimTimeText(now));
    } else if (LocalTicks(*t) > LocalTicks(now)) {
        // The clock was set back before the last claim.
        t = now;
        // Saving the present reading restarts the wait: with a claim stored for 10 May and a clock
        // showing 8 May, the next one comes due a day later, on 9 May.
        game_.prefs.Set(kLastclaimtime, ClaimTimeText(now));
    }
    return t;
}

bool DailyReward::CheckAvailableReward() {
    const DateTime now = GameClock::TimeNow();
    const std::optional<DateTime> t = LastClaim(now);
    if (!t) {
        Say("no time");
        return true;
    }
    const Ticks localNow = LocalTicks(now), localT = LocalTicks(*t);
    // Tested first because a gap over two days is also over one. After a claim on Monday at 09:00,
    // the next is due just after 09:00 on Tuesday and keeps the ladder through 09:00 on Wednesday;
    // later the position returns to 0.
    if (localNow > localT + kTwoDays) {
        game_.prefs.Set(kRewardNum, 0);
        return true;
    }
    if (localNow > localT + kDay) {
        Say(Clock(localT + kDay) + " " + Clock(localNow) + " is great ", localT);
        return true;
    }
    said_.clear();
    return false;
}

void DailyReward::Say(const std::string& line, std::optional<Ticks> about) {
    // The button asks on every step: each answer is logged once, until it changes.
    const std::string key = about ? std::to_string(about->count()) : line;
    if (key == said_) return;
    said_ = key;
    engine::Log(line);
}

int DailyReward::GetRemainingTimeNormal() {
    const DateTime now = GameClock::TimeNow();
    const std::optional<DateTime> t = LastClaim(now);
    if (!t) return 0;
    const std::int64_t since = (LocalTicks(now) - LocalTicks(*t)).count() / kTicksPerSecond;
    // One hour after a claim this is kDaySeconds - 3600; it goes below 0 when more than
    // kDaySeconds have passed.
    return static_cast<int>(kDaySeconds - since);
}

int DailyReward::DaysTaken() const {
    int taken = 0;
    // Counts by colour, so the answer is that of the tiles as last tinted and not of the store.
    for (const ui::Picture& tile : dailyRewards)
        if (tile.tint == takenRewardColor) ++taken;
    return taken;
}

void DailyReward::RefreshPage() {
    const int r = game_.prefs.Get(kRewardNum);
    const bool a = CheckAvailableReward();
    for (ui::Picture& tile : dailyRewards) tile.tint = normalRewardColor;
    int n = r;
    // A full ladder starts over only once the next claim is due; until then its tiles stay marked
    // as taken.
    if (r == kDays && a) {
        game_.prefs.Set(kRewardNum, 0);
        n = 0;
    }
    for (int i = 0; i < n && i < kDays; ++i) dailyRewards[static_cast<std::size_t>(i)].tint = takenRewardColor;
}

bool DailyReward::DoubleOffered() const { return static_cast<bool>(game_.services.ads.ShowReward); }

void DailyReward::OnOpen() {
    Toggle.onValueChanged = [this](bool) { OnClickToggle(); };
    RefreshPage();
    // The first opening ever has the double off; every later one has it on, where it is offered.
    IsDouble = KavenTool::CanShowToggle_Sign() && DoubleOffered();
    Toggle.active = DoubleOffered();
    Toggle.Set(IsDouble, false);
    ObjSign.SetActive(IsDouble);
    ObjAD.SetActive(IsDouble);
    claimButton.interactable = CheckAvailableReward();
    CallHook(game_.services.ads.HideBanner);
    CallHook(game_.services.ads.ShowInterstitial);
    CallHook(game_.services.ads.ShowBanner, "0");
}

void DailyReward::OnClose() { Toggle.onValueChanged = nullptr; }

void DailyReward::OnClickToggle() {
    IsDouble = !IsDouble;
    Toggle.Set(IsDouble, false);
    ObjSign.SetActive(IsDouble);
    ObjAD.SetActive(IsDouble);
}

void DailyReward::GetRewardEgg() {
    if (IsDouble && DoubleOffered()) {
        // Paid only when the video's answer comes, whatever it says.
        game_.services.ads.ShowReward([this] { Claim(true); });
        return;
    }
    Claim(false);
}

void DailyReward::Claim(bool doubled) {
    const int r = game_.prefs.Get(kRewardNum);
    // Paid for the position before it moves: r = 0 pays the first rung and stores 1.
    const int eggs = RewardFor(r) * (doubled ? 2 : 1);
    const DateTime now = GameClock::TimeNow();
    game_.prefs.Set(kRewardNum, r + 1);
    game_.prefs.Set(kLastclaimtime, ClaimTimeText(now));
    game_.prefs.Save();
    ScheduleDailyRewardReminder(game_.services.notifications, now);
    CallHook(game_.services.menu.IncreaseEgg, eggs);
    game_.screens.dialogMessage.text = game_.strings.Format("daily.gotEggs", {std::to_string(eggs)});
    game_.screens.dialogBox.Show();
    Raise(ClientEventType::StartSpawnItemReward);
    CallHook(game_.services.ads.ShowBanner, "0");
    panel.Hide();
}
