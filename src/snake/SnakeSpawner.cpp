/*
 * Creates snakes in a fixed set of slots and looks after them until RemoveSnake empties the slot.
 * The slot number is the snake's id, which its pieces, group and routine names carry. Spawning
 * picks colours, mask, size and position, then goes through CreateNewSnake, which keeps bots'
 * colours apart from the player's. Changes to a snake reach the other systems through its head's
 * components, while FixedUpdate runs the spawn point timers and watches for the end of the match.
 * Bot templates and materials are drawn anew whenever all snakes are destroyed.
 */
#include "snake/SnakeSpawner.h"

#include <algorithm>
#include <cassert>

#include "customisation/LooknFeelDisplay.h"
#include "customisation/SkinManager.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "core/GameContext.h"
#include "core/PrefKeys.h"
#include "snake/Components.h"

using engine::Entity;
using engine::float3;

SnakeSpawner* SnakeSpawner::Instance = nullptr;

namespace {

constexpr float kSpawnPointMinDistanceFromPlayer = 200;
constexpr float kBotTemplateAlpha = 0.3f;
// One bot template in this many is see-through.
constexpr int kSeeThroughOdds = 7;
constexpr std::size_t kMaxBotTemplateColors = 3;

} // namespace

// Starting and stopping a routine must use the same name, so both build it here from the snake's
// id.
std::string SprintRoutineName(int snakeId) { return "sprint " + std::to_string(snakeId); }
std::string ImmuneRoutineName(int snakeId) { return "disableImmune " + std::to_string(snakeId); }

SnakeSpawner::SnakeSpawner(GameContext& g)
    : engine::Behaviour("SnakeSpawner"), game(g), world(g.world), random(g.scene.random) {
    maxSnakeScale = g.config.snake.maxSnakeScale;
    UseLastSnakePoints = g.config.snake.useLastSnakePoints;
    playerSpawnPoints = g.config.playerSpawnPoints;
    for (const float3& p : g.config.aiSpawnPoints) aiSpawnPoints.push_back({p, 0, {}});
}

SnakeSpawner::~SnakeSpawner() = default;

void SnakeSpawner::OnCreate() {
    ConvertTemplates();
    SetupNewColorTemplatesAndMaterialsForBots();
}

void SnakeSpawner::FixedUpdate() {
    const float step = game.scene.time.fixedDeltaTime;
    for (SpawnPoint& point : aiSpawnPoints) {
        // A point taken by a snake that has died is free at once.
        if (const auto taker = point.snake.lock(); taker && taker->isDestroyed) {
            point.canSpawn = 0;
            point.snake.reset();
        }
        if (point.canSpawn > 0) {
            point.canSpawn -= step;
            // Set to exactly 0, the value GetRandomSpawnPoint tests for. With 0.01 left and a step
            // of 0.02 the remainder would be -0.01, and the point would never count as free again.
            if (point.canSpawn <= 0) point.canSpawn = 0;
        }
    }

    if (!isGameStarted || !playerSnake) return;
    if (playerSnake->isDestroyed) {
        engine::Log("normal game over");
        // Stored before the callback runs, so that a new match started from it can carry the
        // points over.
        lastPoints = playerSnake->points;
        if (onGameOver) {
            onGameOver();
        } else {
            isGameStarted = false;  // nobody to end the match: end the watch at least
        }
    }
    // The pointer is tested again because onGameOver may have cleared or replaced the player's
    // snake.
    if (playerSnake && playerSnake->isDuelModeDestroyed) {
        PauseAllSnakes();
        if (onGameOverDuel) {
            onGameOverDuel();
        } else {
            isGameStarted = false;
        }
        lastPoints = playerSnake->points;
    }
}

// ---- Snakes ----

std::shared_ptr<ECSSnake> SnakeSpawner::CreateNewSnake(int snakeSize, std::string name, float3 position,
                                                       std::shared_ptr<ColorTemplate> colortemp,
                                                       std::optional<MaskPicture> maskSelected, bool isPlayer,
                                                       std::string team, bool isBabySnake) {
    // The slot is found before anything is built, so a full table costs nothing and the caller
    // gets null.
    const int slot = GetEmptySnakeArrayPos();
    if (slot < 0) {
        engine::Log("no free snake slot: " + name + " is not created");
        return nullptr;
    }
    // The baby is exempt because it wears the player's own template.
    if (!isPlayer && !isBabySnake) colortemp = ApartFromPlayer(std::move(colortemp));
    engine::Log("Snake num index chosen : " + std::to_string(slot));
    auto snake = ECSSnake::Create(*this, slot, std::move(name), snakeSize, std::move(colortemp), maskSelected,
                                  isPlayer, std::move(team), position, isBabySnake);
    snakes[static_cast<std::size_t>(slot)] = snake;
    if (isPlayer) {
        playerSnake = snake;
        if (camerManager) camerManager(snake);
        // The bots already out there change into colours of their own.
        for (const auto& other : snakes) {
            if (!other || other == snake || other->isDestroyed || other->colorTemplate == nullptr) continue;
            if (world.Has<BabySnakeData>(other->snakeHead)) continue;
            auto colors = ApartFromPlayer(other->colorTemplate);
            // ApartFromPlayer hands back the very same pointer when the colours already differ, so
            // only bots that clash are repainted.
            if (colors != other->colorTemplate) Recolor(*other, std::move(colors));
        }
    }
    DisableImmune(*snake, kImmuneSeconds);
    return snake;
}

// Compares red, green and blue exactly and ignores alpha, so a see-through red still clashes with
// a solid one.
bool SnakeSpawner::SharesColor(const ColorTemplate& a, const ColorTemplate& b) {
    for (const Color& x : a.colors)
        for (const Color& y : b.colors)
            if (x.r == y.r && x.g == y.g && x.b == y.b) return true;
    return false;
}

// Returns the given template when there is no living player to clash with or no colour in common.
// Otherwise it tries this match's bot templates, then the catalogue's small ones, and last makes a
// new template from the old colours. The template passed in is never altered, as other snakes may
// share it.
std::shared_ptr<ColorTemplate> SnakeSpawner::ApartFromPlayer(std::shared_ptr<ColorTemplate> colors) const {
    if (!colors || !playerSnake || playerSnake->isDestroyed || !playerSnake->colorTemplate) return colors;
    const ColorTemplate& mine = *playerSnake->colorTemplate;
    if (!SharesColor(*colors, mine)) return colors;
    for (const auto& other : stockColorTemplates)
        if (other && !SharesColor(*other, mine)) return other;
    if (SkinManager::_instance != nullptr) {
        for (const auto& other : SkinManager::_instance->availableColorTemplate)
            if (other && other->colors.size() <= kMaxBotTemplateColors && !SharesColor(*other, mine)) return other;
    }
    // Nothing in the catalogue will do: the colours with their hue turned a third of the way round.
    auto turned = std::make_shared<ColorTemplate>(*colors);
    // Pure red (1, 0, 0) becomes green (0, 1, 0).
    for (Color& c : turned->colors) c = Color{c.b, c.r, c.g, c.a};
    // A turned colour may still hit one of the player's, and is then inverted. If the player wears
    // red and green, a bot's red turns green, clashes, and ends as (1, 0, 1).
    for (Color& c : turned->colors)
        if (SharesColor(ColorTemplate{{}, {c}}, mine)) c = Color{1 - c.r, 1 - c.g, 1 - c.b, c.a};
    return turned;
}

void SnakeSpawner::Recolor(ECSSnake& snake, std::shared_ptr<ColorTemplate> colors) {
    // An empty template is refused, because paint takes its index modulo the number of materials.
    if (!colors || colors->colors.empty()) return;
    snake.colorTemplate = std::move(colors);
    snake.SetupMaterialsFromTemplate(*snake.colorTemplate);
    const auto count = snake.colorTempMats.size();
    const auto paint = [&](engine::Entity visual, int index) {
        if (auto* look = world.TryGet<RenderMaterial>(visual))
            look->material = snake.colorTempMats[static_cast<std::size_t>(index) % count]->id;
    };
    // The head takes the first colour and pieces cycle by index: with three materials, piece 7
    // gets number 1.
    if (const auto* ball = world.TryGet<SnakeBallColorData>(snake.snakeHead)) paint(ball->snakeBallEntity, 0);
    world.Each<const PieceData, const SnakeBallColorData>([&](engine::Entity, const PieceData& piece, const SnakeBallColorData& ball) {
        if (piece.snakeId == snake.snakeId) paint(ball.snakeBallEntity, std::max(piece.pieceIndex, 0));
    });
}

// Moves each channel part of the way to white and leaves alpha alone, so the player stands out
// among teammates. A tint of 0.25 would take 0.2 to 0.4. The team's template is copied first and
// keeps its colours.
std::shared_ptr<ColorTemplate> SnakeSpawner::PlayerTeamTemplate(const ColorTemplate& team) {
    auto own = std::make_shared<ColorTemplate>(team);
    own->name += " (you)";
    for (Color& c : own->colors) {
        c.r += (1 - c.r) * kPlayerTeamTint;
        c.g += (1 - c.g) * kPlayerTeamTint;
        c.b += (1 - c.b) * kPlayerTeamTint;
    }
    return own;
}

// A team match uses the tinted colours of team A, other matches the look chosen in the preview.
// When that yields nothing, the default skin colour is used; a team match does not fall back on
// the preview. The result is always a fresh object that the caller may change.
std::shared_ptr<ColorTemplate> SnakeSpawner::PlayerTemplate(bool teamMatch) {
    std::shared_ptr<ColorTemplate> chosen;
    if (teamMatch && SkinManager::_instance) {
        if (const auto team = SkinManager::_instance->GetTeamBasedColorTemplate("A")) chosen = PlayerTeamTemplate(*team);
    } else if (LooknFeelDisplay::_instance) {
        chosen = LooknFeelDisplay::_instance->selectedColorTemplate;
    }
    if (!chosen) {
        // No preview in this scene: the first-launch look.
        const Color color = SkinManager::_instance ? SkinManager::_instance->defaultSkinColor : Color{};
        chosen = std::make_shared<ColorTemplate>(ColorTemplate{"Default", {color}});
    } else {
        // The player's own copy: the transparency is the player's, not the catalogue's or a team's.
        chosen = std::make_shared<ColorTemplate>(*chosen);
    }
    const float t = game.prefs.Get(kPlayerTransparency);
    // A transparency of 0.4 gives an alpha of 0.6, while 0 keeps the alphas the template came
    // with.
    if (1 - t < 1) {
        for (Color& c : chosen->colors) c.a = 1 - t;
    }
    return chosen;
}

// No mask is returned when the stored mask is -1 or the tab lies outside 0 to 5.
std::optional<MaskPicture> SnakeSpawner::PlayerMaskFromPrefs() const {
    const int mask = game.prefs.Get(kPlayerMask);
    const int tab = game.prefs.Get(kTabIndex);
    if (mask == -1) return std::nullopt;
    // Six mask categories; any other tab has no picture.
    if (tab < 0 || tab > 5) return std::nullopt;
    return MaskPicture{tab, mask};
}

void SnakeSpawner::SpawnPlayer() {
    isGameStarted = true;
    assert(!playerSpawnPoints.empty() && "the scene has no player start point");
    // The index is remembered because SpawnBabySnake looks up the baby's place at the same start
    // point.
    chosenPlayerSpawnPoint = random.Range(0, static_cast<int>(playerSpawnPoints.size()));
    const bool teamMatch = TeamMatch();
    auto colorTemplate = PlayerTemplate(teamMatch);
    const std::string team = teamMatch ? "A" : "";
    const auto mask = PlayerMaskFromPrefs();
    int size = kPlayerPoints;
    // Carrying points over works once: the flag is cleared here, and lastPoints goes back to the
    // starting size below.
    if (UseLastSnakePoints) {
        size = lastPoints;
        UseLastSnakePoints = false;
    }
    const std::string name = game.prefs.Get(kPlayerName);
    CreateNewSnake(size, name, playerSpawnPoints[static_cast<std::size_t>(chosenPlayerSpawnPoint)].position,
                   std::move(colorTemplate), mask, true, team, false);
    lastPoints = kPlayerPoints;
    SpawnTime = game.scene.time.unscaledTime;
}

// The caller gives the position, so no start point is chosen, and the size is fixed whatever the
// last match left behind.
void SnakeSpawner::SpawnDuelPlayer(float3 position) {
    engine::Log("spawning duel player");
    isGameStarted = true;
    auto colorTemplate = PlayerTemplate(false);
    CreateNewSnake(kDuelPlayerPoints, game.prefs.Get(kPlayerName), position, std::move(colorTemplate),
                   PlayerMaskFromPrefs(), true, "", false);
}

void SnakeSpawner::SpawnBabySnake() {
    if (!playerSnake) return;
    float3 position;
    if (chosenPlayerSpawnPoint >= 0 && static_cast<std::size_t>(chosenPlayerSpawnPoint) < playerSpawnPoints.size()) {
        position = playerSpawnPoints[static_cast<std::size_t>(chosenPlayerSpawnPoint)].baby;
    } else {
        engine::Log("no player start point chosen: the baby snake starts where the spawner chooses");
    }
    // Passes the player's template pointer itself rather than a copy, and isPlayer as false, so
    // playerSnake stays on the parent.
    CreateNewSnake(kBabyPoints, "BabySnake", position, playerSnake->colorTemplate, PlayerMaskFromPrefs(), false, "",
                   true);
}

// Picks among the points that are free and, when there is a player, more than 200 units from the
// tracked position. With no candidate it returns the origin and reserves nothing. A null snake
// gets a position without claiming the point.
float3 SnakeSpawner::GetRandomSpawnPoint(const std::shared_ptr<ECSSnake>& snake) {
    std::vector<SpawnPoint*> candidates;
    for (SpawnPoint& point : aiSpawnPoints) {
        if (point.canSpawn != 0) continue;
        if (playerSnake && engine::Distance(point.position, playerTracker.position) <= kSpawnPointMinDistanceFromPlayer)
            continue;
        candidates.push_back(&point);
    }
    if (candidates.empty()) return {};
    SpawnPoint& chosen = *candidates[static_cast<std::size_t>(random.Range(0, static_cast<int>(candidates.size())))];
    engine::Log("spawn point available : " + std::to_string(candidates.size()));
    if (snake) {
        chosen.snake = snake;
        // The point is held for a number of seconds that depends on the snake's size: 800 points
        // hold it for 10, 3000 for 20 and 6000 for 30. FixedUpdate counts this down and frees the
        // point early if the snake is destroyed.
        chosen.canSpawn = snake->points >= 5001 ? 30.0f : (snake->points <= 1000 ? 10.0f : 20.0f);
    }
    return chosen.position;
}

// A destroyed snake still occupies its slot until RemoveSnake, so its id is not handed out while
// its pieces may still carry it. Returns -1 when every slot is taken.
int SnakeSpawner::GetEmptySnakeArrayPos() const {
    for (int i = 0; i < kSnakeSlots; ++i)
        if (!snakes[static_cast<std::size_t>(i)]) return i;
    return -1;
}

// Unlike the slot search, this leaves out snakes that are destroyed but not yet removed.
int SnakeSpawner::GetSnakesRealCount() const {
    return static_cast<int>(std::count_if(snakes.begin(), snakes.end(), [](const auto& s) { return s && !s->isDestroyed; }));
}

// ---- Materials ----

std::shared_ptr<Material> SnakeSpawner::GetMaterial(const Color& color) {
    // Equal colours share one material, so changing a material found here would recolour
    // everything drawn with it.
    for (const auto& m : stockMaterials)
        if (m->color == color) return m;
    // Any alpha other than 1 needs the transparent kind of material.
    const Material& base = color.a != 1 ? *transparentColor : *solidColor;
    auto material = std::make_shared<Material>(Material{base.kind, color, std::nullopt, {}});
    materials.Add(material);
    stockMaterials.push_back(material);
    return material;
}

void SnakeSpawner::ReleaseMaterial(const std::shared_ptr<Material>& material) {
    if (material) materials.Release(material->id);
}

// Releases the last match's materials, then draws a fresh set of bot templates and fills the
// material cache from them. The skin manager must exist by then.
void SnakeSpawner::SetupNewColorTemplatesAndMaterialsForBots() {
    for (const auto& m : stockMaterials) ReleaseMaterial(m);
    stockMaterials.clear();
    stockColorTemplates.clear();

    assert(SkinManager::_instance && "the skin manager is created before the spawner");
    std::vector<std::shared_ptr<ColorTemplate>> pool = SkinManager::_instance->availableColorTemplate;
    // The pool is a copy of the list, so removing entries leaves the catalogue whole. Its second
    // template is kept out of this draw, as are those with more than three colours.
    if (pool.size() > 1) pool.erase(pool.begin() + 1);
    std::erase_if(pool, [](const auto& t) { return t->colors.size() > kMaxBotTemplateColors; });
    assert(pool.size() >= SkinCatalogue::kBotTemplatesPerMatch && "the skin catalogue offers too few bot templates");

    for (std::size_t i = 0; i < SkinCatalogue::kBotTemplatesPerMatch && !pool.empty(); ++i) {
        const int pick = random.Range(0, static_cast<int>(pool.size()));
        // This match's copy: a see-through draw below stays with this match's bots.
        stockColorTemplates.push_back(std::make_shared<ColorTemplate>(*pool[static_cast<std::size_t>(pick)]));
        // Removing the pick keeps a template from being drawn twice in a match.
        pool.erase(pool.begin() + pick);
    }
    for (const auto& t : stockColorTemplates) {
        // Decided before the materials are made, since the alpha settles which kind of material
        // GetMaterial builds.
        if (random.Range(0, kSeeThroughOdds) == 0) {
            for (Color& c : t->colors) c.a = kBotTemplateAlpha;
        }
        // Deliberately appended even when already cached: the cache may list a material twice.
        for (const Color& c : t->colors) stockMaterials.push_back(GetMaterial(c));
    }
}

// The crown entity stays in place and only its material is swapped; a head without one is left
// alone.
void SnakeSpawner::ToggleCrown(ECSSnake& snake, bool toggle) {
    const auto* link = world.TryGet<SnakeCrownData>(snake.snakeHead);
    if (link == nullptr) return;
    if (auto* look = world.TryGet<RenderMaterial>(link->crownEntity)) look->material = toggle ? crown->id : noCrown->id;
}

// ---- Life ----

void SnakeSpawner::PauseSnake(ECSSnake& snake) {
    snake.isPaused = true;
    // A pause borrows the isDead flag: the body then holds its shape and the resize system passes
    // the head over.
    if (auto* head = world.TryGet<SnakeHeadData>(snake.snakeHead)) head->isDead = true;
}

// The snake comes back immune, and the routine started below ends that after the given number of
// seconds.
void SnakeSpawner::UnPauseSnake(ECSSnake& snake, float time) {
    snake.isPaused = false;
    if (auto* head = world.TryGet<SnakeHeadData>(snake.snakeHead)) {
        head->isDead = false;
        head->isImmune = true;
    }
    DisableImmune(snake, time);
}

void SnakeSpawner::PauseAllSnakes() {
    for (const auto& s : snakes)
        if (s) PauseSnake(*s);
}

void SnakeSpawner::UnPauseAllSnakes(float time) {
    for (const auto& s : snakes)
        if (s) UnPauseSnake(*s, time);
}

// All visuals drawn with the snake's sprint material change at once, so no piece has to be
// visited.
void SnakeSpawner::SetGlow(const ECSSnake& snake, const Color& color) {
    if (snake.sprintMat) snake.sprintMat->color = color;
}

// Lights the glow, waits, then puts it out and ends the immunity. It does not grant immunity
// itself; that must already be set on the head. The head is looked up after the wait because it
// may be gone by then. The routine holds a reference to the snake, so it must be stopped before
// the snake goes.
engine::Routine SnakeSpawner::disableImmune(ECSSnake& snake, float timer) {
    SetGlow(snake, Color::White(1));
    co_await engine::WaitForSeconds{timer};
    SetGlow(snake, Color::White(0));
    if (auto* head = world.TryGet<SnakeHeadData>(snake.snakeHead)) head->isImmune = false;
}

void SnakeSpawner::DisableImmune(ECSSnake& snake, float timer) {
    StartCoroutine(disableImmune(snake, timer), ImmuneRoutineName(snake.snakeId));
}

// Only marks the head; no entity is removed here and the slot stays taken until RemoveSnake.
void SnakeSpawner::DestroySnake(ECSSnake& snake) {
    if (auto* head = world.TryGet<SnakeHeadData>(snake.snakeHead)) {
        head->shouldDestroy = true;
        head->isDead = true;
    }
}

void SnakeSpawner::DestroyAllSnakes() {
    StopAllCoroutines();
    for (const auto& s : snakes) {
        if (!s) continue;
        // Set before the head is marked, so that the snake already counts as leaving no food when
        // its destruction is handled.
        s->dontSpawnFood = true;
        DestroySnake(*s);
    }
    SetupNewColorTemplatesAndMaterialsForBots();
}

// Ends the snake's routines, frees its spawn point, gives back its own materials and empties its
// slot. The snake must be the one its slot holds.
void SnakeSpawner::RemoveSnake(ECSSnake& snake) {
    // The snake's routines end with it; they would otherwise keep fading a glow nobody draws.
    StopCoroutine(SprintRoutineName(snake.snakeId));
    StopCoroutine(ImmuneRoutineName(snake.snakeId));
    for (SpawnPoint& point : aiSpawnPoints) {
        if (point.snake.lock().get() == &snake) {
            point.canSpawn = 0;
            point.snake.reset();
        }
    }
    // A default mask's material is not this snake's to give back.
    if (!snake.defaultMask) ReleaseMaterial(snake.maskMat);
    ReleaseMaterial(snake.sprintMat);
    const auto slot = static_cast<std::size_t>(snake.snakeId);
    assert(slot < snakes.size() && snakes[slot].get() == &snake && "RemoveSnake of a snake not in its slot");
    // Comes last, since it may drop the final owner and leave the reference dangling.
    snakes[slot].reset();
}

// A snake already sprinting is left alone, so repeated calls do not start a second routine.
void SnakeSpawner::StartSprint(ECSSnake& snake) {
    if (snake.sprinting) return;
    StartCoroutine(snake.sprint(), SprintRoutineName(snake.snakeId));
}

// ---- Head components ----

void SnakeSpawner::UpdateSnakeHead(const ECSSnake& snake) {
    auto* head = world.TryGet<SnakeHeadData>(snake.snakeHead);
    if (head == nullptr) return;
    head->speed = snake.speed;
    head->speedMultiplier = snake.speedMultiplier;
    // This is the share of the gap to the point ahead that each trail point closes per update.
    head->headDiff = snake.MOVlerpTime;
}

void SnakeSpawner::UpdateSnakeHeadPoints(const ECSSnake& snake) {
    // The resize system reads this component and adds or removes pieces to match.
    if (auto* points = world.TryGet<SnakePointsData>(snake.snakeHead)) points->points = snake.points;
}

// The height is flattened to 0, and a snake without a head gives the origin.
float3 SnakeSpawner::GetSnakeHeadPosition(const ECSSnake& snake) const {
    const auto* t = world.TryGet<engine::Translation>(snake.snakeHead);
    if (t == nullptr) return {};
    return {t->value.x, 0, t->value.z};
}

// Shifts the head, its trail and its pieces by one offset, so the body keeps its shape. Moving the
// head alone would leave the trail behind, to be dragged across the map. A head at x 10 sent to x
// 110 moves everything by 100, and heights stay as they were.
void SnakeSpawner::MoveSnake(const ECSSnake& snake, float3 position) {
    auto* head = world.TryGet<engine::Translation>(snake.snakeHead);
    if (head == nullptr) return;
    const float3 offset{position.x - head->value.x, 0, position.z - head->value.z};
    head->value = head->value + offset;
    if (auto* trail = world.TryGet<SnakeTrail>(snake.snakeHead)) {
        for (SnakePartBuffer& part : *trail) part.savedPosition = part.savedPosition + offset;
    }
    world.Each<engine::Translation, const PieceData>([&](engine::Entity, engine::Translation& t, const PieceData& piece) {
        if (piece.snakeId == snake.snakeId) t.value = t.value + offset;
    });
    // Updated at once, because the choice of spawn points measures its distance from the tracker.
    if (snake.isPlayerSnake) playerTracker.position = {position.x, 0, position.z};
}
