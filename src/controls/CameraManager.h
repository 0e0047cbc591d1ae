#pragma once
// The arena's camera and the behaviour on it that keeps the player's snake in the middle of the
// view. The camera looks straight down on the x-z plane (+z up the screen) through an orthographic
// view whose size is the world distance from the middle of the view to its top.
//
// Once per frame, after all other per-frame work (LateUpdate), while the player's snake lives or its
// match is still on screen: Follow() puts the camera over the spawner's player tracker and Zoom()
// sets the view size to playerSnake.referenceScale + startOrtographic. The reference scale follows
// the snake's body scale, so that the view widens as the body grows, but more slowly than the body:
// the view is startSize * sqrt(bodyScale), so a snake whose balls are four times as wide sees twice
// as far and its balls are drawn twice as wide; a long snake looks long and still sees around
// itself. The size eases towards that value as the snake grows; it is set at once when a snake is
// first followed and when the manager is switched back on.
//
// Behind the main menu, with no living player snake, the camera roams instead: it glides after one
// of the arena's snakes and, now and then or when that one dies, after the next one near it, with a
// somewhat wider view. The choice uses no random draws, so a camera never changes a match.
//
// The duel controller switches the follow off (CameraState::followEnabled, or the manager's active
// flag) and shows the whole duel field; both drive the Game's one camera. With the
// follow on again the next frame brings the camera back over the tracker.
//
// One per Game (BuildCamera adds it); `instance` points at it while it lives.
#include <memory>

#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "core/CameraState.h"

class ECSSnake;
class GameContext;

class CameraManager final : public engine::Behaviour {
public:
    // Time constant of the view size easing as the snake grows, in seconds.
    static constexpr float kZoomSeconds = 0.6f;
    // Roaming: the time constant of the glide, its top speed (world units a second) and how long
    // the camera stays with one snake.
    static constexpr float kRoamSeconds = 0.9f;
    static constexpr float kRoamTopSpeed = 90;
    static constexpr float kRoamStay = 14;
    // Behind the menu the view is this much wider than a match's start view.
    static constexpr float kRoamWiden = 1.4f;
    // Behind the menu the snake followed sits this far right of the middle, in view sizes, so
    // that it stays out from under the menu's buttons, which stand down the middle.
    static constexpr float kRoamAside = 0.62f;

    // `game` outlives the manager. The camera starts over the arena's centre at the scene's
    // camera height with the scene's start size; its height never changes while following.
    explicit CameraManager(GameContext& game);

    // Gives the spawner the hook that hands over the player's snake.
    void OnCreate() override;
    void OnEnable() override;
    // cam = the camera; startOrtographic = its view size - 1.
    void OnStart() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // Camera over the tracker, at its own height.
    void Follow();
    // View size from the player snake's reference scale (which is set from its body scale first).
    void Zoom();

    // How fast the view widens with the body: the view size goes as bodyScale^kViewGrowth.
    static constexpr float kViewGrowth = 0.5f;

    // The view size for a body scale, with the view's start size: startSize * bodyScale^kViewGrowth.
    [[nodiscard]] static float ViewSizeFor(float bodyScale, float startSize);
    // The reference scale for a body scale, with the view's start size: ViewSizeFor - startSize + 1.
    [[nodiscard]] static float ReferenceScaleFor(float bodyScale, float startSize);
    // True when the follow-and-zoom rule drives the camera this frame; false while it roams.
    [[nodiscard]] bool IsFollowing() const;
    // The slot of the snake the camera roams after behind the menu; -1 when none.
    [[nodiscard]] int RoamedSnake() const { return roamSnake_; }

    std::shared_ptr<ECSSnake> playerSnake;  // set by the spawner when it makes the player's snake
    CameraState* cam = nullptr;             // the camera driven: `camera`
    float startOrtographic = 0;
    CameraState& camera;  // the Game's one camera

    inline static CameraManager* instance = nullptr;

private:
    void Roam(float dt);

    GameContext& game_;
    bool snapNext_ = true;      // the next follow frame sets the size at once
    int roamSnake_ = -1;        // slot of the snake being roamed after
    float roamFor_ = 0;         // seconds with that snake
};

// Adds the camera manager to a new Game (after the snake world, whose spawner it hooks into); the
// one it has already, if any.
CameraManager& BuildCamera(GameContext& game);
