/*
 * Writes the state of a running game as JSON: mode, snakes, orbs, scoreboard and, in team modes,
 * team totals. DumpWorld gathers these from the entity world and from the game's global instances,
 * putting defaults where an instance is absent, and WriteWorldDump puts the result into a file.
 * The ordered JSON type keeps keys in the order they are assigned, so moving a line here changes
 * the layout of the dump. CountOrbs and CanWriteDump do smaller jobs without building a dump.
 */
#include "app/WorldDump.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <system_error>

#include "bots/Population.h"
#include "engine/Components.h"
#include "engine/World.h"
#include "food/FoodSpawner.h"
#include "game/Game.h"
#include "game/GameManager.h"
#include "core/GameMode.h"
#include "snake/Components.h"
#include "snake/SnakeSpawner.h"

namespace {

// Rounded to 1 / `per` of a unit; dividing last gives the double nearest the decimal, which prints short.
double Round(double v, double per) { return std::round(v * per) / per + 0.0; }  // + 0.0 turns -0 into 0
// For places and directions, to hundredths: 3.14159 becomes 3.14.
double Position(float v) { return Round(v, 100); }
// For scales and colour parts, to four places, where hundredths would lose too much.
double Fine(float v) { return Round(v, 10000); }

const char* FoodSpawnTypeName(FoodSpawnType type) { return type == FoodSpawnType::DuelMode ? "DuelMode" : "Normal"; }

// A snake's record may outlast its head entity, so components are looked up on a living head
// alone. Missing ones are written as zero, false or the record's own value, which keeps these keys
// present for dead snakes too; "bot" is the exception.
nlohmann::ordered_json DumpSnake(engine::World& world, const ECSSnake& snake) {
    nlohmann::ordered_json s;
    const engine::Entity head = snake.snakeHead;
    const bool alive = world.IsAlive(head);
    const SnakeHeadData* data = alive ? world.TryGet<SnakeHeadData>(head) : nullptr;
    const SnakePointsData* points = alive ? world.TryGet<SnakePointsData>(head) : nullptr;
    const SnakeHeadPartsData* parts = alive ? world.TryGet<SnakeHeadPartsData>(head) : nullptr;
    const PieceScaleData* scale = alive ? world.TryGet<PieceScaleData>(head) : nullptr;
    const engine::Translation* position = alive ? world.TryGet<engine::Translation>(head) : nullptr;
    const bool hasTrail = alive && world.Has<SnakeTrail>(head);

    s["slot"] = snake.snakeId;
    s["name"] = snake.snakeName;
    s["team"] = snake.team;
    // The head's component comes first; the record's team id stands in when the head is gone.
    s["teamId"] = data != nullptr ? data->teamId : snake.teamId;
    // This is the count on the head entity. The record holds another, written below as
    // published_points.
    s["points"] = points != nullptr ? points->points : 0;
    s["published_points"] = snake.points;
    s["snakeParts"] = parts != nullptr ? parts->snakeParts : 0;
    s["snakeNewParts"] = parts != nullptr ? parts->snakeNewParts : 0;
    // The buffer is read after the check that the head has a trail; without one the length is 0.
    s["trail"] = hasTrail ? world.GetBuffer<SnakePartBuffer>(head).size() : 0;
    s["scale"] = scale != nullptr ? Fine(scale->scaleData) : 0.0;
    s["head"] = position != nullptr ? nlohmann::ordered_json::array({Position(position->value.x), Position(position->value.z)})
                                    : nlohmann::ordered_json::array({0.0, 0.0});
    s["isDead"] = data != nullptr && data->isDead;
    s["isImmune"] = data != nullptr && data->isImmune;
    s["isDestroyed"] = snake.isDestroyed;
    s["player"] = snake.isPlayerSnake;
    s["baby"] = data != nullptr && data->isBabySnake;
    // The snake's own copy of its template, alpha included, and the mask it wears.
    nlohmann::ordered_json colors = nlohmann::ordered_json::array();
    if (snake.colorTemplate) {
        for (const Color& c : snake.colorTemplate->colors)
            colors.push_back(nlohmann::ordered_json::array({Fine(c.r), Fine(c.g), Fine(c.b), Fine(c.a)}));
    }
    s["colors"] = std::move(colors);
    // The default mask and a missing one both come out as null.
    if (!snake.defaultMask && snake.maskMat && snake.maskMat->mask) {
        s["mask"] = nlohmann::ordered_json::array({snake.maskMat->mask->category, snake.maskMat->mask->number});
    } else {
        s["mask"] = nullptr;
    }
    // Written just for heads that carry steering targets. The counter sits on a separate entity,
    // named by target->ai, and is 0 if that has no AIData.
    if (const SnakeHeadTargetData* target = alive ? world.TryGet<SnakeHeadTargetData>(head) : nullptr) {
        const AIData* sensor = world.TryGet<AIData>(target->ai);
        nlohmann::ordered_json bot;
        bot["foodTarget"] = nlohmann::ordered_json::array({Position(target->foodTarget.x), Position(target->foodTarget.z)});
        bot["moveDirection"] =
            nlohmann::ordered_json::array({Position(target->moveDirection.x), Position(target->moveDirection.z)});
        bot["isReachedPosition"] = target->isReachedPosition;
        bot["isAIMoveDirection"] = target->isAIMoveDirection;
        bot["counter"] = sensor != nullptr ? sensor->counter : 0;
        s["bot"] = std::move(bot);
    }
    return s;
}

// The board as it shows the ranking, top first, and who wears the crown.
void DumpScoreboard(nlohmann::ordered_json& out) {
    // Stays an empty array when there is no Population, so the key is there either way.
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    const Population* population = Population::instance;
    const GameManager* gm = GameManager::instance;
    if (population != nullptr) {
        const bool duel = gm != nullptr && gm->IsDuelMode();
        // Duels have their own row limit. A ranking shorter than the limit is written whole.
        const std::size_t shown = duel ? Population::kDuelScoreRows : Population::kScoreRows;
        const auto& ranking = population->Ranking();
        for (std::size_t i = 0; i < ranking.size() && i < shown; ++i) {
            nlohmann::ordered_json row;
            row["name"] = ranking[i].name;
            row["points"] = ranking[i].points;
            rows.push_back(std::move(row));
        }
    }
    out["scoreboard"] = std::move(rows);
    out["crown"] = population != nullptr ? population->lastTopperName : "none";
}

nlohmann::ordered_json DumpOrbs(engine::World& world) {
    int count = 0, permanent = 0;
    int minValue = 0, maxValue = 0;
    float maxDistance = 0;
    world.View<const engine::Translation, const FoodData>().Each(
        [&](const engine::Translation& t, const FoodData& food) {
            // The first orb sets both bounds, since the starting 0 would otherwise win as the
            // minimum: values 3 and 5 give 3 and 5. With no orbs both remain 0.
            minValue = count == 0 ? food.foodValue : std::min(minValue, food.foodValue);
            maxValue = count == 0 ? food.foodValue : std::max(maxValue, food.foodValue);
            ++count;
            if (food.isNewSpawn) ++permanent;
            // Measured from the world's origin in the XZ plane, so height plays no part; the
            // result is rounded to tenths below.
            maxDistance = std::max(maxDistance, engine::Length(engine::XZ(t.value)));
        });
    nlohmann::ordered_json o;
    o["count"] = count;
    o["permanent"] = permanent;
    o["min_value"] = minValue;
    o["max_value"] = maxValue;
    o["max_distance"] = Round(maxDistance, 10);
    return o;
}

} // namespace

nlohmann::ordered_json DumpWorld(Game& game) {
    nlohmann::ordered_json out;
    out["frame"] = game.scene.time.frameCount;
    const GameManager* gm = GameManager::instance;
    out["game_mode"] = GameModeName(gm != nullptr ? gm->gameMode : GameMode::Normal);
    const FoodSpawner* food = FoodSpawner::Instance;
    out["food_spawn_type"] = FoodSpawnTypeName(food != nullptr ? food->foodSpawnType : FoodSpawnType::Normal);
    nlohmann::ordered_json snakes = nlohmann::ordered_json::array();
    if (const SnakeSpawner* spawner = SnakeSpawner::Instance) {
        // Empty entries are skipped, so a snake's place in the array can differ from its index in
        // the spawner.
        for (const auto& snake : spawner->snakes)
            if (snake) snakes.push_back(DumpSnake(game.world, *snake));
    }
    out["snakes"] = std::move(snakes);
    out["orbs"] = DumpOrbs(game.world);
    DumpScoreboard(out);
    // The key is absent outside team modes. Within them A, B and C are each asked for, however
    // many teams play.
    if (gm != nullptr && gm->IsTeamMode()) {
        const Population* population = Population::instance;
        nlohmann::ordered_json totals;
        for (const char* team : {"A", "B", "C"}) totals[team] = population != nullptr ? population->GetTotalTeamScore(team) : 0;
        out["team_totals"] = std::move(totals);
    }
    return out;
}

// Counts by the same isNewSpawn rule as DumpOrbs and works on a const Game. DumpOrbs also requires
// a Translation, so an orb without one is counted here and not there.
OrbCount CountOrbs(const Game& game) {
    OrbCount orbs;
    game.world.Each<const FoodData>([&orbs](engine::Entity, const FoodData& food) {
        ++orbs.count;
        if (food.isNewSpawn) ++orbs.permanent;
    });
    return orbs;
}

// Finds out by opening the file for writing and leaves the disk as it was: existing content is
// kept, and a file made by the test is removed.
bool CanWriteDump(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) {
        error = "--dump: " + file.string() + " is a folder, not a file";
        return false;
    }
    // Must be asked before the stream is opened, because opening creates the file.
    const bool existed = std::filesystem::exists(file, ec);
    // Cleared so that an older error is not reported as the reason. If opening fails and errno is
    // still 0, the message gives no reason.
    errno = 0;
    {
        // Appending nothing leaves a file that is there as it is.
        std::ofstream stream(file, std::ios::binary | std::ios::app);
        if (!stream) {
            const int reason = errno;
            error = "--dump: cannot write " + file.string() + (reason != 0 ? std::string(": ") + std::strerror(reason) : "");
            return false;
        }
    }
    // The stream was closed at the end of the block above, which matters on systems that refuse to
    // delete an open file.
    if (!existed) std::filesystem::remove(file, ec);
    return true;
}

// Opening empties an existing file, so its old content is gone even if the writing then fails.
bool WriteWorldDump(Game& game, const std::filesystem::path& file, std::string& error) {
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    if (!stream) {
        error = "cannot write " + file.string();
        return false;
    }
    stream << DumpWorld(game).dump(2) << '\n';
    // Pushes the buffered text out now, so that a full disk shows up in the check below; an error
    // on closing in the destructor would go unnoticed.
    stream.flush();
    if (!stream) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}
