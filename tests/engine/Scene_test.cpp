/*
 * Drives a Scene frame by frame and compares what its behaviours and coroutines did with an exact
 * expected sequence. Probes, and in one test an observer, write into one journal of strings, so
 * the relative order of their calls is checked as well as their number. Coroutine tests pass logs
 * and counters by reference into routines started on a Probe, then advance the scene and look at
 * how far the routines got. Those journals, logs and counters have to outlive the routines and
 * probes that write to them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Scene.h"

namespace {

using engine::Scene;

// One frame is worth 1.67 fixed steps of 0.02 s, so the number of fixed steps differs from frame
// to frame while whole seconds come out even.
constexpr float kFrame = 1.0f / 30.0f;

// Records every life-cycle call into a shared journal.
class Probe : public engine::Behaviour {
public:
    // The base class is initialised first and takes tag while it is still intact; only then is it
    // moved into tag_.
    Probe(std::vector<std::string>& journal, std::string tag) : Behaviour(tag), journal_(journal), tag_(std::move(tag)) {}
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnStart() override { Note("start"); }
    // Counted instead of journalled: a frame may hold one or two fixed steps, which would make the
    // exact journal comparisons depend on the accumulated time.
    void FixedUpdate() override { ++fixedSteps; }
    void Update() override { Note("update"); }
    void LateUpdate() override { Note("late"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
    int fixedSteps = 0;

private:
    void Note(const char* what) { journal_.push_back(tag_ + ":" + what); }
    std::vector<std::string>& journal_;
    std::string tag_;
};

TEST(Scene, LifeCycleRunsInFrameOrderAndDestroysAtFrameEnd) {
    std::vector<std::string> journal;
    Scene scene;
    Probe& a = scene.Add<Probe>(journal, "a");
    EXPECT_EQ(journal, (std::vector<std::string>{"a:create", "a:enable"}));

    journal.clear();
    scene.Frame(kFrame);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:start", "a:update", "a:late"}));

    journal.clear();
    // Destroy only marks the behaviour here. The next frame gives it no update or late call, just
    // disable and destroy at its end.
    a.Destroy();
    EXPECT_EQ(scene.BehaviourCount(), 1u) << "destruction waits for the end of the frame";
    scene.Frame(kFrame);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:disable", "a:destroy"}));
    EXPECT_EQ(scene.BehaviourCount(), 0u);
}

// Notes the behaviours joining and leaving in the same journal as their own calls.
class Watcher : public engine::SceneObserver {
public:
    explicit Watcher(std::vector<std::string>& journal) : journal_(journal) {}
    void OnAdded(engine::Behaviour& b) override { journal_.push_back(b.Name() + ":added"); }
    void OnRemoved(engine::Behaviour& b) override { journal_.push_back(b.Name() + ":removed"); }

private:
    std::vector<std::string>& journal_;
};

TEST(Scene, TheObserverSeesABehaviourBeforeItsCreationAndAfterItsDestruction) {
    std::vector<std::string> journal;
    Watcher watcher(journal);
    Scene scene;
    // The scene is given a plain pointer to the watcher, which is declared before the scene and
    // therefore destroyed after it.
    scene.SetObserver(&watcher);
    Probe& a = scene.Add<Probe>(journal, "a");
    // The leading false adds the behaviour inactive: it is created at once but gets no enable
    // call.
    scene.Add<Probe>(false, journal, "b");
    EXPECT_EQ(journal, (std::vector<std::string>{"a:added", "a:create", "a:enable", "b:added", "b:create"}));

    journal.clear();
    a.Destroy();
    // EndFrame alone carries out the pending destruction, without the rest of a frame.
    scene.EndFrame();
    EXPECT_EQ(journal, (std::vector<std::string>{"a:disable", "a:destroy", "a:removed"}));

    journal.clear();
    scene.Add<Probe>(journal, "c");
    journal.clear();
    scene.Clear();
    // Clear goes from the newest behaviour to the oldest. The inactive b was not enabled, so it
    // gets destroy without a disable before it.
    EXPECT_EQ(journal, (std::vector<std::string>{"c:disable", "c:destroy", "c:removed", "b:destroy", "b:removed"}));

    scene.SetObserver(nullptr);
    journal.clear();
    scene.Add<Probe>(journal, "d");
    EXPECT_EQ(journal, (std::vector<std::string>{"d:create", "d:enable"}));
}

TEST(Scene, InactiveBehaviourGetsNoCallsUntilActivated) {
    std::vector<std::string> journal;
    Scene scene;
    Probe& a = scene.Add<Probe>(false, journal, "a");
    scene.Frame(kFrame);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:create"}));

    journal.clear();
    a.SetActive(true);
    a.SetActive(true);  // no second OnEnable
    scene.Frame(kFrame);
    // Deactivation calls OnDisable right away, so it is in the journal without another frame.
    a.SetActive(false);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:enable", "a:start", "a:update", "a:late", "a:disable"}));
}

TEST(Scene, FixedStepsFollowAccumulatedScaledTime) {
    std::vector<std::string> journal;
    Scene scene;
    Probe& a = scene.Add<Probe>(journal, "a");
    // 30 frames of 1/30 s make one second: 50 fixed steps of 0.02 s.
    for (int i = 0; i < 30; ++i) scene.Frame(kFrame);
    EXPECT_EQ(a.fixedSteps, 50);
    EXPECT_NEAR(scene.time.time, 1.0, 1e-6);

    scene.time.timeScale = 0.5f;
    for (int i = 0; i < 30; ++i) scene.Frame(kFrame);
    // At half speed one real second is 0.5 s of game time, which adds 25 steps to the first 50.
    EXPECT_EQ(a.fixedSteps, 75);

    scene.time.timeScale = 0;
    for (int i = 0; i < 30; ++i) scene.Frame(kFrame);
    EXPECT_EQ(a.fixedSteps, 75) << "a stopped clock runs no fixed step";
    EXPECT_NEAR(scene.time.unscaledTime, 3.0, 1e-6) << "real time runs on";

    // A long stall is capped instead of running hundreds of steps.
    scene.time.timeScale = 1;
    scene.Frame(5.0f);
    // Uncapped, 5 s would add 250 steps of 0.02 s; the bound leaves room for 17, or 0.34 s.
    EXPECT_LE(a.fixedSteps, 75 + 17);
}

// Takes four resumptions to finish: three raise counter and wait, and the fourth leaves the loop
// and raises done. The references are kept in the coroutine frame, so both integers must live as
// long as the routine.
engine::Routine Count(int& counter, int& done) {
    for (int i = 0; i < 3; ++i) {
        ++counter;
        co_await engine::NextFrame{};
    }
    ++done;
}

// The waits run one after the other, so real time that passes during the game-time wait does not
// count towards the second one.
engine::Routine Sleep(std::vector<std::string>& log, float game, float real) {
    co_await engine::WaitForSeconds{game};
    log.push_back("game");
    co_await engine::WaitForSecondsRealtime{real};
    log.push_back("real");
}

engine::Routine Child(std::vector<std::string>& log) {
    log.push_back("child-begin");
    co_await engine::NextFrame{};
    log.push_back("child-end");
}

engine::Routine Parent(std::vector<std::string>& log) {
    log.push_back("parent-begin");
    co_await Child(log);
    log.push_back("parent-end");
}

TEST(Routines, RunFirstStepAtOnceThenOneStepPerFrame) {
    std::vector<std::string> journal;
    Scene scene;
    Probe& owner = scene.Add<Probe>(journal, "owner");
    int counter = 0, done = 0;
    owner.StartCoroutine(Count(counter, done));
    EXPECT_EQ(counter, 1) << "the first step runs inside the start call";
    scene.Frame(kFrame);
    EXPECT_EQ(counter, 2);
    scene.Frame(kFrame);
    scene.Frame(kFrame);
    EXPECT_EQ(counter, 3);
    EXPECT_EQ(done, 1);
    // A finished routine is dropped from the scene's list without being stopped.
    EXPECT_EQ(scene.routines.Count(), 0u);
}

TEST(Routines, NestedRoutineResumesItsCaller) {
    std::vector<std::string> journal, log;
    Scene scene;
    scene.Add<Probe>(journal, "owner").StartCoroutine(Parent(log));
    EXPECT_EQ(log, (std::vector<std::string>{"parent-begin", "child-begin"}));
    scene.Frame(kFrame);
    // The child's end and the parent's continuation fall in the same frame; awaiting a nested
    // routine costs no extra frame.
    EXPECT_EQ(log, (std::vector<std::string>{"parent-begin", "child-begin", "child-end", "parent-end"}));
}

TEST(Routines, TimeScaleZeroHoldsGameTimeWaitsButNotRealTime) {
    std::vector<std::string> journal, log;
    Scene scene;
    scene.Add<Probe>(journal, "owner").StartCoroutine(Sleep(log, 1.0f, 1.0f));
    scene.time.timeScale = 0;
    for (int i = 0; i < 90; ++i) scene.Frame(kFrame);
    EXPECT_TRUE(log.empty()) << "three real seconds at time scale 0 do not end a game-time wait";
    scene.time.timeScale = 1;
    // 31 frames are 1.033 s, one frame beyond the wait so that rounding cannot matter. The
    // real-time wait starts only when "game" is logged, so it is still pending here.
    for (int i = 0; i < 31; ++i) scene.Frame(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"game"}));
    scene.time.timeScale = 0;
    for (int i = 0; i < 31; ++i) scene.Frame(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"game", "real"}));
}

// The flag is taken by reference so that the conditions see the test change it between frames; a
// copy would keep its first value.
engine::Routine Conditions(std::vector<std::string>& log, const bool& flag) {
    co_await engine::WaitUntil{[&] { return flag; }};
    log.push_back("until");
    co_await engine::WaitWhile{[&] { return flag; }};
    log.push_back("while");
}

// Has no end of its own and runs until it is stopped or destroyed with its scene. Counting comes
// after the wait, so starting it leaves steps at zero.
engine::Routine FixedWaiter(int& steps, const Probe& probe, std::vector<int>& seen) {
    for (;;) {
        co_await engine::WaitForFixedUpdate{};
        ++steps;
        seen.push_back(probe.fixedSteps);
    }
}

TEST(Routines, ConditionsAndFixedSteps) {
    std::vector<std::string> journal, log;
    Scene scene;
    Probe& owner = scene.Add<Probe>(journal, "owner");
    bool flag = false;
    owner.StartCoroutine(Conditions(log, flag));
    scene.Frame(kFrame);
    EXPECT_TRUE(log.empty());
    flag = true;
    scene.Frame(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"until"}));
    flag = false;
    scene.Frame(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"until", "while"}));

    int steps = 0;
    std::vector<int> seen;
    owner.StartCoroutine(FixedWaiter(steps, owner, seen));
    const int before = owner.fixedSteps;
    for (int i = 0; i < 3; ++i) scene.Frame(kFrame);
    EXPECT_EQ(steps, owner.fixedSteps - before) << "one resume per fixed step";
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), before + 1) << "resumed after the step's FixedUpdate";
}

TEST(Routines, StopByHandleNameOwnerAndDeactivation) {
    std::vector<std::string> journal;
    Scene scene;
    Probe& a = scene.Add<Probe>(journal, "a");
    Probe& b = scene.Add<Probe>(journal, "b");
    int c1 = 0, c2 = 0, c3 = 0, c4 = 0, done = 0;
    const engine::RoutineHandle h = a.StartCoroutine(Count(c1, done));
    a.StartCoroutine(Count(c2, done), "named");
    b.StartCoroutine(Count(c3, done));
    b.StartCoroutine(Count(c4, done));
    EXPECT_EQ(scene.routines.Count(), 4u);

    a.StopCoroutine(h);
    a.StopCoroutine("named");
    // Deactivating b ends both of its routines, as the count of zero shows.
    b.SetActive(false);
    EXPECT_EQ(scene.routines.Count(), 0u);
    for (int i = 0; i < 5; ++i) scene.Frame(kFrame);
    // The four counts of one come from the first steps, taken inside the start calls.
    EXPECT_EQ(c1 + c2 + c3 + c4, 4) << "stopped routines get no further step";
    EXPECT_EQ(done, 0);
    a.StopCoroutine(h);  // stopping an ended routine is harmless

    EXPECT_FALSE(b.StartCoroutine(Count(c3, done)).Valid()) << "an inactive behaviour starts nothing";
    a.StartCoroutine(Count(c1, done));
    a.StopAllCoroutines();
    EXPECT_EQ(scene.routines.Count(), 0u);
}

// Stops its owner's routines while it is itself running, the first time still inside
// StartCoroutine. The frame being executed cannot be destroyed at that point, so the code runs on
// to co_await and is not resumed from there.
engine::Routine StopsItself(engine::Behaviour& owner, int& steps) {
    for (;;) {
        ++steps;
        owner.StopAllCoroutines();
        co_await engine::NextFrame{};
    }
}

TEST(Routines, RoutineStoppingItselfEndsAtItsNextWait) {
    std::vector<std::string> journal;
    Scene scene;
    Probe& a = scene.Add<Probe>(journal, "a");
    int steps = 0;
    a.StartCoroutine(StopsItself(a, steps));
    for (int i = 0; i < 3; ++i) scene.Frame(kFrame);
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(scene.routines.Count(), 0u);
}

} // namespace
