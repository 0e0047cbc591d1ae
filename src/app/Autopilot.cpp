#include "app/Autopilot.h"

#include <limits>

#include "engine/Components.h"
#include "engine/World.h"
#include "game/Game.h"
#include "game/GameManager.h"
#include "snake/Components.h"
#include "snake/SnakeSpawner.h"

using engine::float2;

namespace {

constexpr std::uint64_t kSeedSalt = 0x5eed'a070'9170'7ull;

} // namespace

Autopilot::Autopilot(Game& game, std::uint64_t seed)
    : Behaviour("Autopilot"), game_(game), random_(seed ^ kSeedSalt) {}

void Autopilot::OnDisable() { Release(); }

void Autopilot::Release() {
    heading_ = {};
    if (SnakeSpawner* spawner = SnakeSpawner::Instance) spawner->playerInput = {};
    if (sprintFrames_ > 0) {
        sprintFrames_ = 0;
        if (GameManager* gm = GameManager::instance) gm->SnakeSpeedManager(false);
    }
}

void Autopilot::Update() {
    SnakeSpawner* spawner = SnakeSpawner::Instance;
    GameManager* gm = GameManager::instance;
    if (spawner == nullptr || gm == nullptr) return;
    const std::shared_ptr<ECSSnake>& player = spawner->playerSnake;
    engine::World& world = game_.world;
    if (!player || player->isDestroyed || !gm->isPlayerActive || !world.IsAlive(player->snakeHead)) {
        Release();
        return;
    }

    const engine::Entity head = player->snakeHead;
    const SnakeHeadData& self = world.Get<SnakeHeadData>(head);
    const float2 p = engine::XZ(world.Get<engine::Translation>(head).value);
    const float2 forward = engine::Normalize(engine::XZ(world.Get<engine::Rotation>(head).value.Forward()));
    const PieceScaleData* scaleData = world.TryGet<PieceScaleData>(head);
    const float scale = scaleData != nullptr ? scaleData->scaleData : 1.0f;

    if (lapseFrames_ > 0) {
        --lapseFrames_;
    } else if (random_.Range(0, kLapseOdds) == 0) {
        lapseFrames_ = random_.Range(20, 75);
    }
    const bool watching = lapseFrames_ == 0;

    // Turn away from every body of another side that lies close and not behind: each pushes in
    // proportion to how near it is.
    const float danger = kDangerRange * scale;
    float2 away;
    bool threatened = false;
    auto push = [&](float2 q) {
        if (!watching) return;
        const float2 d = p - q;
        const float dist2 = engine::LengthSq(d);
        if (dist2 > danger * danger) return;
        if (engine::Dot(engine::Normalize(q - p), forward) < -0.3f) return;
        away += d / std::max(dist2, 0.25f);
        threatened = true;
    };
    world.View<const engine::Translation, const PieceData>().Each(
        [&](const engine::Translation& t, const PieceData& piece) {
            if (piece.teamId != self.teamId && piece.snakeId != self.snakeId) push(engine::XZ(t.value));
        });
    world.View<const engine::Translation, const SnakeHeadData>().Each(
        [&](const engine::Translation& t, const SnakeHeadData& other) {
            if (other.teamId != self.teamId && !other.isDead) push(engine::XZ(t.value));
        });

    float2 want = forward;
    if (threatened) {
        want = engine::Normalize(away);
    } else {
        // The orb worth most for its distance, favouring those ahead so the snake does not circle.
        float best = 0;
        world.View<const engine::Translation, const FoodData>().Each(
            [&](const engine::Translation& t, const FoodData& food) {
                if (food.shouldDestroy || food.absorbed) return;
                const float2 d = engine::XZ(t.value) - p;
                const float dist = engine::Length(d);
                if (dist > kOrbRange || dist < 1e-3f) return;
                const float ahead = engine::Dot(d / dist, forward);
                const float score = static_cast<float>(food.foodValue) * (1.5f + ahead) / (dist + 8);
                if (score > best) {
                    best = score;
                    want = d / dist;
                }
            });
    }

    const float fromCentre = engine::Length(p);
    if (fromCentre > kEdgeRange) {
        const float pull = std::min(1.0f, (fromCentre - kEdgeRange) / 30.0f);
        want = engine::Normalize(engine::Lerp(want, p * (-1.0f / fromCentre), pull));
    }
    if (engine::LengthSq(want) < 1e-6f) want = forward;
    heading_ = want;
    spawner->playerInput.horizontal = want.x;
    spawner->playerInput.vertical = want.y;

    // Sprint in short bursts while it is safe and the length can pay for it.
    if (sprintFrames_ > 0) {
        --sprintFrames_;
        if (threatened || player->points < kSprintPoints - 30) sprintFrames_ = 0;
        if (sprintFrames_ == 0) {
            gm->SnakeSpeedManager(false);
            restFrames_ = random_.Range(60, 180);
        }
    } else if (restFrames_ > 0) {
        --restFrames_;
    } else if (!threatened && player->points >= kSprintPoints && random_.Range(0, 45) == 0) {
        sprintFrames_ = random_.Range(12, 45);
        gm->SnakeSpeedManager(true);
    }
}
