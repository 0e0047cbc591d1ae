/*
 * Moves and sizes the camera once per frame in one of two modes. LateUpdate asks IsFollowing, then
 * runs Follow and Zoom for the player's snake, or Roam among the arena's snakes. Both modes need
 * the start size that OnStart takes, so LateUpdate does nothing until then. Roam and a
 * switched-off follow set snapNext_, and Zoom uses it up, which makes a return to the player's
 * snake a cut in view size rather than a slow ease.
 */
#include "controls/CameraManager.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "core/GameContext.h"
#include "snake/ECSSnake.h"
#include "snake/SnakeSpawner.h"

namespace {

// The fraction of a gap closed in `dt` seconds by easing with time constant `seconds`.
float Ease(float dt, float seconds) { return dt <= 0 ? 0.0f : 1.0f - std::exp(-dt / seconds); }

// A slot can still hold a snake that has died, so a non-null pointer is not enough. Roam checks
// this before it reads a snake's head position.
bool Lives(const SnakeSpawner& spawner, const std::shared_ptr<ECSSnake>& snake) {
    return snake && !snake->isDestroyed && spawner.world.IsAlive(snake->snakeHead);
}

} // namespace

CameraManager::CameraManager(GameContext& game) : Behaviour("CameraManager"), camera(game.camera), game_(game) {}

void CameraManager::OnCreate() {
    if (SnakeSpawner* spawner = SnakeSpawner::Instance) {
        // The hook captures this manager, which is why OnDestroy has to clear it.
        spawner->camerManager = [this](const std::shared_ptr<ECSSnake>& snake) {
            playerSnake = snake;
            snapNext_ = true;
        };
    }
}

void CameraManager::OnEnable() { snapNext_ = true; }

void CameraManager::OnStart() {
    cam = &camera;
    // With a start size of 20 this is 19. At body scale 1 the reference scale is 1 and Zoom aims
    // at 1 + 19 = 20; at scale 4 it is 40 - 20 + 1 = 21, and the aim is 40.
    startOrtographic = cam->orthographicSize - 1;
}

void CameraManager::OnDestroy() {
    if (SnakeSpawner* spawner = SnakeSpawner::Instance) spawner->camerManager = nullptr;
}

float CameraManager::ViewSizeFor(float bodyScale, float startSize) {
    // A negative scale is raised to 0, since a fractional power of a negative number is not a
    // number.
    return startSize * std::pow(std::max(bodyScale, 0.0f), kViewGrowth);
}

float CameraManager::ReferenceScaleFor(float bodyScale, float startSize) {
    return ViewSizeFor(bodyScale, startSize) - startSize + 1;
}

bool CameraManager::IsFollowing() const {
    if (!playerSnake) return false;
    if (!playerSnake->isDestroyed) return true;
    // After a death the match stays on screen (the game-over panel) until the menu comes back.
    return !game_.screens.mainMenuCanvas.active;
}

void CameraManager::LateUpdate() {
    if (cam == nullptr) return;
    if (!cam->followEnabled) {
        snapNext_ = true;
        return;
    }
    if (IsFollowing()) {
        Follow();
        Zoom();
    } else {
        Roam(game_.scene.time.unscaledDeltaTime);
    }
}

void CameraManager::Follow() {
    assert(cam != nullptr && "the camera manager follows once it has started");
    const SnakeSpawner* spawner = SnakeSpawner::Instance;
    if (spawner == nullptr) return;
    cam->position = {spawner->playerTracker.position.x, cam->position.y, spawner->playerTracker.position.z};
}

void CameraManager::Zoom() {
    assert(cam != nullptr && "the camera manager zooms once it has started");
    if (!playerSnake) return;
    playerSnake->referenceScale = ReferenceScaleFor(playerSnake->GetSnakeScale(), startOrtographic + 1);
    const float target = playerSnake->referenceScale + startOrtographic;
    // Unscaled time keeps the easing independent of the game's time scale. A frame of 1/60 s
    // closes about 2.7% of the gap.
    const float t = snapNext_ ? 1.0f : Ease(game_.scene.time.unscaledDeltaTime, kZoomSeconds);
    cam->orthographicSize = engine::Lerp(cam->orthographicSize, target, t);
    snapNext_ = false;
}

void CameraManager::Roam(float dt) {
    snapNext_ = true;
    const SnakeSpawner* spawner = SnakeSpawner::Instance;
    if (spawner == nullptr) return;
    const engine::float2 here = engine::XZ(cam->position);
    roamFor_ += dt;

    // The test for -1 comes first because the slot number is used as an index.
    const bool current = roamSnake_ >= 0 && Lives(*spawner, spawner->snakes[static_cast<std::size_t>(roamSnake_)]);
    if (!current || roamFor_ >= kRoamStay) {
        // The nearest other snake, so that the glide to it is short.
        int next = -1;
        float nearest = 0;
        for (int i = 0; i < SnakeSpawner::kSnakeSlots; ++i) {
            const auto& snake = spawner->snakes[static_cast<std::size_t>(i)];
            if (i == roamSnake_ || !Lives(*spawner, snake)) continue;
            const float d = engine::DistanceSq(here, engine::XZ(spawner->GetSnakeHeadPosition(*snake)));
            if (next < 0 || d < nearest) {
                next = i;
                nearest = d;
            }
        }
        // A snake alone in the arena keeps the camera.
        if (next >= 0 || !current) roamSnake_ = next;
        // The clock restarts even if no other snake was found, so a lone snake is kept for another
        // full stay before the next search.
        roamFor_ = 0;
    }

    if (roamSnake_ >= 0) {
        const engine::float2 head = engine::XZ(spawner->GetSnakeHeadPosition(*spawner->snakes[static_cast<std::size_t>(roamSnake_)]));
        const engine::float2 goal{head.x - kRoamAside * cam->orthographicSize, head.y};
        engine::float2 step = (goal - here) * Ease(dt, kRoamSeconds);
        // At 1/60 s the limit is 1.5 units. With dt at 0 both step and limit are 0, and the strict
        // comparison avoids normalizing a zero vector.
        const float limit = kRoamTopSpeed * dt;
        if (engine::LengthSq(step) > limit * limit) step = engine::Normalize(step) * limit;
        cam->position.x += step.x;
        cam->position.z += step.y;
    }
    cam->orthographicSize = engine::Lerp(cam->orthographicSize, (startOrtographic + 1) * kRoamWiden, Ease(dt, kZoomSeconds));
}

CameraManager& BuildCamera(GameContext& game) {
    assert(SnakeSpawner::Instance != nullptr && "the camera hooks into the snake spawner: build the snake world first");
    if (CameraManager* existing = game.scene.Find<CameraManager>()) return *existing;
    return game.scene.Add<CameraManager>(game);
}
