/*
 * Builds a snake and keeps its scene-side state: points, piece count, body scale, materials,
 * colour cycle and speed. Create picks a place, sets the player flag and the materials, and then
 * has the spawner build the entities, so that these are ready when SpawnSnake runs. Later changes
 * of points or speed are made on this object first and then passed to the head through the
 * spawner. The sprint runs as a routine over many fixed steps and ends when the shared sprinting
 * flag is cleared.
 */
#include "snake/ECSSnake.h"

#include <algorithm>
#include <cassert>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "core/GameContext.h"
#include "snake/SnakeSpawner.h"

using engine::float3;

namespace {

constexpr float kClassicSpawnRadius = 350;
constexpr float kMinDistanceFromPlayer = 50;
constexpr int kPlacementTries = 3;

// The sprint glow fades in over 0.5 s and out over 0.2 s.
constexpr float kGlowFadeIn = 2;
constexpr float kGlowFadeOut = 5;

// The clamp lets a fade overshoot its end: a t of 1.04 gives exactly b, and a negative t gives
// exactly a.
[[nodiscard]] Color Blend(const Color& a, const Color& b, float t) {
    t = engine::Clamp01(t);
    return {engine::Lerp(a.r, b.r, t), engine::Lerp(a.g, b.g, t), engine::Lerp(a.b, b.b, t), engine::Lerp(a.a, b.a, t)};
}

} // namespace

int TeamNumber(std::string_view team) {
    if (team == "A") return 0;
    if (team == "B") return 1;
    if (team == "C") return 2;
    return -1;
}

// The team number is read from the member, since the parameter has been moved from by then. The
// piece count follows from the points: 700 points give 34 + 50 / 22 = 36 pieces.
ECSSnake::ECSSnake(SnakeSpawner& spawner, int id, std::string name, int snakePoints, std::string teamLetter)
    : snakeId(id), snakeName(std::move(name)), points(snakePoints), team(std::move(teamLetter)), spawner_(spawner) {
    originalSpeedMultiplier = speedMultiplier;
    const auto& authored = spawner.game.config.snake;
    pointsForScale = authored.pointsForScale;
    scaleOffset = authored.scaleOffset;
    teamId = TeamNumber(team);
    snakePieces = GetSnakeParts();
    engine::Log("Snake parts : " + std::to_string(snakePieces));
}

std::shared_ptr<ECSSnake> ECSSnake::Create(SnakeSpawner& spawner, int id, std::string name, int snakePoints,
                                           std::shared_ptr<ColorTemplate> colorTemp, std::optional<MaskPicture> mask,
                                           bool isPlayer, std::string team, float3 spawnPos, bool isBabySnake) {
    assert(colorTemp && !colorTemp->colors.empty() && "a snake needs a colour template with at least one colour");
    auto snake = std::make_shared<ECSSnake>(spawner, id, std::move(name), snakePoints, std::move(team));

    // The zero position means "choose one". With a player present, up to three random points are
    // tried and the first one more than 50 units from the tracked player position wins; without a
    // player a single draw will do.
    if (spawnPos == float3{}) {
        engine::Random& random = spawner.random;
        if (spawner.playerSnake) {
            for (int i = 0; i < kPlacementTries; ++i) {
                const float3 p = engine::FromXZ(random.InsideUnitCircle() * kClassicSpawnRadius);
                if (engine::Distance(engine::XZ(p), engine::XZ(spawner.playerTracker.position)) > kMinDistanceFromPlayer) {
                    spawnPos = p;
                    break;
                }
            }
        } else {
            spawnPos = engine::FromXZ(random.InsideUnitCircle() * kClassicSpawnRadius);
        }
        // Still zero when all three tries fell too close to the player, so the spawner decides.
        if (spawnPos == float3{}) spawnPos = spawner.GetRandomSpawnPoint(snake);
    }

    snake->isPlayerSnake = isPlayer;
    snake->SetupMaterialsFromTemplate(*colorTemp);
    // A masked snake needs its own material, and the copy drops the id it took over from the base
    // before it is registered. Without a mask the base itself is shared, so a change made through
    // this snake's maskMat would show on other snakes too.
    if (mask) {
        snake->defaultMask = false;
        snake->maskMat = std::make_shared<Material>(*spawner.maskMat);
        snake->maskMat->id = {};
        snake->maskMat->mask = mask;
        spawner.materials.Add(snake->maskMat);
    } else {
        snake->defaultMask = true;
        snake->maskMat = spawner.maskMat;
    }
    snake->sprintMat = std::make_shared<Material>(*spawner.sprintMat);
    snake->sprintMat->id = {};
    spawner.materials.Add(snake->sprintMat);
    // Each snake wears its own copy, so that nothing done to one snake's colours reaches another
    // snake, the catalogue or a later match.
    snake->colorTemplate = std::make_shared<ColorTemplate>(*colorTemp);

    // The head and tail exist only once this call returns; until then snakeHead and lastPiece are
    // unset.
    const auto [head, tail] =
        spawner.SpawnSnake(*snake, id, snake->snakePieces, spawnPos, isPlayer, snake->team, isBabySnake);
    snake->snakeHead = head;
    snake->lastPiece = tail;
    snake->scaleChanged = true;
    snake->SetSnakePieceMoveLerp();
    return snake;
}

float ECSSnake::GetSnakeScale() const {
    // With 500 points per scale step and an offset of 0.04, 5000 points give 0.04 * 10 + 1 = 1.4.
    // The casts keep the fraction that an integer division would drop.
    const float s = scaleOffset * (static_cast<float>(points) / static_cast<float>(pointsForScale)) + 1.0f;
    return std::min(spawner_.maxSnakeScale, s);
}

void ECSSnake::IncreasePoints(int p) {
    points += p;
    // The spawner is told before the piece count is renewed, so during this call snakePieces still
    // holds the old count.
    spawner_.UpdateSnakeHeadPoints(*this);
    snakePieces = GetSnakeParts();
}

void ECSSnake::DecreasePoints(int p) {
    points = points - p <= 100 ? 100 : points - p;
    spawner_.UpdateSnakeHeadPoints(*this);
    snakePieces = GetSnakeParts();
}

void ECSSnake::SetupMaterialsFromTemplate(const ColorTemplate& colorTemp) {
    // Clearing first lets a second call replace the cycle instead of extending it; nextColor keeps
    // its place.
    colorTempMats.clear();
    for (const Color& c : colorTemp.colors) colorTempMats.push_back(spawner_.GetMaterial(c));
}

std::shared_ptr<Material> ECSSnake::GetNextColor() {
    assert(!colorTempMats.empty() && "a snake's colour cycle is empty");
    // Stepping comes before reading, so the initial -1 leads to colour 0. With three colours a
    // nextColor of -2 gives -2 + 3 = 1.
    ++nextColor;
    const int count = static_cast<int>(colorTempMats.size());
    // After a shrink the cycle may step below zero; the colour still follows the piece's place.
    const int index = ((nextColor % count) + count) % count;
    return colorTempMats[static_cast<std::size_t>(index)];
}

void ECSSnake::SetSnakePieceMoveLerp() {
    if (isPlayerSnake) {
        engine::Log("player move lerp set");
        MOVlerpTime = speedMultiplier < 2 ? 0.35f : 0.45f;
    } else {
        MOVlerpTime = speedMultiplier < 2 ? 0.25f : 0.35f;
    }
}

void ECSSnake::SpeedBoost() {
    speedMultiplier = 2;
    // The factor is derived from speedMultiplier, so the multiplier has to be set first.
    SetSnakePieceMoveLerp();
    spawner_.UpdateSnakeHead(*this);
}

void ECSSnake::SpeedNormal() {
    speedMultiplier = 1;
    SetSnakePieceMoveLerp();
    spawner_.UpdateSnakeHead(*this);
}

engine::Routine ECSSnake::sprint() {
    sprinting = true;
    SpeedBoost();
    float fade = 0;
    const Color opaque = Color::White(1);
    const Color clear = Color::White(0);
    const float step = spawner_.game.scene.time.fixedDeltaTime;
    while (sprinting) {
        // Fade stops growing once it has passed 1. At a fixed step of 0.02 s it grows by 0.04 a
        // step.
        if (fade <= 1) {
            fade += kGlowFadeIn * step;
            sprintMat->color = Blend(clear, opaque, fade);
        } else {
            sprintMat->color = opaque;
        }
        co_await engine::WaitForFixedUpdate{};
    }
    // The fade-out starts from the level reached: a sprint ended at 0.4 needs only 0.08 s to go
    // dark.
    while (fade > 0 && !sprinting) {
        fade -= kGlowFadeOut * step;
        sprintMat->color = Blend(clear, opaque, fade);
        co_await engine::WaitForFixedUpdate{};
    }
    // A sprint started during the fade-out has taken over the speed; leave it alone.
    if (!sprinting) {
        sprintMat->color = clear;
        SpeedNormal();
    }
}

float3 ECSSnake::GetSnakeHeadPosition() const { return spawner_.GetSnakeHeadPosition(*this); }
