// The gift items over the menu, the reward panel they open and the bundle offer on the way home,
// through a whole game: its screens pressed by name, its clocks moved, its rewarded videos watched
// (or not) on the placeholder that stands where the publisher's video would show.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "RewardsFixture.h"
#include "core/EventManager.h"
#include "progress/KavenTool.h"
#include "publisher/PublisherSdkInterface.h"
#include "publisher/UiCanvas_RewardPanel.h"
#include "rewards/ItemReward.h"
#include "rewards/RandomReward.h"
#include "snake/SnakeSpawner.h"

namespace {

using E = ClientEventType;
using Kind = AdPlaceholders::Kind;

void Raise(E type) { GlobalObject<EventManager>::Instance().DispatchClientEvent(type); }

// Counts the bus events of the types it listens to.
struct EventCount : IClientEventListener {
    explicit EventCount(E watched) : type(watched) {
        GlobalObject<EventManager>::Instance().RegisterClientEventListener(type, this);
    }
    ~EventCount() override { GlobalObject<EventManager>::Instance().UnRegisterClientEventListener(type, this); }
    void OnClientEventHandler(E, const ClientEventParam&) override { ++count; }
    E type;
    int count = 0;
};

struct GiftsTest : RewardsTest {
    [[nodiscard]] RandomReward& Spawner() const { return *game->scene.Find<RandomReward>(); }
    [[nodiscard]] std::vector<ItemReward*> Items() const { return Spawner().Items(); }
    [[nodiscard]] UiCanvas_RewardPanel& Panel() const { return *game->scene.Find<UiCanvas_RewardPanel>(); }
    // Items that appeared in the last frame: they have not fallen yet.
    [[nodiscard]] int Newborn() const {
        const auto items = Items();
        return static_cast<int>(std::count_if(items.begin(), items.end(), [](const ItemReward* i) {
            return i->position.y == ItemReward::kStartHeight;
        }));
    }
    // No gift on the menu, then the menu coming up: one gift falls at once.
    void FreshDrops() {
        Raise(E::DestroyItemReward);
        Frames(1);
        ASSERT_TRUE(Items().empty());
        Raise(E::StartSpawnItemReward);
        ASSERT_EQ(Items().size(), 1u);
    }
    // Frames of `realDelta` real seconds, `seconds` in all, at the game's time scale.
    void RealSeconds(double seconds, double realDelta = 0.05) {
        for (double t = 0; t + 1e-9 < seconds; t += realDelta) game->Frame(realDelta);
    }
    [[nodiscard]] bool OnScreen(std::string_view control) const {
        for (const ScreenControl& c : game->screenStack.Controls())
            if (c.name == control) return true;
        return false;
    }
    // A classic match from the menu, lost, and the game-over card's way home.
    void LoseAMatchAndGoHome() {
        ASSERT_TRUE(Press("home.classic"));
        // Every fourth press offers a trial skin first; its close starts the match.
        if (Current() == "freeskin") { ASSERT_TRUE(Press("freeskin.close")); }
        ASSERT_EQ(Current(), "match");
        SnakeSpawner& spawner = *SnakeSpawner::Instance;
        spawner.DestroySnake(*spawner.playerSnake);
        Seconds(1.5f);
        ASSERT_EQ(Current(), "gameover");
        ASSERT_TRUE(Press("gameover.home"));
    }
    bool RunUntil(const std::function<bool()>& done, float limit = 10) {
        for (int i = 0; i < static_cast<int>(limit * 30) && !done(); ++i) game->Frame();
        return done();
    }
    bool RunUntilScreen(std::string_view screen, float limit) {
        for (int i = 0; i < static_cast<int>(limit * 30) && Current() != screen; ++i) game->Frame();
        return Current() == screen;
    }
};

TEST_F(GiftsTest, TheMenuShowsThreeGiftsAtMostAndAClickedOneIsFollowedTwoOrThreeSecondsLater) {
    FreshDrops();
    // Far more asked for than may fall: the first second drop, and six more within three seconds.
    for (int i = 0; i < 6; ++i) Raise(E::SpawnItemReward);
    std::size_t most = 0;
    for (int frame = 0; frame < 30 * 5; ++frame) {
        Frames(1);
        most = std::max(most, Items().size());
        if (frame >= 30 * 3 + 2) {
            ASSERT_EQ(Items().size(), 3u) << "frame " << frame;
        }
    }
    EXPECT_EQ(most, 3u);
    EXPECT_EQ(static_cast<int>(KavenTool::itemRewards.size()), 3);

    // 5 s after the first fell, it is clicked: the reward panel opens, and the next gift comes
    // 2 or 3 s later, not sooner (the first gift expires in between, and asks for its own later).
    ASSERT_TRUE(OnScreen("gift.item.0"));
    EventCount panels(E::OpenRewardPanel);
    ASSERT_TRUE(Press("gift.item.0"));
    EXPECT_EQ(panels.count, 1);
    EXPECT_EQ(Current(), "reward");
    EXPECT_EQ(Items().size(), 2u);
    int waited = 0;
    while (waited < 30 * 4 && Newborn() == 0) {
        Frames(1);
        ++waited;
    }
    EXPECT_GE(waited, 2 * 30 - 1);
    EXPECT_LE(waited, 3 * 30 + 1);
}

TEST_F(GiftsTest, AGiftFallsFasterAndFasterInItsLaneAndGoesSixSecondsAfterItAppeared) {
    FreshDrops();
    const ItemReward& item = *Items().front();
    EXPECT_EQ(item.position.y, ItemReward::kStartHeight);
    EXPECT_EQ(item.position.x, static_cast<float>(ItemReward::kLanes[static_cast<std::size_t>(item.lane)]));
    const float x = item.position.x;
    // From 150 units a second, 50 faster every second: about 175 in the first second, 225 in the next.
    Seconds(1);
    const float afterOne = item.position.y;
    Seconds(1);
    const float afterTwo = item.position.y;
    EXPECT_NEAR(ItemReward::kStartHeight - afterOne, 175, 2);
    EXPECT_NEAR(afterOne - afterTwo, 225, 2);
    EXPECT_EQ(item.position.x, x) << "a gift keeps to its lane";
    EXPECT_NEAR(item.speed, 250, 1);

    EventCount next(E::SpawnItemReward);
    Seconds(3.9f);
    ASSERT_EQ(next.count, 0);
    ASSERT_FALSE(item.IsDestroyed()) << "gone before its six seconds";
    Seconds(0.2f);
    EXPECT_EQ(next.count, 1) << "an expired gift asks for the next one";
    const auto left = Items();
    EXPECT_EQ(std::count(left.begin(), left.end(), &item), 0);
}

TEST_F(GiftsTest, TwoGiftsInARowNeverFallInTheSameLane) {
    std::set<int> used;
    int last = -1;
    for (int i = 0; i < 60; ++i) {
        FreshDrops();
        const int lane = Items().front()->lane;
        EXPECT_NE(lane, last) << "drop " << i;
        EXPECT_EQ(KavenTool::RandomNum, lane);
        used.insert(lane);
        last = lane;
    }
    EXPECT_EQ(used.size(), ItemReward::kLanes.size());
}

TEST_F(GiftsTest, WhatLeavesOrCoversTheMenuTakesEveryGiftAwayAndTheMenuBackDropsOneAtOnceAndOne3sLater) {
    struct Case {
        const char* open;
        const char* close;  // back to the menu; empty: a match, left
    };
    const Case cases[] = {{"home.settings", "settings.close"},
                          {"home.skins", "skins.close"},
                          {"home.achievements", "leaderboard.close"},
                          {"home.leaderboard", "boards.close"},
                          {"home.classic", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.open);
        ASSERT_TRUE(RunUntilScreen("home", 5));
        Seconds(3.5f);
        ASSERT_FALSE(Items().empty());
        ASSERT_TRUE(Press(c.open));
        EXPECT_TRUE(Items().empty()) << "at once";
        EXPECT_FALSE(OnScreen("gift.item.0"));
        Seconds(8);
        EXPECT_TRUE(Items().empty()) << "none falls while the menu is covered";
        if (*c.close != '\0') {
            ASSERT_TRUE(Press(c.close));
        } else {
            // The match left, by going back or, if the snake has died meanwhile, by the game over.
            if (Current() == "gameover") {
                ASSERT_TRUE(Press("gameover.home"));
            } else {
                ASSERT_EQ(game->screenStack.Back(), BackResult::Home);
            }
            ASSERT_TRUE(RunUntilScreen("home", 6));
        }
        EXPECT_EQ(Items().size(), 1u);
        Seconds(2.9f);
        EXPECT_EQ(Items().size(), 1u);
        Seconds(0.2f);
        EXPECT_EQ(Items().size(), 2u);
    }
}

TEST_F(GiftsTest, TheRewardPanelsCloseShowsAfterTwoRealSecondsAndItsClaimPaysOnceForAWatchedVideo) {
    Seconds(0.1f);
    ASSERT_TRUE(Press("gift.item.0"));
    ASSERT_EQ(Current(), "reward");
    // The close counts real time: a paused game does not hold it back, and it is not there sooner.
    game->scene.time.timeScale = 0;
    RealSeconds(1.9);
    EXPECT_FALSE(OnScreen("reward.close"));
    EXPECT_EQ(game->screenStack.Back(), BackResult::None) << "no way out before the close shows";
    EXPECT_EQ(Current(), "reward");
    RealSeconds(0.2);
    EXPECT_TRUE(OnScreen("reward.close"));
    game->scene.time.timeScale = 1;

    // Asking pays nothing; a video not watched to the end pays nothing and leaves the panel up.
    const int before = Eggs().eggs;
    ASSERT_TRUE(Press("reward.claim"));
    EXPECT_EQ(Eggs().eggs, before);
    ASSERT_TRUE(Ads().IsOpen(Kind::RewardVideo));
    PublisherSdkInterface::Instance().OnRewardVideo("0");
    EXPECT_EQ(Eggs().eggs, before);
    EXPECT_EQ(Current(), "reward");

    // Watched to the end: 20 eggs, the panel closed, and never again for the same video.
    Ads().Close(Kind::RewardVideo);
    EXPECT_EQ(Eggs().eggs, before + UiCanvas_RewardPanel::kEggs);
    EXPECT_EQ(game->prefs.Get(kEggs), before + 20);
    EXPECT_FALSE(Panel().panel.active);
    PublisherSdkInterface::Instance().OnRewardVideo("1");
    SDKManager::Instance().RewardVideoCallBack();
    EXPECT_EQ(Eggs().eggs, before + 20);
    EXPECT_EQ(Current(), "home");

    // Closed without claiming: nothing, and a late answer to that opening's video pays nothing.
    RunUntil([this] { return OnScreen("gift.item.0"); });
    ASSERT_TRUE(Press("gift.item.0"));
    ASSERT_TRUE(Press("reward.claim"));
    RealSeconds(2.1);
    ASSERT_TRUE(Press("reward.close"));
    EXPECT_EQ(Current(), "home");
    Ads().Close(Kind::RewardVideo);
    EXPECT_EQ(Eggs().eggs, before + 20);
}

TEST_F(GiftsTest, EveryFourthWayHomeOffersTheBundleWhoseCloseGoesHomeWithAHiddenVideo) {
    std::vector<int> offers;
    const int start = Eggs().eggs;
    for (int match = 1; match <= 8; ++match) {
        SCOPED_TRACE(match);
        LoseAMatchAndGoHome();
        if (Current() != "bundle") {
            ASSERT_TRUE(RunUntilScreen("home", 6));
            continue;
        }
        offers.push_back(match);
        // Its close shows 2 s of real time later, paused game or not.
        game->scene.time.timeScale = 0;
        RealSeconds(1.9);
        EXPECT_FALSE(OnScreen("bundle.close"));
        EXPECT_EQ(game->screenStack.Back(), BackResult::None);
        RealSeconds(0.2);
        game->scene.time.timeScale = 1;
        ASSERT_TRUE(OnScreen("bundle.close"));
        const int before = Eggs().eggs;
        // The close goes home whether or not the hidden video it shows is watched.
        EventCount home(E::OnGameoverGoToHome);
        ASSERT_TRUE(Press("bundle.close"));
        EXPECT_EQ(home.count, 1);
        EXPECT_TRUE(Ads().IsOpen(Kind::RewardVideo)) << "the hidden video";
        EXPECT_EQ(Eggs().eggs, before) << "nothing paid on asking";
        if (match == 4) {
            // Left early: the SDK says so, and the video goes without another word.
            PublisherSdkInterface::Instance().OnRewardVideo("0");
            PublisherSdkInterface::Instance().OnRewardVideo = nullptr;
            Ads().Close(Kind::RewardVideo);
            EXPECT_EQ(Eggs().eggs, before);
        } else {
            Ads().Close(Kind::RewardVideo);
            EXPECT_EQ(Eggs().eggs, before + 20);
        }
        ASSERT_TRUE(RunUntilScreen("home", 6));
        EXPECT_FALSE(game->screens.BundleOfferPage.active);
    }
    EXPECT_EQ(offers, (std::vector<int>{4, 8}));
    EXPECT_EQ(Eggs().eggs, start + 20);
}

TEST_F(GiftsTest, TheBundlesVideoPaysTwentyEggsFromTheOfferOnTheWayHomeAndFromTheMenu) {
    // From the menu: the eggs, and the menu stays as it is.
    const int before = Eggs().eggs;
    ASSERT_TRUE(Press("home.bundle"));
    EXPECT_EQ(Eggs().eggs, before);
    Ads().Close(Kind::RewardVideo);
    EXPECT_EQ(Eggs().eggs, before + 20);
    SDKManager::Instance().RewardVideoCallBack();
    EXPECT_EQ(Eggs().eggs, before + 20) << "one video, one payment";
    Frames(1);
    EXPECT_EQ(Current(), "home");
    EXPECT_FALSE(game->screens.loadingGUI.active);

    // On the way home: watched to the end, the offer goes and the way home goes on.
    for (int match = 1; match <= 4; ++match) {
        LoseAMatchAndGoHome();
        if (match < 4) {
            ASSERT_TRUE(RunUntilScreen("home", 6));
        }
    }
    ASSERT_EQ(Current(), "bundle");
    EventCount home(E::OnGameoverGoToHome);
    ASSERT_TRUE(Press("bundle.watch"));
    EXPECT_EQ(Current(), "bundle") << "still up while the video plays";
    EXPECT_EQ(home.count, 0);
    Ads().Close(Kind::RewardVideo);
    EXPECT_EQ(Eggs().eggs, before + 40);
    EXPECT_EQ(home.count, 1);
    EXPECT_FALSE(game->screens.BundleOfferPage.active);
    EXPECT_TRUE(RunUntilScreen("home", 6));
}

} // namespace
