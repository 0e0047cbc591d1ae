#pragma once
// A fresh game on a calendar the test moves, with the player's hands on the menu's rewards.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "TempDir.h"
#include "core/GameClock.h"
#include "core/PrefKeys.h"
#include "game/Game.h"
#include "publisher/AdPlaceholders.h"
#include "publisher/SDKManager.h"
#include "rewards/ClaimTime.h"
#include "rewards/DailyReward.h"
#include "rewards/DailyTimer.h"
#include "rewards/EggsManager.h"
#include "rewards/FreeDaily.h"

// 2026-06-10 10:00:00 UTC: no change of summer time within a week either side.
inline const DateTime kStart = DateTime(Ticks(std::int64_t{1'781'085'600} * kTicksPerSecond));

struct RewardsTest : testing::Test {
    RewardsTest() { Start(); }

    // A Game on `files`, its calendar at `at` (the store is what an earlier Game left there).
    void Start(DateTime at = kStart) {
        game.reset();
        GameOptions options;
        options.dataDir = files.path;
        options.now = at;
        game = std::make_unique<Game>(options);
        // The rewarded videos of these tests are not refused for want of a network.
        SDKManager::Instance().networkReachable = [] { return true; };
        ReachHome();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) game->Frame();
    }
    void Seconds(float s) { Frames(static_cast<int>(s * game->options.framesPerSecond + 0.5f)); }
    void ReachHome() {
        for (int i = 0; i < 200 && Current() != "home"; ++i) game->Frame();
        ASSERT_EQ(Current(), "home");
    }
    [[nodiscard]] std::string Current() const {
        const Screen* s = game->screenStack.Current();
        return s != nullptr ? s->Name() : "none";
    }
    bool Press(std::string_view control) { return game->screenStack.Press(control); }
    // Moves the calendar, then lets a fixed step and the egg manager's poll see it.
    void Clock(std::chrono::seconds by) {
        game->scene.Find<GameClock>()->Advance(std::chrono::duration_cast<Ticks>(by));
        Seconds(1.1f);
    }
    // Opens the daily panel and claims, the double switched off; the eggs the claim paid.
    int Claim() {
        const int before = Eggs().eggs;
        EXPECT_TRUE(Press("home.daily")) << "the daily button cannot be pressed";
        EXPECT_EQ(Current(), "daily");
        if (Daily().IsDouble) {
            EXPECT_TRUE(Press("daily.double"));
        }
        EXPECT_FALSE(Daily().IsDouble);
        EXPECT_TRUE(Press("daily.claim"));
        EXPECT_EQ(Current(), "message");
        EXPECT_TRUE(Press("message.ok"));
        Frames(1);
        return Eggs().eggs - before;
    }
    // A last claim `ago` before now with `rewardNum` days taken, as an earlier session left it.
    void ClaimedBefore(std::chrono::seconds ago, int rewardNum) {
        const DateTime now = GameClock::TimeNow();
        game->prefs.Set(kLastclaimtime, ClaimTimeText(now - std::chrono::duration_cast<Ticks>(ago)));
        game->prefs.Set(kRewardNum, rewardNum);
        Frames(1);
    }

    [[nodiscard]] DailyReward& Daily() const { return *game->scene.Find<DailyReward>(); }
    [[nodiscard]] DailyTimer& Button() const { return *game->scene.Find<DailyTimer>(); }
    [[nodiscard]] EggsManager& Eggs() const { return *EggsManager::instance; }
    [[nodiscard]] FreeDaily& Gift() const { return *game->scene.Find<FreeDaily>(); }
    // Where the rewarded video shows in a build without the publisher's SDK; closing it watches it.
    [[nodiscard]] AdPlaceholders& Ads() const { return *game->scene.Find<AdPlaceholders>(); }

    TempDir files{"quillorn-rewards"};
    std::unique_ptr<Game> game;
};
