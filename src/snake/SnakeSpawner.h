#pragma once
// The one scene-side owner of all snakes: the entity templates, the table of 40 snake slots, the
// materials, the player tracker, and the watch that notices when the player's snake has died.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/ColorTemplate.h"
#include "engine/Behaviour.h"
#include "engine/Entity.h"
#include "engine/Math.h"
#include "core/SceneConfig.h"
#include "snake/Components.h"
#include "snake/ECSSnake.h"
#include "core/Material.h"

class GameContext;
namespace engine {
class World;
class Random;
}

// A start point for bots, with its cool-down.
struct SpawnPoint {
    engine::float3 position;
    float canSpawn = 0;              // seconds; the point is free only when exactly 0
    std::weak_ptr<ECSSnake> snake;   // the snake that last took the point
};

// Follows the player's head (the camera and the joystick arrow read it).
struct PlayerTracker {
    engine::float3 position;
};

// The joystick's two virtual axes "Horizontal" and "Vertical", each -1..1, as the player's steering
// reads them at the start of a frame. The controls (or the autopilot) write them.
struct PlayerInput {
    float horizontal = 0;
    float vertical = 0;
};

class SnakeSpawner final : public engine::Behaviour {
public:
    static constexpr int kSnakeSlots = 40;
    static constexpr int kPlayerPoints = 200;
    static constexpr int kDuelPlayerPoints = 150;
    static constexpr int kBabyPoints = 150;
    static constexpr float kImmuneSeconds = 2;

    // The game must outlive the spawner (it owns it through its scene).
    explicit SnakeSpawner(GameContext& game);
    ~SnakeSpawner() override;

    void OnCreate() override;
    // Spawn point cool-downs, then the game-over watch.
    void FixedUpdate() override;

    // Snakes

    // Takes the first free slot and builds a snake there; null when all 40 slots are taken.
    // A zero `position` lets the spawner choose the place. `team` is "A", "B", "C" or "".
    std::shared_ptr<ECSSnake> CreateNewSnake(int snakeSize, std::string name, engine::float3 position,
                                             std::shared_ptr<ColorTemplate> colortemp,
                                             std::optional<MaskPicture> maskSelected, bool isPlayer,
                                             std::string team, bool isBabySnake);
    // The player of a classic or team match, at a random player start point (200 points).
    void SpawnPlayer();
    // The player of a duel (150 points) at `position`.
    void SpawnDuelPlayer(engine::float3 position);
    // The player's baby companion at the baby point of the player's start point; nothing without a player.
    void SpawnBabySnake();
    // Builds the entities of `snake` (head, pieces, visuals). Returns {head, tail}; the tail is the
    // head when `snakeSize` is 0.
    std::pair<engine::Entity, engine::Entity> SpawnSnake(ECSSnake& snake, int snakeIndex, int snakeSize,
                                                         engine::float3 spawnPos, bool isPlayer,
                                                         std::string_view team, bool isBaby);
    // A free bot start point's position, or (0, 0, 0) when none is free. A given snake takes the point.
    engine::float3 GetRandomSpawnPoint(const std::shared_ptr<ECSSnake>& snake);
    // The lowest free slot, or -1.
    [[nodiscard]] int GetEmptySnakeArrayPos() const;
    [[nodiscard]] int GetSnakesRealCount() const;
    [[nodiscard]] const std::shared_ptr<ECSSnake>& GetPlayerSnake() const { return playerSnake; }

    // Materials

    // The shared colour material of `color`, made on first use.
    std::shared_ptr<Material> GetMaterial(const Color& color);
    // Whether two templates have a colour in common (transparency aside).
    [[nodiscard]] static bool SharesColor(const ColorTemplate& a, const ColorTemplate& b);
    // `colors` for a bot, or, when it shares a colour with the living player's snake, the first of
    // this match's bot templates (then the catalogue's) that shares none, or else a copy with the
    // hue turned away. Draws nothing at random.
    [[nodiscard]] std::shared_ptr<ColorTemplate> ApartFromPlayer(std::shared_ptr<ColorTemplate> colors) const;
    // Dresses a living snake in `colors`: its head and every piece, and the pieces still to grow.
    void Recolor(ECSSnake& snake, std::shared_ptr<ColorTemplate> colors);
    // The player's own look in a team match: team A's colours, each kPlayerTeamTint of the way to
    // white, so the player is never dressed like a teammate.
    static constexpr float kPlayerTeamTint = 0.4f;
    [[nodiscard]] static std::shared_ptr<ColorTemplate> PlayerTeamTemplate(const ColorTemplate& team);

    // Releases the colour cache and picks this match's 7 bot templates.
    void SetupNewColorTemplatesAndMaterialsForBots();
    void ToggleCrown(ECSSnake& snake, bool toggle);

    // Life

    void PauseSnake(ECSSnake& snake);
    void UnPauseSnake(ECSSnake& snake, float time);
    void PauseAllSnakes();
    void UnPauseAllSnakes(float time);
    // Starts the immune period: glow on, `timer` seconds, glow off and immunity cleared.
    void DisableImmune(ECSSnake& snake, float timer);
    // Marks the snake dead; death processing and dissolving do the rest over the next frames.
    void DestroySnake(ECSSnake& snake);
    // Stops every immune and sprint routine, kills every snake without food and picks new bot templates.
    void DestroyAllSnakes();
    // Releases the snake's own glow and mask materials and empties its slot. Called once its
    // entities are gone.
    void RemoveSnake(ECSSnake& snake);
    void StartSprint(ECSSnake& snake);
    // Moves the whole snake (head, pieces and trail) by the same offset, so that its head stands at
    // `position` and its body keeps its shape.
    void MoveSnake(const ECSSnake& snake, engine::float3 position);

    // Head components

    void UpdateSnakeHead(const ECSSnake& snake);
    void UpdateSnakeHeadPoints(const ECSSnake& snake);
    [[nodiscard]] engine::float3 GetSnakeHeadPosition(const ECSSnake& snake) const;

    // The mask picture saved as the player's, or none.
    [[nodiscard]] std::optional<MaskPicture> PlayerMaskFromPrefs() const;

    GameContext& game;
    engine::World& world;
    engine::Random& random;

    engine::Entity snakePieceEntity, snakeHeadEntity, playerSnakeHeadEntity;  // entity templates
    float maxSnakeScale = 10;
    std::array<std::shared_ptr<ECSSnake>, kSnakeSlots> snakes;
    std::shared_ptr<ECSSnake> playerSnake;  // the player of the current or last match; never cleared

    MaterialTable materials;  // every material an entity may name (the renderer reads it)
    std::shared_ptr<Material> sprintMat, solidColor, transparentColor, maskMat, noCrown, crown;
    MeshKind quad = MeshKind::Quad;
    MeshKind square = MeshKind::Square;
    std::vector<std::shared_ptr<Material>> stockMaterials;
    std::vector<std::shared_ptr<ColorTemplate>> stockColorTemplates;

    PlayerTracker playerTracker;
    PlayerInput playerInput;
    std::vector<PlayerSpawnPointConfig> playerSpawnPoints;
    std::vector<SpawnPoint> aiSpawnPoints;
    bool isGameStarted = false;
    double SpawnTime = 0;  // real time (Time::unscaledTime) of the last classic player spawn
    int lastPoints = kPlayerPoints;
    bool UseLastSnakePoints = false;
    // Bots (not the baby) that have died in play since the game began; snakes cleared with the
    // arena (DestroyAllSnakes) are not counted.
    int botDeaths = 0;

    // What the spawner reads of, and tells, the match controller, which fills these in. Empty hooks
    // mean a classic match with nobody listening.
    std::function<bool()> isDuelMode;
    std::function<bool()> isTeamMode;
    int chosenPlayerSpawnPoint = -1;  // index into playerSpawnPoints, written by SpawnPlayer
    std::function<void()> onGameOver;       // shows the game-over panel and runs OnGameOver_Event
    std::function<void()> onGameOverDuel;   // GameOverDuel
    std::function<void(const std::shared_ptr<ECSSnake>&)> camerManager;  // receives the player's snake
    // The world point under the screen's bottom-right corner in a duel (x > 0, z < 0): the duel
    // field is x in [-x, x], z in [z, -z]. The food spawner writes it when it lays a duel field.
    engine::float3 duelCorner{50, 0, -50};

    static SnakeSpawner* Instance;

private:
    friend class ECSSnake;
    [[nodiscard]] bool DuelMatch() const { return isDuelMode && isDuelMode(); }
    [[nodiscard]] bool TeamMatch() const { return isTeamMode && isTeamMode(); }
    void ConvertTemplates();
    engine::Routine disableImmune(ECSSnake& snake, float timer);
    // The player's template, with the saved transparency applied to it.
    [[nodiscard]] std::shared_ptr<ColorTemplate> PlayerTemplate(bool teamMatch);
    void SetGlow(const ECSSnake& snake, const Color& color);
    void ReleaseMaterial(const std::shared_ptr<Material>& material);
};

// The field a new body is laid out in: the classic arena's disc, or the duel field.
struct TrailField {
    bool duel = false;
    float radius = 340;                 // the disc's, around the origin
    engine::float3 corner{50, 0, -50};  // the duel field's bottom-right corner (x > 0, z < 0)
};

// Lays a new snake's trail out behind a head at `head` that faces +z: element 0 on the head, then
// `firstGap` to element 1 and `gap` between the others, in a straight line as long as it stays in
// `field` (a little inside its edge). Where it would leave, the line turns, always the same way, so
// a long body curls along the edge and, lap by lap, about 1.5 `bodyWidth`s further in, rather than
// crossing itself. A head outside the field lays its body back towards it.
void LayOutTrail(SnakeTrail& trail, const TrailField& field, engine::float3 head, float firstGap, float gap,
                 float bodyWidth);

// Routine names, per snake, so that removing one snake stops only its routines.
[[nodiscard]] std::string SprintRoutineName(int snakeId);
[[nodiscard]] std::string ImmuneRoutineName(int snakeId);
