#include "app/Autopilot.h"

#include <algorithm>
#include <array>
#include <cmath>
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

    // A duel is one minute on one screen against three snakes: it keeps its eyes on them
    // throughout (see the duel constants in the header).
    const bool duel = self.isDuelMode;
    if (duel) {
        lapseFrames_ = 0;
    } else if (lapseFrames_ > 0) {
        --lapseFrames_;
    } else if (random_.Range(0, kLapseOdds) == 0) {
        lapseFrames_ = random_.Range(20, 75);
    }
    const bool watching = lapseFrames_ == 0;

    // Turn away from every body of another side that lies close and not behind: each pushes in
    // proportion to how near it is.
    const float danger = (duel ? kDuelDangerRange : kDangerRange) * scale;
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
    // The duel's rivals: where their heads are and where they will be in a moment.
    std::array<float2, 8> rivals{};
    std::size_t rivalCount = 0;
    if (duel) {
        world.View<const engine::Translation, const engine::Rotation, const SnakeHeadData>().Each(
            [&](const engine::Translation& t, const engine::Rotation& r, const SnakeHeadData& other) {
                if (other.teamId == self.teamId || other.isDead) return;
                const float2 at = engine::XZ(t.value);
                if (rivalCount < rivals.size()) rivals[rivalCount++] = at;
                push(at + engine::Normalize(engine::XZ(r.value.Forward())) * kDuelHeadLead);
            });
    }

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
                float score = static_cast<float>(food.foodValue) * (1.5f + ahead) / (dist + 8);
                // In a duel an orb a rival's head is clearly nearer to is most likely its.
                for (std::size_t i = 0; i < rivalCount; ++i) {
                    if (engine::Length(engine::XZ(t.value) - rivals[i]) * kDuelRivalEdge < dist) {
                        score *= kDuelContestedWorth;
                        break;
                    }
                }
                if (score > best) {
                    best = score;
                    want = d / dist;
                }
            });
    }

    const float fromCentre = engine::Length(p);
    if (duel) {
        // The duel's field is a rectangle the size of the screen: it turns in before a side
        // turns it, the nearer the harder.
        const engine::float3 corner = spawner->duelCorner;
        const float2 half{std::fabs(corner.x), std::fabs(corner.z)};
        float2 in;
        in.x -= std::max(0.0f, p.x - (half.x - kDuelWallRange)) / kDuelWallRange;
        in.x += std::max(0.0f, -half.x + kDuelWallRange - p.x) / kDuelWallRange;
        in.y -= std::max(0.0f, p.y - (half.y - kDuelWallRange)) / kDuelWallRange;
        in.y += std::max(0.0f, -half.y + kDuelWallRange - p.y) / kDuelWallRange;
        if (engine::LengthSq(in) > 0) want = engine::Normalize(want + in * 2.0f);
    } else if (fromCentre > kEdgeRange) {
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
    } else if (!duel && !threatened && player->points >= kSprintPoints && random_.Range(0, 45) == 0) {
        sprintFrames_ = random_.Range(12, 45);
        gm->SnakeSpeedManager(true);
    }
}
