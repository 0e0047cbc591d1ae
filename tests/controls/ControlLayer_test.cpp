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
#include "engine/Components.h"
#include "game/Game.h"
#include "game/GameManager.h"
#include "core/PrefKeys.h"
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

} // namespace
