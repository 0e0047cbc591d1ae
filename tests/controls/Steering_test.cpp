// The steering controls on their own: the axis registry, the platform's axes, the arrow control
// and the fixed joystick.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "controls/ArrowController.h"
#include "controls/FixedJoystick.h"
#include "controls/InputAxes.h"
#include "controls/SteeringHint.h"
#include "core/PrefKeys.h"
#include "engine/PlayerPrefs.h"
#include "engine/Scene.h"
#include "core/GlobalObject.h"

using engine::float2;

namespace {

// Checks the steering parts without a game: events or touches set axis values, the registry picks
// one value for each axis name, and the tests read it back. The arrow and the joystick put their
// axes in the registry when activated and take them out when deactivated, so a control must be
// active before its axes can be read there. The registry is shared through a global instance,
// which the fixture releases after each test. The steering note is tested apart from these, on a
// simulated clock with its own preference store.
constexpr float kDegrees = 57.29578f;

// A scancode names a key by its position on the keyboard, so W, A, S and D here mean the same
// places on any layout.
SDL_Event Key(Uint32 type, SDL_Scancode code) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    return e;
}

SDL_Event Stick(Uint8 axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = axis;
    e.caxis.value = value;
    return e;
}

// Every test starts with a fresh registry, as a new Game would.
struct AxesTest : testing::Test {
    // A derived fixture's members, and the locals of a test body, are destroyed before this runs,
    // so scenes holding controls are gone by the time the global objects are released.
    ~AxesTest() override { GlobalObjectManager::Release(); }
    AxisRegistry& registry = AxisRegistry::Instance();
};

TEST_F(AxesTest, ThePlatformAxisWinsThenTheFirstOnScreenAxisThatIsNotZero) {
    // The values differ from one another, so each result below tells which axis it was read from.
    VirtualAxis first{"Horizontal", 0}, second{"Horizontal", 0.5f}, vertical{"Vertical", -0.25f};
    registry.RegisterVirtualAxis(&first);
    registry.RegisterVirtualAxis(&second);
    registry.RegisterVirtualAxis(&vertical);
    registry.RegisterVirtualAxis(&second);  // a second registration keeps one entry

    EXPECT_FLOAT_EQ(registry.GetAxis("Horizontal"), 0.5f) << "an untouched axis is passed over";
    // The registry was given a pointer, so a later Update shows in GetAxis without registering
    // again.
    first.Update(1e-8f);
    EXPECT_FLOAT_EQ(registry.GetAxis("Horizontal"), 0.5f) << "about zero counts as untouched";
    first.Update(-0.75f);
    EXPECT_FLOAT_EQ(registry.GetAxis("Horizontal"), -0.75f) << "the first registered wins";
    registry.SetPlatformAxis("Horizontal", 1);
    EXPECT_FLOAT_EQ(registry.GetAxis("Horizontal"), 1) << "the keyboard wins over the screen";
    registry.SetPlatformAxis("Horizontal", 0);
    EXPECT_FLOAT_EQ(registry.GetAxis("Horizontal"), -0.75f) << "a released key hands back to the screen";
    EXPECT_FLOAT_EQ(registry.GetAxis("Vertical"), -0.25f);

    registry.UnRegisterVirtualAxis(&first);
    // One call is enough although second was registered twice; a leftover entry would still read
    // 0.5 on the next line.
    registry.UnRegisterVirtualAxis(&second);
    EXPECT_FLOAT_EQ(registry.GetAxis("Horizontal"), 0);
    registry.UnRegisterVirtualAxis(&second);  // silent
    EXPECT_FALSE(registry.IsRegistered(&second));
    EXPECT_FLOAT_EQ(registry.GetAxis("NoSuchAxis"), 0);
}

TEST(PlatformAxesTest, ArrowsAndWasdSteerAndWinOverTheStick) {
    struct Case {
        std::vector<SDL_Event> events;
        float horizontal, vertical;
    };
    // The range outside the dead zone is stretched to run from 0 to 1, so steering starts smoothly
    // at its edge. With a dead zone of 0.2, for example, a push of 0.6 would read 0.4 / 0.8 = 0.5.
    const float tilt = (0.6f - PlatformAxes::kStickDeadZone) / (1 - PlatformAxes::kStickDeadZone);
    // Keys are tracked one by one: letting go of Down while S is held still reads -1. Opposite
    // keys cancel to 0, and two directions together give 1 and 1, not a unit vector. In the last
    // row the key replaces the stick; adding the two would give about 0.
    const std::vector<Case> cases = {
        {{Key(SDL_KEYDOWN, SDL_SCANCODE_LEFT)}, -1, 0},
        {{Key(SDL_KEYDOWN, SDL_SCANCODE_D), Key(SDL_KEYDOWN, SDL_SCANCODE_W)}, 1, 1},
        {{Key(SDL_KEYDOWN, SDL_SCANCODE_DOWN), Key(SDL_KEYDOWN, SDL_SCANCODE_S), Key(SDL_KEYUP, SDL_SCANCODE_DOWN)}, 0, -1},
        {{Key(SDL_KEYDOWN, SDL_SCANCODE_LEFT), Key(SDL_KEYDOWN, SDL_SCANCODE_RIGHT)}, 0, 0},
        {{Stick(SDL_CONTROLLER_AXIS_LEFTX, 6000)}, 0, 0},  // inside the dead zone
        {{Stick(SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(0.6f * 32767)),
          Stick(SDL_CONTROLLER_AXIS_LEFTY, static_cast<Sint16>(-0.6f * 32767))}, tilt, tilt},  // pad y grows down
        {{Stick(SDL_CONTROLLER_AXIS_LEFTX, -32768), Key(SDL_KEYDOWN, SDL_SCANCODE_RIGHT)}, 1, 0},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        PlatformAxes axes;
        // An event the axes handle is reported as taken even when it moves nothing, such as the
        // stick value inside the dead zone.
        for (const SDL_Event& e : cases[i].events) EXPECT_TRUE(axes.HandleEvent(e));
        EXPECT_NEAR(axes.Horizontal(), cases[i].horizontal, 1e-3f) << "case " << i;
        EXPECT_NEAR(axes.Vertical(), cases[i].vertical, 1e-3f) << "case " << i;
        axes.Clear();
        EXPECT_EQ(axes.Horizontal(), 0);
        EXPECT_EQ(axes.Vertical(), 0);
    }
    PlatformAxes axes;
    EXPECT_FALSE(axes.HandleEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_Q)));
}

// An arrow area in a scene of its own, with the snake mid-screen and a tracker facing `forward`.
struct ArrowTest : AxesTest {
    // Activation waits for the constructor body, when picture, snake and forward exist, because
    // the arrow reads the last two through its callbacks.
    ArrowTest() { arrow.SetActive(true); }
    void Frame() { scene.Frame(1.0 / 60); }
    // Reading through the registry, not from the arrow's own fields, also tests that the axes are
    // registered.
    [[nodiscard]] float2 Axes() const { return {registry.GetAxis("Horizontal"), registry.GetAxis("Vertical")}; }

    engine::Scene scene;
    ArrowPicture picture;
    // The callbacks read these two members at each call, so a test can turn or move the snake by
    // assigning to them.
    float2 forward{0, 1};
    float2 snake{640, 360};
    ArrowController& arrow =
        scene.Add<ArrowController>(false, "arrow", picture, [this] { return snake; }, [this] { return forward; });
};

TEST_F(ArrowTest, ActivationRegistersTheAxesAndShowsATransparentArrow) {
    EXPECT_TRUE(registry.IsRegistered(&arrow.HorizintalAxis));
    EXPECT_TRUE(registry.IsRegistered(&arrow.VerticalAxis));
    EXPECT_EQ(arrow.HorizintalAxis.name, "Horizontal");
    EXPECT_TRUE(picture.active);
    EXPECT_EQ(picture.alpha, 0);
    EXPECT_FALSE(picture.Visible());
    EXPECT_EQ(arrow._screenCenter, snake);

    arrow.SetActive(false);
    EXPECT_FALSE(registry.IsRegistered(&arrow.HorizintalAxis));
    EXPECT_FALSE(picture.active);
}

TEST_F(ArrowTest, ATouchWithoutDragLeavesTheDirectionAlone) {
    // A unit direction unlike the forward set below, so that a touch writing the forward into the
    // axes would be noticed.
    arrow.HorizintalAxis.Update(0.6f);
    arrow.VerticalAxis.Update(-0.8f);
    forward = {1, 0};
    arrow.OnPointerDown({300, 200});
    EXPECT_TRUE(arrow.isArrowMoving);
    EXPECT_EQ(arrow._distance, arrow._startPositionDistance);
    EXPECT_EQ(arrow._normalizedDifference, forward);
    // The origin is the touch minus forward times 40: (300, 200) - (40, 0) = (260, 200). A drag is
    // measured from there, so a small one bends the current heading instead of replacing it.
    EXPECT_EQ(arrow._startPoisition, (float2{260, 200})) << "the origin lies 40 px behind the touch";
    EXPECT_EQ(Axes(), (float2{0.6f, -0.8f}));
    arrow.OnPointerUp();
    EXPECT_EQ(Axes(), (float2{0.6f, -0.8f}));
}

TEST_F(ArrowTest, DragsBendTheDirectionAndReleaseKeepsIt) {
    struct Case {
        float2 forward, drag;  // drag: pointer offset from the touch point
        float expectedDegrees, expectedDistance;
    };
    const float bend = std::atan(1.0f / 40) * kDegrees;
    // The direction runs from the origin to the pointer, and the arrow's length is 6 plus a third
    // of that distance, at most 20. In the first row the offset is (1, 40), 40.01 long, which
    // gives 88.57 degrees and 6 + 13.34 = 19.34. In the last row it is (-40, -40).
    const std::vector<Case> cases = {
        {{0, 1}, {1, 0}, 90 - bend, 6 + std::sqrt(1601.0f) / 3},  // 1 px sideways: about 1.4 degrees
        {{0, 1}, {0, 60}, 90, 20},                                // (0, 100): clamped to the longest arrow
        {{1, 0}, {-40, 0}, 0, 6},                                 // back onto the origin: no direction
        {{-1, 0}, {0, -40}, -135, 20},                            // 6 + 56.6 / 3, clamped
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        forward = c.forward;
        const float2 touch{500, 300};
        // The same arrow serves every row, so each touch has to take its origin afresh from the
        // forward just set.
        arrow.OnPointerDown(touch);
        arrow.OnDrag(touch + c.drag);
        const float2 axes = Axes();
        // The pointer is exactly on the origin here, so there is no unit vector or angle to check.
        // The finger is still lifted before moving on, to leave the arrow released for the next
        // row.
        if (c.drag == -c.forward * 40) {
            EXPECT_EQ(arrow._normalizedDifference, (float2{})) << "case " << i;
            EXPECT_FLOAT_EQ(arrow._distance, arrow._minDistance) << "case " << i;
            arrow.OnPointerUp();
            continue;
        }
        EXPECT_NEAR(engine::Length(axes), 1, 1e-5f) << "case " << i << ": the axes are a unit vector";
        EXPECT_NEAR(std::atan2(axes.y, axes.x) * kDegrees, c.expectedDegrees, 1e-3f) << "case " << i;
        EXPECT_NEAR(arrow._distance, c.expectedDistance, 1e-4f) << "case " << i;

        Frame();
        EXPECT_NEAR(picture.rotationDegrees, c.expectedDegrees, 1e-3f) << "case " << i;
        // The picture stands off from the snake along the direction: in the second row (640, 360)
        // + (0, 1) * 20 = (640, 380).
        const float2 expectedAt = snake + arrow._normalizedDifference * arrow._distance;
        EXPECT_NEAR(picture.position.x, expectedAt.x, 1e-3f) << "case " << i;
        EXPECT_NEAR(picture.position.y, expectedAt.y, 1e-3f) << "case " << i;

        arrow.OnPointerUp();
        EXPECT_FALSE(picture.active) << "case " << i;
        EXPECT_EQ(Axes(), axes) << "case " << i << ": releasing keeps the last direction";
    }
}

TEST_F(ArrowTest, TheArrowFadesInOverAQuarterSecondAndStaysOpaque) {
    Frame();
    arrow.OnPointerDown({100, 100});
    float last = picture.alpha;
    int frames = 0;
    // The cap of 60 frames ends the test if the fade never reaches 1.
    while (picture.alpha < 1 && frames < 60) {
        Frame();
        ++frames;
        EXPECT_GE(picture.alpha, last);
        last = picture.alpha;
    }
    EXPECT_EQ(picture.alpha, 1);
    // A quarter second is 15 frames, and the tolerance accepts 13 to 17.
    EXPECT_NEAR(frames / 60.0f, 0.25f, 2.5f / 60) << "about a quarter of a second";
    arrow.OnPointerUp();
    arrow.OnPointerDown({100, 100});
    EXPECT_EQ(picture.alpha, 1) << "a later touch starts opaque";
}

TEST_F(AxesTest, TheFixedJoystickReadsItsOffsetAndCentresOnRelease) {
    engine::Scene scene;
    FixedJoystick& stick = scene.Add<FixedJoystick>(false, "stick");
    stick.basePosition = {200, 200};
    stick.movementRange = 50;
    stick.touchRadius = 80;
    stick.SetActive(true);
    EXPECT_TRUE(registry.IsRegistered(&stick.horizontal));

    // This point is 100 from the base, outside the touch radius of 80.
    EXPECT_FALSE(stick.OnPointerDown({300, 200})) << "a touch away from the stick is not taken";
    ASSERT_TRUE(stick.OnPointerDown({225, 200}));
    // The value is the offset over the movement range: 25 / 50 = 0.5. The drag below goes 100
    // down, is held at 50 and reads -1, with the stick drawn at (200, 150).
    EXPECT_EQ(stick.Value(), (float2{0.5f, 0}));
    stick.OnDrag({200, 100});
    EXPECT_EQ(stick.Value(), (float2{0, -1})) << "the offset is clamped to the range";
    EXPECT_EQ(stick.stickPosition, (float2{200, 150}));
    EXPECT_FLOAT_EQ(registry.GetAxis("Vertical"), -1);
    stick.OnPointerUp();
    // Unlike the arrow, which keeps its last direction, the stick reads zero once released.
    EXPECT_EQ(stick.Value(), (float2{}));
    EXPECT_EQ(stick.stickPosition, stick.basePosition);
    EXPECT_TRUE(stick.Visible()) << "the fixed style stays visible when released";

    stick.hideOnRelease = true;
    EXPECT_FALSE(stick.Visible());
    stick.SetActive(false);
    EXPECT_FALSE(registry.IsRegistered(&stick.vertical));
    // The point is the base itself, so distance cannot be why it is refused.
    EXPECT_FALSE(stick.OnPointerDown({200, 200})) << "an inactive stick takes nothing";
}

TEST(SteeringHintTest, UpItsShortestTimeOnceSteeredItsLongestOtherwiseAndRememberedWhenShownThrough) {
    using H = SteeringHint;
    struct Case {
        const char* name;
        float steerAt;     // seconds into the match; negative: never
        float endAt;       // the match ends; negative: runs on
        float fadeStarts;  // negative: never fades out on its own
        bool remembered;
    };
    // The note counts as remembered once it has faded by itself or the player has steered. The
    // last row steers at 1 and ends at 2, before any fade, and is still remembered; the row that
    // ends at 3 without steering is not.
    const std::vector<Case> cases = {
        {"untouched", -1, -1, H::kMaxSeconds, true},
        {"steered at once", 0.1f, -1, H::kMinSeconds, true},
        {"steered late", 6, -1, 6, true},
        {"ended before a steer", -1, 3, -1, false},
        {"ended after a steer", 1, 2, -1, true},
    };
    const float step = 0.05f;
    for (const Case& c : cases) {
        engine::PlayerPrefs prefs;
        H hint;
        hint.Start(prefs);
        ASSERT_TRUE(hint.Visible()) << c.name;
        float fadeSeen = -1;
        // The two extra seconds leave an untouched note time to finish fading after its longest
        // time.
        for (float t = 0; t < H::kMaxSeconds + 2; t += step) {
            // The window is one step wide, so steering is reported as a single moment and not on
            // every later step.
            if (c.steerAt >= 0 && t >= c.steerAt && t < c.steerAt + step) hint.Steered();
            if (c.endAt >= 0 && t >= c.endAt) {
                hint.Stop(prefs);
                break;
            }
            hint.Step(step, prefs);
            // Keeps the first time the note is less than opaque. t is the time before the step
            // just taken, so it can lag a little, which the tolerance of two steps, 0.1 seconds,
            // covers.
            if (fadeSeen < 0 && hint.Alpha() < 1) fadeSeen = t;
        }
        EXPECT_FALSE(hint.Visible()) << c.name;
        if (c.fadeStarts >= 0) {
            EXPECT_NEAR(fadeSeen, c.fadeStarts, 2 * step) << c.name;
        } else {
            EXPECT_LT(fadeSeen, 0) << c.name << ": the match ended with the note fully up";
        }
        EXPECT_EQ(prefs.HasKey(kSteeringHintShown.key), c.remembered) << c.name;
        EXPECT_EQ(prefs.SaveAsked(), c.remembered) << c.name << ": remembered is saved";
        // The same store is used again, so this start finds what the first match left there.
        hint.Start(prefs);
        EXPECT_EQ(hint.Visible(), !c.remembered) << c.name << ": the next match";
    }
}

} // namespace
