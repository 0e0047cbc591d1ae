#pragma once
// The scene-side parameter object of one snake: identity, speeds, points, its own materials and
// colour cycle. The spawner owns it (its slot in the snake table) and runs its routines.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ColorTemplate.h"
#include "engine/Entity.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "core/Material.h"

class SnakeSpawner;

// The number of body pieces that `points` call for (integer divisions, truncating): 19 points a
// piece at first, 100 points a piece beyond 10000.
[[nodiscard]] constexpr int PiecesForPoints(int p) {
    if (p <= 650) return p / 19;
    if (p <= 1500) return 34 + (p - 650) / 22;
    if (p <= 5000) return 72 + (p - 1500) / 30;
    if (p <= 10000) return 188 + (p - 5000) / 50;
    return 288 + (p - 10000) / 100;
}

// Team letter to team number: 0, 1, 2 for "A", "B", "C", else -1.
[[nodiscard]] int TeamNumber(std::string_view team);

class ECSSnake {
public:
    // Builds a snake in slot `id` with its entities, placed at `spawnPos` or, for (0, 0, 0), at a
    // place the spawner chooses. Only SnakeSpawner::CreateNewSnake calls it; it then starts the
    // snake's immune period.
    [[nodiscard]] static std::shared_ptr<ECSSnake> Create(SnakeSpawner& spawner, int id, std::string name, int snakePoints,
                                                          std::shared_ptr<ColorTemplate> colorTemp,
                                                          std::optional<MaskPicture> mask, bool isPlayer,
                                                          std::string team, engine::float3 spawnPos, bool isBabySnake);

    // Fields only; use Create.
    ECSSnake(SnakeSpawner& spawner, int id, std::string name, int snakePoints, std::string team);
    ECSSnake(const ECSSnake&) = delete;
    ECSSnake& operator=(const ECSSnake&) = delete;

    // Pieces for `points` (PiecesForPoints).
    [[nodiscard]] int GetSnakeParts() const { return PiecesForPoints(points); }
    // Body scale for `points`: 1 + scaleOffset * points / pointsForScale, capped by the spawner.
    [[nodiscard]] float GetSnakeScale() const;
    // Change the points, write them into the head and recompute snakePieces. Decrease stops at 100.
    void IncreasePoints(int p);
    void DecreasePoints(int p);

    // One shared colour material per colour of the template, in template order.
    void SetupMaterialsFromTemplate(const ColorTemplate& colorTemp);
    // The next colour of the cycle: the head takes colour 0, piece i colour i mod count.
    [[nodiscard]] std::shared_ptr<Material> GetNextColor();
    // Steps the cycle back over n removed pieces, so regrown pieces get the same colours.
    void DecreaseNextColor(int n) { nextColor -= n; }

    // The body-following factor for the current speed.
    void SetSnakePieceMoveLerp();
    void SpeedBoost();
    void SpeedNormal();
    // The sprint: doubled speed with the glow fading in, then fading out once `sprinting` clears.
    // Runs on fixed steps; started by SnakeSpawner::StartSprint.
    [[nodiscard]] engine::Routine sprint();

    void Destroy() { isDestroyed = true; }
    [[nodiscard]] engine::float3 GetSnakeHeadPosition() const;

    int snakeId = 0;
    std::string snakeName;
    float speed = 25;
    float rotatingSpeed = 8;
    int points = 0;
    int speedMultiplier = 2;
    int originalSpeedMultiplier = 2;
    int startingPoints = 50;
    float pieceForPoints = 19;
    float referenceScale = 1;
    int pointsForScale = 500;
    float scaleOffset = 0.04f;
    float MOVlerpTime = 0.25f;
    int snakePieces = 0;
    bool scaleChanged = false;
    bool sprinting = false;
    bool isDestroyed = false;
    bool isPlayerSnake = false;
    bool isPaused = false;
    engine::Entity snakeHead;
    engine::Entity lastPiece;  // the tail when the snake was made
    std::shared_ptr<Material> sprintMat;  // this snake's own glow
    std::shared_ptr<Material> maskMat;    // own copy, or the spawner's shared base when defaultMask
    std::vector<std::shared_ptr<Material>> colorTempMats;
    std::shared_ptr<ColorTemplate> colorTemplate;  // this snake's own copy of the template it was given
    bool dontSpawnFood = false;
    bool defaultMask = true;
    bool isDuelModeDestroyed = false;
    int teamId = -1;
    std::string team;
    int nextColor = -1;
    bool isBoosted = false;

private:
    SnakeSpawner& spawner_;
};
