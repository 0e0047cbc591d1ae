#pragma once
// The daily panel: a ladder of seven days of pet eggs, one claim a day. A claim becomes available
// more than 24 hours after the last one; one more than 48 hours after it starts again at day 1; after
// day 7 the next opening while a claim is available begins a new week. The claim may go through a
// rewarded video and pay double, when the game can show one.
//
// The moment of the last claim is kept in the store (see ClaimTime.h) and read on the game's clock,
// so a test or a script moves the calendar to see the next day. A clock set back before the last
// claim takes that claim as made now: it never pays twice and never waits more than a day.
//
// One per Game (BuildRewards adds it). `panel` is the panel: showing it opens the page.
#include <array>
#include <optional>
#include <string>

#include "core/ColorTemplate.h"
#include "core/GameClock.h"
#include "core/Widgets.h"
#include "engine/Behaviour.h"

class GameContext;

class DailyReward final : public engine::Behaviour {
public:
    static constexpr int kDays = 7;
    static constexpr std::int64_t kDaySeconds = 86'400;
    // The eggs of a claim by the days already claimed in the week ("rewardNum").
    static constexpr std::array<int, kDays> kLadder = {3, 3, 5, 5, 7, 7, 10};
    // The eggs of a claim after `rewardNum` days of the week: 0 once the week is done.
    [[nodiscard]] static int RewardFor(int rewardNum);

    explicit DailyReward(GameContext& game);

    void OnCreate() override;
    void OnDestroy() override;

    // Whether a claim is available now. More than 48 hours after the last claim the week starts
    // again at day 1.
    [[nodiscard]] bool CheckAvailableReward();
    // Seconds until the next claim: 0 before the first claim, else a day less the whole seconds
    // since the last one (negative once the day is over).
    [[nodiscard]] int GetRemainingTimeNormal();

    // Colours the tiles: the days claimed in the week taken, the others not.
    void RefreshPage();
    void SetupDailyRewardScreen() { RefreshPage(); }
    // The double switch.
    void OnClickToggle();
    // The claim button: pays the day's eggs (through a video and doubled while `IsDouble`).
    void GetRewardEgg();

    // Whether the game can show a rewarded video, and so offer the doubled claim.
    [[nodiscard]] bool DoubleOffered() const;
    // The days claimed this week, as the page shows them.
    [[nodiscard]] int DaysTaken() const;

    ui::Panel panel;
    std::array<ui::Picture, kDays> dailyRewards;
    Color normalRewardColor{0.23f, 0.31f, 0.55f, 1};
    Color takenRewardColor{0.20f, 0.72f, 0.36f, 1};
    bool IsDouble = false;
    ui::Toggle Toggle;
    ui::Panel ObjSign, ObjAD;
    ui::Button claimButton;
    ui::Button closeButton;

private:
    void OnOpen();
    void OnClose();
    // The moment of the last claim, or nothing before the first; a moment after now is taken as now.
    [[nodiscard]] std::optional<DateTime> LastClaim(DateTime now);
    void Claim(bool doubled);
    void Say(const std::string& line, std::optional<Ticks> about = std::nullopt);

    GameContext& game_;
    std::string said_;  // what the availability last logged
};
