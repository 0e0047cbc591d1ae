// The in-match control layer on a fresh game: the saved style and hand, the feed of the axes into
// the player's steering, and SDL events through ControlsInput as a player's mouse, fingers, keys
// and gamepad would send them.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "controls/Controls.h"
#include "controls/ControlsInput.h"
#include "controls/JoyStickManager.h"
#include "controls/SteeringHint.h"
#include "engine/Components.h"
#include "game/Game.h"
#include "game/GameManager.h"
#include "core/PrefKeys.h"
#include "game/screens/HomeScreen.h"
#include "game/screens/MatchLayer.h"
#include "snake/SnakeSpawner.h"

using engine::float2;

namespace {

constexpr float kWidth = 1280, kHeight = 720;

SDL_Event Mouse(Uint32 type, float x, float y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = static_cast<Sint32>(x);
        e.motion.y = static_cast<Sint32>(y);
    } else {
        e.button.button = button;
        e.button.x = static_cast<Sint32>(x);
        e.button.y = static_cast<Sint32>(y);
    }
    return e;
}

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x / kWidth;
    e.tfinger.y = y / kHeight;
    return e;
}

SDL_Event Key(Uint32 type, SDL_Scancode code) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    return e;
}

SDL_Event Pad(Uint32 type, Uint8 button) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.button = button;
    return e;
}

SDL_Event Stick(Uint8 axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = axis;
    e.caxis.value = value;
    return e;
}

// The heading toward window point (x, y) from the middle of the window, where the snake is drawn
// while the layer has no camera.
float2 Toward(float x, float y) { return engine::Normalize(float2{x - kWidth / 2, kHeight / 2 - y}); }

struct ControlLayerTest : testing::Test {
    ControlLayerTest() {
        input.SetWindowSize(kWidth, kHeight);
        input.onSprint = [this](bool on) { sprintCalls.push_back(on); };
        game.Frame();
    }

    void Seconds(float s) {
        for (int i = 0, n = static_cast<int>(s * game.options.framesPerSecond); i < n; ++i) game.Frame();
    }
    void StartClassic() {
        gm.ShowFreeSkinPanel(1);
        ASSERT_TRUE(gm.isPlayerActive);
    }
    [[nodiscard]] float2 Heading() const {
        const engine::Entity head = spawner.playerSnake->snakeHead;
        return engine::XZ(game.world.Get<engine::Rotation>(head).value.Forward());
    }
    [[nodiscard]] float2 Input() const { return {spawner.playerInput.horizontal, spawner.playerInput.vertical}; }
    // Whether the snake has turned to within a few degrees of `want`.
    [[nodiscard]] bool Heads(float2 want) const { return engine::Dot(Heading(), engine::Normalize(want)) > 0.99f; }
    void Send(const SDL_Event& e) { input.HandleEvent(e); }

    Game game{GameOptions{}};
    JoyStickManager& layer = BuildControls(game);
    GameManager& gm = *GameManager::instance;
    SnakeSpawner& spawner = *SnakeSpawner::Instance;
    ControlsInput input{layer};
    std::vector<bool> sprintCalls;
};

TEST_F(ControlLayerTest, TheSavedStyleAndHandPickTheOneActiveControl) {
    enum Control { LeftArrow, RightArrow, LeftStick, RightStick };
    struct Case {
        std::optional<int> mode, hand, initialJ;  // stored before the layer shows; none = missing
        Control shown;
        int handAfter;
        bool initialJStored;
    };
    const std::vector<Case> cases = {
        {{}, {}, {}, LeftArrow, 1, true},   // first launch: arrows for the left hand, both keys written
        {0, 0, 1, RightArrow, 0, true},
        {0, 0, 0, LeftArrow, 1, true},      // not initialised yet: the hand is set to left
        {1, 1, {}, LeftStick, 1, false},
        {1, 0, {}, RightStick, 0, false},
        {2, 7, {}, RightStick, 7, false},   // any other mode is the joystick, any other hand the right
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        engine::PlayerPrefs& prefs = game.prefs;
        prefs.DeleteAll();
        if (c.mode) prefs.Set(kJoystickControlMode, *c.mode);
        if (c.hand) prefs.Set(kJoystickControlHand, *c.hand);
        if (c.initialJ) prefs.Set(kInitialJ, *c.initialJ);
        gm.screens.InGameJoystickCanvas.Show();

        const bool active[] = {layer.leftArrowController->IsActive(), layer.rightArrowController->IsActive(),
                               layer.leftJoyStick->IsActive(), layer.rightJoyStick->IsActive()};
        for (int k = 0; k < 4; ++k) EXPECT_EQ(active[k], k == c.shown) << "case " << i << ", control " << k;
        EXPECT_EQ(prefs.Get(kJoystickControlHand), c.handAfter) << "case " << i;
        EXPECT_EQ(prefs.HasKey(kInitialJ.key), c.initialJStored) << "case " << i;
        const bool stick = c.shown == LeftStick || c.shown == RightStick;
        EXPECT_EQ(layer.arrowImage.active, !stick) << "case " << i;
        if (stick) {
            EXPECT_EQ(layer.selectedJoyStick, c.shown == LeftStick ? layer.leftJoyStick : layer.rightJoyStick);
            EXPECT_TRUE(layer.selectedJoyStick->fixedBase && !layer.selectedJoyStick->jumpToFinger &&
                        !layer.selectedJoyStick->hideOnRelease && layer.selectedJoyStick->childrenVisible);
        }
        // The sprint control takes the side the steering hand leaves free.
        const bool steeringLeft = c.shown == LeftArrow || c.shown == LeftStick;
        EXPECT_EQ(layer.sprintButton.center.x > kWidth / 2, steeringLeft) << "case " << i;

        gm.screens.InGameJoystickCanvas.Hide();
        for (int k = 0; k < 4; ++k) EXPECT_FALSE(active[k] && k != c.shown);
        EXPECT_FALSE(layer.leftArrowController->IsActive() || layer.rightArrowController->IsActive() ||
                     layer.leftJoyStick->IsActive() || layer.rightJoyStick->IsActive())
            << "case " << i << ": a hidden layer lets every control go";
    }
}

TEST_F(ControlLayerTest, AMouseDragOnTheArrowSideSteersTheSnakeAndTheGameOverReleasesIt) {
    game.prefs.Set(kPointerSteering, 0);  // the mouse drives the touch control
    StartClassic();
    ASSERT_TRUE(layer.leftArrowController->IsActive());
    const float2 start = Heading();

    // Press on the left half and drag down and to the right: the snake heads that way.
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 300, 400));
    EXPECT_TRUE(layer.leftArrowController->isArrowMoving);
    EXPECT_TRUE(input.uiPointer.pending.empty()) << "the screens do not see a steering press";
    Send(Mouse(SDL_MOUSEMOTION, 300 + 200, 400 + 200));
    Send(Mouse(SDL_MOUSEBUTTONUP, 500, 600));
    Seconds(1.5f);
    const float2 want = engine::Normalize(float2{200, -200} + start * 40);  // the origin lies 40 px behind
    EXPECT_GT(engine::Dot(Heading(), want), 0.99f) << "heading " << Heading().x << ", " << Heading().y;
    EXPECT_NEAR(spawner.playerInput.horizontal, want.x, 1e-4f);
    EXPECT_NEAR(spawner.playerInput.vertical, want.y, 1e-4f);

    // The match ends: the layer goes, the arrow's axes with it, and the input reads zero.
    spawner.DestroySnake(*spawner.playerSnake);
    Seconds(1);
    ASSERT_FALSE(gm.screens.InGameJoystickCanvas.active);
    EXPECT_FALSE(AxisRegistry::Instance().IsRegistered(&layer.leftArrowController->HorizintalAxis));
    EXPECT_EQ(spawner.playerInput.horizontal, 0);
    EXPECT_EQ(spawner.playerInput.vertical, 0);
}

TEST_F(ControlLayerTest, KeysSteerThroughThePlatformAxes) {
    StartClassic();
    Send(Key(SDL_KEYDOWN, SDL_SCANCODE_RIGHT));
    Seconds(1.5f);
    EXPECT_GT(Heading().x, 0.99f);
    Send(Key(SDL_KEYUP, SDL_SCANCODE_RIGHT));
    Send(Key(SDL_KEYDOWN, SDL_SCANCODE_S));
    Seconds(1.5f);
    EXPECT_LT(Heading().y, -0.99f);
}

TEST_F(ControlLayerTest, APressOnAWidgetGoesToTheScreensAndAClickSurvivesOneFrame) {
    StartClassic();
    input.isOverWidget = [](float2 p) { return p.x < 100 && p.y < 100; };
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 50, 50));
    Send(Mouse(SDL_MOUSEBUTTONUP, 50, 50));
    EXPECT_FALSE(layer.leftArrowController->isArrowMoving);
    EXPECT_EQ(input.uiPointer.position, (float2{50, 50}));
    input.uiPointer.NextFrame();
    EXPECT_TRUE(input.uiPointer.down) << "the press is seen for a frame";
    input.uiPointer.NextFrame();
    EXPECT_FALSE(input.uiPointer.down);

    // A finger on the steering side steers while another finger holds the sprint control.
    const float2 sprint = ToWindow(layer.sprintButton.center, kHeight);
    Send(Finger(SDL_FINGERDOWN, 1, 300, 400));
    Send(Finger(SDL_FINGERDOWN, 2, sprint.x, sprint.y));
    EXPECT_TRUE(layer.leftArrowController->isArrowMoving);
    EXPECT_TRUE(layer.sprintButton.pressed);
    EXPECT_EQ(sprintCalls, (std::vector<bool>{true}));
    Send(Finger(SDL_FINGERUP, 2, sprint.x, sprint.y));
    Send(Finger(SDL_FINGERUP, 1, 300, 400));
    EXPECT_EQ(sprintCalls, (std::vector<bool>{true, false}));
    EXPECT_FALSE(layer.leftArrowController->isArrowMoving);
    EXPECT_FALSE(layer.sprintButton.pressed);

    // Mouse events SDL makes from touches are left to the finger events.
    SDL_Event fromTouch = Mouse(SDL_MOUSEBUTTONDOWN, 300, 400);
    fromTouch.button.which = SDL_TOUCH_MOUSEID;
    Send(fromTouch);
    EXPECT_FALSE(layer.leftArrowController->isArrowMoving);
}

TEST_F(ControlLayerTest, EverySprintInputSprintsOnlyInAMatchAndUntilTheLastOneIsLetGo) {
    Send(Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE));
    EXPECT_TRUE(sprintCalls.empty()) << "no sprint at home";
    Send(Key(SDL_KEYUP, SDL_SCANCODE_SPACE));

    StartClassic();
    struct Step {
        SDL_Event event;
        std::vector<bool> callsAfter;
    };
    const std::vector<Step> steps = {
        {Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE), {true}},
        {Key(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT), {true}},
        {Key(SDL_KEYUP, SDL_SCANCODE_SPACE), {true}},
        {Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT), {true}},
        {Key(SDL_KEYUP, SDL_SCANCODE_LSHIFT), {true}},
        {Mouse(SDL_MOUSEBUTTONUP, 10, 10, SDL_BUTTON_RIGHT), {true, false}},
        {Pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A), {true, false, true}},
        {Pad(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A), {true, false, true, false}},
        {Pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER), {true, false, true, false, true}},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        Send(steps[i].event);
        EXPECT_EQ(sprintCalls, steps[i].callsAfter) << "step " << i;
    }
    // Losing the window's focus lets go of everything held.
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Send(focus);
    EXPECT_EQ(sprintCalls.back(), false);
    EXPECT_FALSE(input.Sprinting());
}

TEST_F(ControlLayerTest, SprintingGoesThroughTheMatchControllerAndStopsWhenTheLayerGoes) {
    input.onSprint = nullptr;
    StartClassic();
    Send(Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE));
    EXPECT_TRUE(gm.dev_SpeedUp);
    EXPECT_TRUE(spawner.playerSnake->sprinting);
    gm.screens.InGameJoystickCanvas.Hide();
    input.Sync();
    EXPECT_FALSE(gm.dev_SpeedUp);
    EXPECT_FALSE(input.Sprinting());
}

TEST_F(ControlLayerTest, WithPointerSteeringTheSnakeHeadsForTheMouseWithoutAPressAndAPressSprints) {
    ASSERT_FALSE(game.prefs.HasKey(kPointerSteering.key)) << "pointer steering is what a fresh install has";
    Send(Mouse(SDL_MOUSEMOTION, 100, 100));  // at home: nothing to steer
    StartClassic();
    ASSERT_TRUE(layer.PointerSteering());
    const float2 start = Heading();
    Seconds(1);
    EXPECT_TRUE(Heads(start)) << "the snake keeps its heading until the pointer moves in the match";

    Send(Mouse(SDL_MOUSEMOTION, 1100, 150));
    Seconds(1.5f);
    EXPECT_TRUE(Heads(Toward(1100, 150))) << "heading " << Heading().x << ", " << Heading().y;
    EXPECT_NEAR(engine::Length(Input()), 1, 1e-4f);
    EXPECT_TRUE(sprintCalls.empty()) << "moving is not pressing";

    // Right on the snake the pointer keeps the last heading instead of spinning it.
    Send(Mouse(SDL_MOUSEMOTION, kWidth / 2 + 3, kHeight / 2 - 2));
    Seconds(0.5f);
    EXPECT_TRUE(Heads(Toward(1100, 150)));

    // The left button sprints wherever it lands off the widgets, and the pointer still steers.
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 200, 600));
    EXPECT_EQ(sprintCalls, (std::vector<bool>{true}));
    EXPECT_TRUE(input.SprintHeld(ControlsInput::SprintSource::MouseLeft));
    EXPECT_FALSE(layer.leftArrowController->isArrowMoving) << "the mouse does not take the arrow";
    EXPECT_TRUE(input.uiPointer.pending.empty()) << "the screens do not see a sprinting press";
    Seconds(1.5f);
    EXPECT_TRUE(Heads(Toward(200, 600)));
    Send(Mouse(SDL_MOUSEBUTTONUP, 200, 600));
    EXPECT_EQ(sprintCalls, (std::vector<bool>{true, false}));

    // Space sprints as well; a press on a widget is the widget's.
    Send(Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE));
    Send(Key(SDL_KEYUP, SDL_SCANCODE_SPACE));
    EXPECT_EQ(sprintCalls, (std::vector<bool>{true, false, true, false}));
    input.isOverWidget = [](float2 p) { return p.x < 100 && p.y < 100; };
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 50, 50));
    Send(Mouse(SDL_MOUSEBUTTONUP, 50, 50));
    EXPECT_EQ(sprintCalls.size(), 4u);
    EXPECT_EQ(input.uiPointer.pending.size(), 2u) << "the widget sees the press and the release";
}

TEST_F(ControlLayerTest, KeysAndTheStickTakeOverWhileHeldAndTheirLastDirectionHoldsUntilThePointerMoves) {
    StartClassic();
    Send(Mouse(SDL_MOUSEMOTION, 1200, 360));
    Seconds(1.5f);
    ASSERT_TRUE(Heads({1, 0}));

    struct Step {
        std::vector<SDL_Event> events;
        float2 input;  // what the player's steering reads a moment later
    };
    const Sint16 full = 32767;
    const std::vector<Step> steps = {
        {{Key(SDL_KEYDOWN, SDL_SCANCODE_UP)}, {0, 1}},  // straight up: nothing of the pointer mixes in
        {{Key(SDL_KEYUP, SDL_SCANCODE_UP)}, {0, 1}},    // let go: up holds
        // The pointer reported where it already was (a click, a window event) is no move.
        {{Mouse(SDL_MOUSEBUTTONDOWN, 1200, 360), Mouse(SDL_MOUSEBUTTONUP, 1200, 360)}, {0, 1}},
        {{Mouse(SDL_MOUSEMOTION, 640, 700)}, Toward(640, 700)},  // the pointer moves: it steers again
        {{Key(SDL_KEYDOWN, SDL_SCANCODE_A), Key(SDL_KEYDOWN, SDL_SCANCODE_W)}, {-1, 1}},
        {{Key(SDL_KEYUP, SDL_SCANCODE_A), Key(SDL_KEYUP, SDL_SCANCODE_W)}, {-1, 1}},
        {{Stick(SDL_CONTROLLER_AXIS_LEFTX, full)}, {1, 0}},
        {{Stick(SDL_CONTROLLER_AXIS_LEFTX, 0)}, {1, 0}},  // the stick springs back: right holds
        {{Mouse(SDL_MOUSEMOTION, 640, 20)}, Toward(640, 20)},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        for (const SDL_Event& e : steps[i].events) Send(e);
        Seconds(0.2f);
        EXPECT_NEAR(Input().x, steps[i].input.x, 1e-4f) << "step " << i;
        EXPECT_NEAR(Input().y, steps[i].input.y, 1e-4f) << "step " << i;
    }

    // And the snake goes where the held direction says, after the key is let go.
    Send(Key(SDL_KEYDOWN, SDL_SCANCODE_DOWN));
    Seconds(0.2f);
    Send(Key(SDL_KEYUP, SDL_SCANCODE_DOWN));
    Seconds(1.5f);
    ASSERT_FALSE(spawner.playerSnake->isDestroyed);
    EXPECT_TRUE(Heads({0, -1})) << "heading " << Heading().x << ", " << Heading().y;
}

TEST_F(ControlLayerTest, SettingZeroGivesTheMouseTheTouchControlAndItsAxesNeverMixWithTheKeys) {
    game.prefs.Set(kPointerSteering, 0);
    StartClassic();
    ASSERT_FALSE(layer.PointerSteering());
    const float2 start = Heading();
    Send(Mouse(SDL_MOUSEMOTION, 1200, 100));
    Seconds(1);
    EXPECT_TRUE(Heads(start)) << "a pointer that only moves does not steer";
    EXPECT_EQ(Input(), (float2{}));

    // A left press on the arrow's half takes the arrow, and does not sprint.
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 300, 400));
    EXPECT_TRUE(layer.leftArrowController->isArrowMoving);
    Send(Mouse(SDL_MOUSEMOTION, 600, 400));  // drag to the right
    Send(Mouse(SDL_MOUSEBUTTONUP, 600, 400));
    EXPECT_TRUE(sprintCalls.empty());
    Seconds(0.1f);
    const float2 dragged = Input();
    ASSERT_GT(dragged.x, 0.9f);

    // Up reads straight up, not the arrow's right mixed in; let go, up holds until the next drag.
    Send(Key(SDL_KEYDOWN, SDL_SCANCODE_UP));
    Seconds(0.2f);
    EXPECT_EQ(Input(), (float2{0, 1}));
    Send(Key(SDL_KEYUP, SDL_SCANCODE_UP));
    Seconds(1.5f);
    EXPECT_EQ(Input(), (float2{0, 1}));
    EXPECT_TRUE(Heads({0, 1}));
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 300, 400));
    EXPECT_EQ(Input(), (float2{0, 1})) << "a touch without a drag changes nothing";
    Send(Mouse(SDL_MOUSEMOTION, 300, 600));
    Send(Mouse(SDL_MOUSEBUTTONUP, 300, 600));
    Seconds(0.1f);
    EXPECT_LT(Input().y, -0.9f) << "the drag steers again";

    // The setting is read when a match starts: turning it on mid-match changes nothing yet.
    game.prefs.Set(kPointerSteering, 1);
    Send(Mouse(SDL_MOUSEMOTION, 1200, 100));
    Seconds(0.1f);
    EXPECT_LT(Input().y, -0.9f);
    EXPECT_FALSE(layer.PointerSteering());
}

TEST_F(ControlLayerTest, WithPointerSteeringFingersKeepTheTouchControls) {
    StartClassic();
    ASSERT_TRUE(layer.PointerSteering());
    Send(Mouse(SDL_MOUSEMOTION, 1200, 360));
    Seconds(0.5f);

    // A finger drag on the arrow's half steers; the mouse events SDL makes from it point nowhere.
    Send(Finger(SDL_FINGERDOWN, 1, 300, 400));
    SDL_Event fromTouch = Mouse(SDL_MOUSEMOTION, 300, 100);
    fromTouch.motion.which = SDL_TOUCH_MOUSEID;
    Send(fromTouch);
    Send(Finger(SDL_FINGERMOTION, 1, 300, 650));
    EXPECT_TRUE(layer.leftArrowController->isArrowMoving);
    Send(Finger(SDL_FINGERUP, 1, 300, 650));
    Seconds(1.5f);
    EXPECT_LT(Heading().y, -0.95f) << "heading " << Heading().x << ", " << Heading().y;
    EXPECT_TRUE(sprintCalls.empty()) << "a steering finger does not sprint";

    // The on-screen sprint control still sprints under a finger.
    const float2 sprint = ToWindow(layer.sprintButton.center, kHeight);
    Send(Finger(SDL_FINGERDOWN, 2, sprint.x, sprint.y));
    Send(Finger(SDL_FINGERUP, 2, sprint.x, sprint.y));
    EXPECT_EQ(sprintCalls, (std::vector<bool>{true, false}));

    // The fixed joystick too.
    game.prefs.Set(kJoystickControlMode, 1);
    gm.screens.InGameJoystickCanvas.Hide();
    gm.screens.InGameJoystickCanvas.Show();
    const FixedJoystick& stick = *layer.leftJoyStick;
    const float2 base = ToWindow(stick.basePosition, kHeight);
    Send(Finger(SDL_FINGERDOWN, 3, base.x, base.y));
    Send(Finger(SDL_FINGERMOTION, 3, base.x + stick.movementRange, base.y));
    Seconds(1.5f);
    EXPECT_TRUE(Heads({1, 0}));
    Send(Finger(SDL_FINGERUP, 3, base.x + stick.movementRange, base.y));
    Seconds(0.1f);
    EXPECT_EQ(Input(), (float2{})) << "a released stick lets the snake keep its heading";
}

TEST_F(ControlLayerTest, HomeAndTheFirstMatchSayHowToSteerAndTheNoteIsRememberedOnceShownThrough) {
    // The line follows the saved style and hand.
    struct Case {
        int pointer, mode, hand;
        std::string_view key;
    };
    const HomeScreen& home = dynamic_cast<const HomeScreen&>(*game.screenStack.Find("home"));
    for (const Case& c : {Case{1, 1, 0, "steer.pointer"}, Case{0, 0, 1, "steer.dragLeft"},
                          Case{0, 0, 0, "steer.dragRight"}, Case{0, 1, 1, "steer.stick"}}) {
        game.prefs.Set(kPointerSteering, c.pointer);
        game.prefs.Set(kJoystickControlMode, c.mode);
        game.prefs.Set(kJoystickControlHand, c.hand);
        EXPECT_EQ(home.SteeringHelpKey(), c.key);
    }
    game.prefs.DeleteAll();
    EXPECT_EQ(home.SteeringHelpKey(), "steer.pointer");

    const MatchLayer& match = dynamic_cast<const MatchLayer&>(*game.screenStack.Find("match"));
    const SteeringHint& hint = layer.steeringHint;
    const auto leave = [this] {
        spawner.DestroySnake(*spawner.playerSnake);
        Seconds(1.5f);
        ASSERT_FALSE(gm.screens.InGameJoystickCanvas.active);
    };

    // A first match ended before the player steered shows the note again next time.
    StartClassic();
    EXPECT_TRUE(match.Shown().steeringHint);
    EXPECT_EQ(hint.TextKey(), "steer.pointer");
    Seconds(2);
    leave();
    EXPECT_FALSE(match.Shown().steeringHint);
    EXPECT_FALSE(game.prefs.HasKey(kSteeringHintShown.key));

    // Steering lets it go after its shortest time, and from then on matches go without it.
    StartClassic();
    ASSERT_TRUE(hint.Visible());
    Send(Key(SDL_KEYDOWN, SDL_SCANCODE_LEFT));
    Seconds(0.1f);
    Send(Key(SDL_KEYUP, SDL_SCANCODE_LEFT));
    Seconds(SteeringHint::kMinSeconds - 0.3f);
    EXPECT_EQ(hint.Alpha(), 1);
    Seconds(0.2f + SteeringHint::kFadeSeconds + 0.1f);
    EXPECT_FALSE(match.Shown().steeringHint);
    EXPECT_EQ(game.prefs.Get(kSteeringHintShown), 1);
    leave();
    StartClassic();
    EXPECT_FALSE(hint.Visible());
}

} // namespace
