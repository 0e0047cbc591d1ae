/*
 * Pins down at which frame delayed and conditional calls fire, and what becomes of the pooled wait
 * objects behind them. CoroutineRunner is bound to one scene at a time for the whole process, so
 * the fixture binds its scene before a test and unbinds after it, and tests that need a clock
 * starting from zero bind a local scene instead. From there a test schedules calls, steps frames
 * by hand, and reads what fired along with CoroutineCount and PoolTotalSize. The TimerTool test at
 * the end runs on a clock it moves itself.
 */
#include "core/CoroutineHelper.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Scene.h"
#include "core/TimerTool.h"

namespace {

// Thirty of these make about one second. The value is not exact in binary, so a sum of frames may
// land just beside a whole second.
constexpr float kFrame = 1.0f / 30.0f;
// What PoolTotalSize gives when no call is waiting: four pools' worth of idle objects. A pending
// DelayInvoke, WaitUntil or WaitWhile lowers it by one.
constexpr int kFullPools = 4 * CoroutineHelper::kPoolDefaultSize;

// Binds the member scene for the length of one test. TearDown runs while that scene is still
// alive, so the runner lets go of it before it is destroyed. Some tests have already unbound by
// then, so a second Unbind must do no harm.
class CoroutineHelperTest : public testing::Test {
protected:
    void SetUp() override { CoroutineRunner::Bind(&scene); }
    void TearDown() override { CoroutineRunner::Unbind(); }

    // Steps the fixture's scene only; a test that bound another scene has to step that one itself.
    void Frames(int count, float dt = kFrame) {
        for (int i = 0; i < count; ++i) scene.Frame(dt);
    }

    engine::Scene scene;
};

TEST_F(CoroutineHelperTest, DelayInvokeFiresAtTheFirstFrameWhoseElapsedTimeExceedsTheDelay) {
    struct Case {
        float seconds;
        std::int64_t frame;  // 0: inside the call
    };
    // Frames of a quarter second, exact in binary: 0.5 s has not passed *more than* 0.5 s at frame 2.
    const Case cases[] = {{-1.0f, 0}, {0.0f, 1}, {0.1f, 1}, {0.25f, 2}, {0.5f, 3}};
    for (const bool ignoreTimeScale : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.seconds << " s, ignoreTimeScale " << ignoreTimeScale);
            // Each case gets a new scene, so that frameCount starts from zero and nothing pending
            // is carried over.
            CoroutineRunner::Unbind();
            engine::Scene local;
            CoroutineRunner::Bind(&local);
            // Empty until the call comes, which tells a call that never fired from one that fired
            // at frame 0.
            std::optional<std::int64_t> firedAt;
            CoroutineHelper::DelayInvoke([&] { firedAt = local.time.frameCount; }, c.seconds, ignoreTimeScale);
            for (int i = 0; i < 6; ++i) local.Frame(0.25f);
            // With 0.25 s frames, a delay of 0.1 s is exceeded at frame 1, while 0.25 s is only
            // equalled there and exceeded at frame 2. A negative delay is over before any frame
            // has run.
            EXPECT_EQ(firedAt, c.frame);
            EXPECT_EQ(CoroutineHelper::CoroutineCount(), 0);
            EXPECT_EQ(CoroutineHelper::PoolTotalSize(), kFullPools);
            // Must come before the end of the loop body, where the bound scene is destroyed.
            CoroutineRunner::Unbind();
        }
    }
}

TEST_F(CoroutineHelperTest, DelayInvokeCountsGameOrRealTimeAsAsked) {
    struct Case {
        bool ignoreTimeScale;
        float timeScale;
        double realSeconds;  // when the call comes; < 0: not within the run
    };
    // The delay is 3 s throughout. On game time, scale 0.5 stretches it to 6 real seconds and
    // scale 0 keeps it from ever ending; on real time the scale makes no difference.
    const Case cases[] = {{true, 0.0f, 3.0}, {true, 1.0f, 3.0}, {true, 2.0f, 3.0},
                          {false, 1.0f, 3.0}, {false, 0.5f, 6.0}, {false, 0.0f, -1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ignoreTimeScale " << c.ignoreTimeScale << ", scale " << c.timeScale);
        CoroutineRunner::Unbind();
        engine::Scene local;
        CoroutineRunner::Bind(&local);
        local.time.timeScale = c.timeScale;
        std::optional<double> firedAt;
        CoroutineHelper::DelayInvoke([&] { firedAt = local.time.unscaledTime; }, 3.0f, c.ignoreTimeScale);
        // 600 frames, about 20 real seconds: far past the slowest case that fires, at 6 s.
        for (int i = 0; i < 20 * 30; ++i) local.Frame(kFrame);
        if (c.realSeconds < 0) {
            EXPECT_FALSE(firedAt.has_value());
            // With game time standing still the task stays pending and counted; it is not dropped.
            EXPECT_EQ(CoroutineHelper::CoroutineCount(), 1);
        } else {
            ASSERT_TRUE(firedAt.has_value());
            // Rounding in the summed frames decides whether 3 s is exceeded at frame 90 or 91. The
            // window runs from half a frame before the expected time to one and a half frames
            // after it, which takes in both.
            EXPECT_NEAR(*firedAt, c.realSeconds + kFrame / 2, kFrame);
            EXPECT_EQ(CoroutineHelper::CoroutineCount(), 0);
        }
        CoroutineRunner::Unbind();
    }
}

TEST_F(CoroutineHelperTest, ConditionCallsAreTestedAtOnceThenOncePerFrame) {
    struct Case {
        bool until;     // WaitUntil, else WaitWhile
        bool flag;      // the condition's value at the start
        bool inside;    // fires inside the call
    };
    const Case cases[] = {{true, true, true}, {true, false, false}, {false, false, true}, {false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.until ? "WaitUntil" : "WaitWhile") << " starting " << c.flag);
        bool flag = c.flag;
        int tests = 0;
        int fired = 0;
        auto condition = [&] {
            ++tests;
            return flag;
        };
        auto action = [&] { ++fired; };
        if (c.until) CoroutineHelper::WaitUntil(condition, action);
        else CoroutineHelper::WaitWhile(condition, action);

        EXPECT_EQ(tests, 1);
        EXPECT_EQ(fired, c.inside ? 1 : 0);
        Frames(3);
        // One test inside the call and one in each of the three frames make 4. A call that fired
        // at once is not tested again.
        EXPECT_EQ(tests, c.inside ? 1 : 4);
        if (!c.inside) {
            EXPECT_EQ(fired, 0);
            // The pending call holds one wait object, which is back in its pool once the call has
            // fired.
            EXPECT_EQ(CoroutineHelper::PoolTotalSize(), kFullPools - 1);
            flag = !flag;
            Frames(3);
            // The next frame makes the fifth test, sees the flipped flag and fires; the two frames
            // after it add no test.
            EXPECT_EQ(tests, 5);
            EXPECT_EQ(fired, 1);
        }
        EXPECT_EQ(CoroutineHelper::CoroutineCount(), 0);
        EXPECT_EQ(CoroutineHelper::PoolTotalSize(), kFullPools);
    }
}

TEST_F(CoroutineHelperTest, NextFrameCallWaitsForTheNextFrame) {
    std::optional<std::int64_t> firedAt;
    CoroutineHelper::DelayNextFrameInvoke([&] { firedAt = scene.time.frameCount; });
    EXPECT_FALSE(firedAt);
    EXPECT_EQ(CoroutineHelper::CoroutineCount(), 1);
    Frames(3);
    // A second run would overwrite the value with a later frame number, so 1 after three frames
    // also shows that it ran once.
    EXPECT_EQ(firedAt, 1);
    EXPECT_EQ(CoroutineHelper::CoroutineCount(), 0);
}

TEST_F(CoroutineHelperTest, MissingActionsAreSkipped) {
    // A null action must neither fail when its time comes nor leave a task or a wait object
    // behind. The calls cover both moments: some are due inside the call itself, the others at the
    // first frame.
    CoroutineHelper::DelayInvoke(nullptr, -1.0f, true);
    CoroutineHelper::DelayInvoke(nullptr, 0.0f, false);
    CoroutineHelper::DelayNextFrameInvoke(nullptr);
    CoroutineHelper::WaitUntil([] { return true; }, nullptr);
    CoroutineHelper::WaitWhile([] { return false; }, nullptr);
    Frames(2);
    EXPECT_EQ(CoroutineHelper::CoroutineCount(), 0);
    EXPECT_EQ(CoroutineHelper::PoolTotalSize(), kFullPools);
}

engine::Routine Steps(std::vector<std::string>& journal) {
    journal.push_back("first");
    co_await engine::NextFrame{};
    journal.push_back("second");
    co_await engine::WaitForSecondsRealtime{0.1f};
    journal.push_back("last");
}

TEST_F(CoroutineHelperTest, StartedRoutineRunsItsFirstStepInsideTheCallAndIsCountedUntilItEnds) {
    std::vector<std::string> journal;
    const engine::RoutineHandle handle = CoroutineHelper::StartCoroutine(Steps(journal));
    EXPECT_TRUE(handle.Valid());
    EXPECT_EQ(journal, (std::vector<std::string>{"first"}));
    EXPECT_EQ(CoroutineHelper::CoroutineCount(), 1);
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "second"}));
    // Five frames are about 0.17 s, enough to pass the 0.1 s wait begun in the frame before.
    Frames(5);
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "second", "last"}));
    EXPECT_EQ(CoroutineHelper::CoroutineCount(), 0);
}

TEST_F(CoroutineHelperTest, StoppedDelayedCallNeverFiresAndKeepsItsWaitObject) {
    int fired = 0;
    CoroutineHelper::DelayInvoke([&] { ++fired; }, 3.0f, false);
    const auto stopped = CoroutineHelper::DelayInvoke([&] { ++fired; }, 1.0f, true);
    std::vector<std::string> journal;
    const auto routine = CoroutineHelper::StartCoroutine(Steps(journal));
    EXPECT_EQ(CoroutineHelper::CoroutineCount(), 3);
    // Three tasks but only two objects out: the routine is waiting on a NextFrame of its own, not
    // on a pooled object.
    EXPECT_EQ(CoroutineHelper::PoolTotalSize(), kFullPools - 2);

    CoroutineHelper::StopCoroutine(stopped);
    CoroutineHelper::StopCoroutine(routine);
    EXPECT_EQ(CoroutineHelper::CoroutineCount(), 1);
    // 150 frames, about 5 s, go past both delays, so the stopped 1 s call would have shown itself
    // if it were still alive.
    Frames(30 * 5);

    // This one is the 3 s call, which stopping the other two must leave alone.
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"first"}));
    EXPECT_EQ(CoroutineHelper::CoroutineCount(), 0);
    // The stopped call's real-time wait object is gone for good; the finished one came back.
    EXPECT_EQ(CoroutineHelper::mPool_WaitForSecondsRealtime.QueueCount(), CoroutineHelper::kPoolDefaultSize - 1);
    EXPECT_EQ(CoroutineHelper::PoolTotalSize(), kFullPools - 1);
}

// Schedules a call when it starts, as a panel does when it opens.
struct Scheduler : engine::Behaviour {
    explicit Scheduler(int& fired_) : fired(fired_) {}
    void OnStart() override {
        // Binds straight to the int behind the member and does not capture this, because the call
        // runs after the Scheduler has been destroyed.
        CoroutineHelper::DelayInvoke([&f = fired] { ++f; }, 1.0f, true);
    }
    int& fired;
};

TEST_F(CoroutineHelperTest, DelayedCallOutlivesTheObjectThatScheduledIt) {
    int fired = 0;
    auto& scheduler = scene.Add<Scheduler>(fired);
    // Lets OnStart run, which schedules the call; the object is destroyed only after that.
    Frames(1);
    scheduler.Destroy();
    Frames(1);
    ASSERT_EQ(scene.Find<Scheduler>(), nullptr);
    // Together with the frame above, 31 frames pass after the scheduling, about 1.03 s. Thirty
    // alone might fall just short of exceeding 1 s.
    Frames(30);
    EXPECT_EQ(fired, 1);
}

TEST_F(CoroutineHelperTest, PoolsKeepAtMostTheirDefaultSize) {
    std::vector<int> fired;
    // The <= is meant: one call more than the pool holds, so the last one needs an object made for
    // it.
    for (int i = 0; i <= CoroutineHelper::kPoolDefaultSize; ++i)
        CoroutineHelper::DelayInvoke([&fired, i] { fired.push_back(i); }, 0.5f, true);
    EXPECT_EQ(CoroutineHelper::mPool_WaitForSecondsRealtime.QueueCount(), 0);
    EXPECT_EQ(CoroutineHelper::CoroutineCount(), CoroutineHelper::kPoolDefaultSize + 1);

    Frames(30);

    EXPECT_EQ(fired.size(), static_cast<std::size_t>(CoroutineHelper::kPoolDefaultSize + 1));
    // Calls with equal delays fire in the order they were scheduled.
    EXPECT_EQ(fired.front(), 0);
    EXPECT_EQ(fired.back(), CoroutineHelper::kPoolDefaultSize);
    // All the objects come back but only kPoolDefaultSize are kept; the extra one is let go.
    EXPECT_EQ(CoroutineHelper::mPool_WaitForSecondsRealtime.QueueCount(), CoroutineHelper::kPoolDefaultSize);
    EXPECT_EQ(CoroutineHelper::PoolTotalSize(), kFullPools);
}

TEST(CoroutineHelperPoolTest, SpawnsTheOldestIdleObjectAndDropsWhatDoesNotFit) {
    int made = 0;
    CoroutineHelper_SimplePool<CoroutineHelper_WaitUntil> pool(2, [&] {
        ++made;
        return std::make_unique<CoroutineHelper_WaitUntil>();
    });
    // Filled by the constructor: both objects are there before the first Spawn.
    EXPECT_EQ(pool.QueueCount(), 2);
    auto a = pool.Spawn();
    auto b = pool.Spawn();
    auto extra = pool.Spawn();  // the queue was empty: a new one
    EXPECT_EQ(made, 3);
    // Kept only to compare addresses, since ownership moves into the pool on the next line.
    const auto* first = a.get();
    pool.Despawn(std::move(a));
    pool.Despawn(std::move(b));
    pool.Despawn(std::move(extra));  // a third idle object does not fit
    EXPECT_EQ(pool.QueueCount(), 2);
    // The queue is first in, first out: the object returned first comes out first. Last in, first
    // out would give b here.
    EXPECT_EQ(pool.Spawn().get(), first);
}

TEST_F(CoroutineHelperTest, RunnerIsMadeOnFirstUseAndResetWithTheBinding) {
    EXPECT_EQ(scene.Find<CoroutineRunner>(), nullptr);
    int fired = 0;
    CoroutineHelper::DelayInvoke([&] { ++fired; }, 1.0f, true);
    CoroutineHelper::DelayInvoke([&] { ++fired; }, 1.0f, false);
    // Counted after two calls have been scheduled, then compared below: looking up the runner must
    // not add another one.
    const std::size_t behaviours = scene.BehaviourCount();
    CoroutineRunner* runner = scene.Find<CoroutineRunner>();
    ASSERT_NE(runner, nullptr);
    EXPECT_EQ(runner->Name(), "[CoroutineRunner]");
    EXPECT_EQ(CoroutineRunner::Instance(), runner);
    EXPECT_EQ(scene.BehaviourCount(), behaviours);

    // A new Game binds its own scene: the old tasks are gone, the count and the pools start over.
    engine::Scene next;
    CoroutineRunner::Bind(&next);
    EXPECT_EQ(CoroutineHelper::CoroutineCount(), 0);
    EXPECT_EQ(CoroutineHelper::PoolTotalSize(), kFullPools);
    // Steps the old scene for about 2 s, past both 1 s delays. Binding the new scene has already
    // ended those calls, so nothing may fire.
    Frames(60);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(scene.Find<CoroutineRunner>(), nullptr);
    CoroutineHelper::DelayInvoke([&] { ++fired; }, 0.0f, true);
    ASSERT_NE(next.Find<CoroutineRunner>(), nullptr);
    next.Frame(kFrame);
    EXPECT_EQ(fired, 1);

    // With no scene bound there is nothing to run on.
    CoroutineRunner::Unbind();
    // A negative delay would otherwise fire inside the call, so this shows that the action is not
    // run at all and that the handle comes back invalid.
    EXPECT_FALSE(CoroutineHelper::DelayInvoke([&] { ++fired; }, -1.0f, true).Valid());
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(CoroutineHelper::CoroutineCount(), 0);
}

// TimerTool keeps its state in statics, so it is reset on both sides of a test. The clock reads
// the member now through this, so it must not be called once the fixture is gone.
class TimerToolTest : public testing::Test {
protected:
    void SetUp() override {
        TimerTool::Reset();
        TimerTool::SetClock([this] { return now; });
    }
    void TearDown() override { TimerTool::Reset(); }

    // Far from the zero time point, so that a default DateTime cannot be taken for the present.
    TimerTool::DateTime now = TimerTool::DateTime{} + std::chrono::hours(24 * 365 * 50);
};

TEST_F(TimerToolTest, GetSpawnCountsWholeSecondsSinceTheLastSplash) {
    EXPECT_FALSE(TimerTool::IsHaveShowSplash);
    EXPECT_FALSE(TimerTool::IsFirstShowSplash);
    EXPECT_TRUE(TimerTool::IsFirstShowInters);
    EXPECT_FALSE(TimerTool::LastDateTime);

    EXPECT_EQ(TimerTool::GetSpawn(), 0);  // unset: starts counting now
    EXPECT_EQ(TimerTool::LastDateTime, now);
    now += std::chrono::milliseconds(9990);
    // 9.99 s counts as 9, since parts of a second are cut off. The next 10 ms bring it to 10,
    // which also shows that reading the value does not restart the count.
    EXPECT_EQ(TimerTool::GetSpawn(), 9);
    now += std::chrono::milliseconds(10);
    EXPECT_EQ(TimerTool::GetSpawn(), 10);

    TimerTool::SetLastDateTime();
    now += std::chrono::milliseconds(2500);
    // Counted from SetLastDateTime, 2.5 s give 2; from the earlier start it would have been 12.
    EXPECT_EQ(TimerTool::GetSpawn(), 2);
}

} // namespace
