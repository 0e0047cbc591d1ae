/*
 * Turns presses, mouse moves and the platform axes into one steering direction per frame for the
 * player's snake. Hooks wrapped around the joystick canvas drive the setup: showing it applies the
 * saved style and hand and resets who steers, hiding it releases and deactivates the controls. In
 * between, PointerDown, Drag and PointTo record the last mover in steerer_, and Update reads that
 * source and writes it to the spawner's playerInput. OnCreate has to run first, because the
 * layout, settings and press handling dereference the four controls it adds.
 */
#include "controls/JoyStickManager.h"

#include <algorithm>
#include <cassert>

#include "engine/Components.h"
#include "engine/World.h"
#include "core/GameContext.h"
#include "core/PrefKeys.h"
#include "snake/SnakeSpawner.h"

namespace {

// The arrow's distance from the snake, in pixels at 720 pixels of height; it scales with the window.
constexpr float kArrowMinDistance = 34;
constexpr float kArrowMaxDistance = 58;

} // namespace

JoyStickManager::JoyStickManager(GameContext& game) : Behaviour("JoyStickManager"), game_(game) {}

void JoyStickManager::OnCreate() {
    engine::Scene& scene = game_.scene;
    // Passed as callbacks rather than values, since the snake's place and heading change while the
    // arrows live.
    auto center = [this] { return TrackerOnScreen(); };
    auto forward = [this] { return TrackerForward(); };
    leftArrowController = &scene.Add<ArrowController>(false, "leftArrowController", arrowImage, center, forward);
    rightArrowController = &scene.Add<ArrowController>(false, "rightArrowController", arrowImage, center, forward);
    leftJoyStick = &scene.Add<FixedJoystick>(false, "leftJoyStick");
    rightJoyStick = &scene.Add<FixedJoystick>(false, "rightJoyStick");
    // Comes after the last Add because it touches all four controls. Until a size is reported,
    // this lays them out for the default 1280 × 720.
    SetScreenSize(screenSize_.x, screenSize_.y);

    {
        ui::Panel& layer = game_.screens.InGameJoystickCanvas;
        // The hooks found here are kept and run first, so the wrapping adds to what the canvas
        // already did.
        previousOnShow_ = layer.onShow;
        previousOnHide_ = layer.onHide;
        layer.onShow = [this] {
            if (previousOnShow_) previousOnShow_();
            OnLayerShown();
        };
        layer.onHide = [this] {
            if (previousOnHide_) previousOnHide_();
            OnLayerHidden();
        };
        // A canvas that is already up has had its onShow, so the setup is run by hand.
        if (layer.active) OnLayerShown();
    }
}

// The wrapped hooks capture this and must not outlive the manager. Restoring the saved ones also
// drops any hook set on the canvas after OnCreate.
void JoyStickManager::OnDestroy() {
    game_.screens.InGameJoystickCanvas.onShow = previousOnShow_;
    game_.screens.InGameJoystickCanvas.onHide = previousOnHide_;
}

bool JoyStickManager::LayerActive() const {
    return game_.screens.InGameJoystickCanvas.active;
}

void JoyStickManager::OnLayerShown() {
    CheckJoyStickSettings();
    // Nothing carries over from the match before: otherwise its last key direction or pointer
    // heading would steer from the first frame.
    steerer_ = Steerer::Touch;
    keyDirection_ = {};
    pointerSeen_ = false;
    pointerHeading_ = {};
    steeringHint.Start(game_.prefs);
}

void JoyStickManager::OnLayerHidden() {
    // Has to come before the controls are deactivated: PointerUp finds the held arrow through
    // ActiveArrow, which sees active ones only.
    PointerUp();
    steeringHint.Stop(game_.prefs);
    steerer_ = Steerer::Touch;
    keyDirection_ = {};
    for (engine::Behaviour* control : {static_cast<engine::Behaviour*>(leftArrowController),
                                       static_cast<engine::Behaviour*>(rightArrowController),
                                       static_cast<engine::Behaviour*>(leftJoyStick),
                                       static_cast<engine::Behaviour*>(rightJoyStick)})
        control->SetActive(false);
    arrowImage.active = false;
    sprintButton.pressed = false;
}

void JoyStickManager::CheckJoyStickSettings() {
    ApplySettings();
    // The sprint control follows the hand.
    SetScreenSize(screenSize_.x, screenSize_.y);
}

void JoyStickManager::ApplySettings() {
    engine::PlayerPrefs& prefs = game_.prefs;
    // Lets go while the old control is still active. After a change of hand ActiveArrow would
    // return the other arrow, and the held one would miss its OnPointerUp.
    PointerUp();
    pointerSteering_ = prefs.Get(kPointerSteering) != 0;
    if (prefs.Get(kJoystickControlMode) != 0) {
        leftArrowController->SetActive(false);
        rightArrowController->SetActive(false);
        arrowImage.active = false;
        const bool left = prefs.Get(kJoystickControlHand) == 1;
        leftJoyStick->SetActive(left);
        rightJoyStick->SetActive(!left);
        selectedJoyStick = left ? leftJoyStick : rightJoyStick;
        selectedJoyStick->fixedBase = true;
        selectedJoyStick->jumpToFinger = false;
        selectedJoyStick->hideOnRelease = false;
        selectedJoyStick->childrenVisible = true;
        // Leaves before the first-time step below, so kInitialJ is not touched while the joystick
        // is the chosen style.
        return;
    }
    leftJoyStick->SetActive(false);
    rightJoyStick->SetActive(false);
    arrowImage.active = true;
    // The first time the arrows are applied the hand is set to left (1), whatever was stored. It
    // is written before the read below, so the left arrow comes up at once; later calls find
    // kInitialJ at 1 and keep the stored hand.
    if (prefs.Get(kInitialJ) == 0) {
        prefs.Set(kInitialJ, 1);
        prefs.Set(kJoystickControlHand, 1);
    }
    const bool left = prefs.Get(kJoystickControlHand) == 1;
    leftArrowController->SetActive(left);
    rightArrowController->SetActive(!left);
}

void JoyStickManager::SetScreenSize(float width, float height) {
    // At least one pixel each way, so a zero size cannot bring the scale or the pointer dead zone
    // down to 0.
    screenSize_ = {std::max(width, 1.0f), std::max(height, 1.0f)};
    const float w = screenSize_.x, h = screenSize_.y;
    leftArrowController->area = {0, 0, w * 0.5f, h};
    // Starts exactly where the left half ends. Contains leaves out the right edge, so on a 1280
    // wide screen x = 640 belongs to this half alone.
    rightArrowController->area = {w * 0.5f, 0, w - w * 0.5f, h};
    // The controls are sized from the shorter side, so a portrait screen gets thumb-sized ones.
    const float side = std::min(w, h);
    // 1280 × 720 gives 1, hence arrow distances of 34 and 58 pixels; 1080 × 1920 gives 1.5, hence
    // 51 and 87.
    const float scale = side / 720.0f;
    for (ArrowController* arrow : {leftArrowController, rightArrowController}) {
        arrow->_minDistance = kArrowMinDistance * scale;
        arrow->_maxDistance = kArrowMaxDistance * scale;
    }
    // With a shorter side of 720 the stick travels 61.2 pixels and takes presses within about 110
    // of its base. On 1280 × 720 the bases sit at x = 144 and x = 1136, both at y = 158.4.
    const float range = kJoystickRange * side;
    leftJoyStick->basePosition = {kJoystickFromEdge * side, kJoystickFromBottom * side};
    rightJoyStick->basePosition = {w - kJoystickFromEdge * side, kJoystickFromBottom * side};
    for (FixedJoystick* stick : {leftJoyStick, rightJoyStick}) {
        stick->movementRange = range;
        stick->touchRadius = range * 1.8f;
        // A held stick stays under the finger through a resize; a free one moves along with its
        // base.
        if (!stick->held) stick->stickPosition = stick->basePosition;
    }
    // The sprint control sits on the side the steering hand leaves free.
    const bool steeringLeft = game_.prefs.Get(kJoystickControlHand) == 1;
    // On 1280 × 720 with left-hand steering: radius 54, centre at (1179.2, 115.2).
    sprintButton.radius = kSprintRadius * side;
    sprintButton.center = {steeringLeft ? w - kSprintFromEdge * side : kSprintFromEdge * side, kSprintFromBottom * side};
}

ArrowController* JoyStickManager::ActiveArrow() const {
    if (leftArrowController->IsActive()) return leftArrowController;
    if (rightArrowController->IsActive()) return rightArrowController;
    return nullptr;
}

bool JoyStickManager::PointerDown(engine::float2 position) {
    // One pointer steers at a time: a second press is refused until PointerUp clears the grab.
    if (grab_ != Grab::None || !LayerActive()) return false;
    if (ArrowController* arrow = ActiveArrow(); arrow != nullptr && arrow->area.Contains(position)) {
        // Unlike the joystick below, a press here leaves steerer_ alone; only a Drag hands
        // steering to touch, so a mere tap does not end a direction held from the keys.
        arrow->OnPointerDown(position);
        grab_ = Grab::Arrow;
        return true;
    }
    for (FixedJoystick* stick : {leftJoyStick, rightJoyStick}) {
        if (stick->IsActive() && stick->OnPointerDown(position)) {
            grab_ = Grab::Joystick;
            steerer_ = Steerer::Touch;  // the stick moves under the finger at once
            steeringHint.Steered();
            return true;
        }
    }
    return false;
}

void JoyStickManager::Drag(engine::float2 position) {
    // A move without a grab must not take the steering away from the keys or the pointer.
    if (grab_ != Grab::None) {
        steerer_ = Steerer::Touch;
        steeringHint.Steered();
    }
    switch (grab_) {
        case Grab::Arrow:
            if (ArrowController* arrow = ActiveArrow()) arrow->OnDrag(position);
            break;
        case Grab::Joystick:
            for (FixedJoystick* stick : {leftJoyStick, rightJoyStick})
                if (stick->held) stick->OnDrag(position);
            break;
        case Grab::None:
            break;
    }
}

// Can be called with nothing grabbed, as ApplySettings and OnLayerHidden do. It leaves steerer_ as
// it is, so letting go does not hand steering to another source.
void JoyStickManager::PointerUp() {
    switch (grab_) {
        case Grab::Arrow:
            if (ArrowController* arrow = ActiveArrow()) arrow->OnPointerUp();
            break;
        case Grab::Joystick:
            for (FixedJoystick* stick : {leftJoyStick, rightJoyStick})
                if (stick->held) stick->OnPointerUp();
            break;
        case Grab::None:
            break;
    }
    grab_ = Grab::None;
}

engine::float2 JoyStickManager::TrackerOnScreen() const {
    const SnakeSpawner* spawner = SnakeSpawner::Instance;
    if (!worldToScreen || spawner == nullptr) return screenSize_ * 0.5f;
    return worldToScreen(spawner->playerTracker.position);
}

engine::float2 JoyStickManager::TrackerForward() const {
    const SnakeSpawner* spawner = SnakeSpawner::Instance;
    if (spawner != nullptr && spawner->playerSnake && !spawner->playerSnake->isDestroyed) {
        const engine::Entity head = spawner->playerSnake->snakeHead;
        const engine::World& world = game_.world;
        // IsAlive is asked before the component lookup, so a head entity that is already gone
        // gives the default direction.
        if (const auto* rotation = world.IsAlive(head) ? world.TryGet<engine::Rotation>(head) : nullptr)
            return engine::XZ(rotation->value.Forward());
    }
    return {0, 1};
}

void JoyStickManager::PointTo(engine::float2 position) {
    if (!pointerSteering_ || !LayerActive()) return;
    // A resting mouse reported again must not win steering back from the keys. pointerSeen_ lets
    // the first report of a match through even if it equals the old pointerAt_.
    if (pointerSeen_ && position == pointerAt_) return;
    pointerSeen_ = true;
    pointerAt_ = position;
    steerer_ = Steerer::Pointer;
    steeringHint.Steered();
}

void JoyStickManager::Update() {
    const AxisRegistry& axes = AxisRegistry::Instance();
    const engine::float2 keys{axes.PlatformAxis(kHorizontalAxis), axes.PlatformAxis(kVerticalAxis)};
    // Both components are taken together: holding only right stores (1, 0), and that stays in
    // keyDirection_ after release. At zero nothing changes, so the last source keeps steering.
    if (keys != engine::float2{}) {
        steerer_ = Steerer::Keys;
        keyDirection_ = keys;
        if (LayerActive()) steeringHint.Steered();
    }
    engine::float2 steer;
    switch (steerer_) {
        case Steerer::Keys: steer = keyDirection_; break;
        case Steerer::Pointer: {
            // The snake moves on screen as the camera follows it: the heading is taken afresh each
            // frame, except right on top of the snake, where it would spin.
            const engine::float2 toPointer = pointerAt_ - TrackerOnScreen();
            // At 720 pixels of height the dead zone is 14.4. A pointer 100 pixels to the right
            // gives (1, 0); one 10 pixels away keeps the previous heading. The test also keeps a
            // zero vector out of Normalize.
            if (engine::Length(toPointer) > kPointerDeadZone * screenSize_.y) pointerHeading_ = engine::Normalize(toPointer);
            steer = pointerHeading_;
            break;
        }
        case Steerer::Touch:
            steer = {axes.OnScreenAxis(kHorizontalAxis), axes.OnScreenAxis(kVerticalAxis)};
            break;
    }
    // Runs ahead of the spawner check, so the hint advances even while there is no spawner.
    if (LayerActive()) steeringHint.Step(game_.scene.time.deltaTime, game_.prefs);
    SnakeSpawner* spawner = SnakeSpawner::Instance;
    if (spawner == nullptr) return;
    // Written every frame while a spawner exists, zero included, so an old direction does not
    // linger in playerInput.
    spawner->playerInput.horizontal = steer.x;
    spawner->playerInput.vertical = steer.y;
}
MatchServices& JoyStickManager::Services() const { return game_.services; }
