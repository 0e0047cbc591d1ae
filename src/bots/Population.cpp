/*
 * Fills the world with bots, keeps their number up and ranks the snakes on the boards. Starting
 * the behaviour publishes hooks for other code and begins a chain of routines: a wait for the
 * sign-in, a spawn plan chosen by match mode, then an endless top-up. Separately, the fixed step
 * rewrites the classic, duel or team board from the spawner's snake table and, outside team
 * matches, moves the crown. Both halves meet in the SnakeSpawner, which is looked up at each use;
 * without one they do nothing.
 */
#include "bots/Population.h"

#include <algorithm>
#include <cassert>
#include <charconv>

#include "bots/SnakeManager.h"
#include "customisation/MaskManager.h"
#include "customisation/SkinManager.h"
#include "engine/Components.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "core/GameContext.h"
#include "snake/Components.h"
#include "snake/ECSSnake.h"
#include "snake/SnakeSpawner.h"

namespace {

// What a board row with nobody on it shows. (Assigned as a fill: GCC 12 warns falsely about
// copying a short literal into a string at -O3.)
void ShowEmpty(ui::Text& label) { label.text.assign(1, '-'); }

// Writes the number into the label's own room (a number has at most 11 characters).
void ShowNumber(ui::Text& label, int value) {
    // to_chars writes no terminator, so the text ends at the pointer it returns; on an error the
    // label is left empty.
    char digits[16];
    const auto [end, error] = std::to_chars(std::begin(digits), std::end(digits), value);
    label.text.assign(digits, error == std::errc{} ? end : digits);
}

// The routines are started and stopped by these names, so a start and its stop must use the same
// constant.
constexpr std::string_view kPopulationRoutine = "populationRoutine";
constexpr std::string_view kSpawnSnakePopulation = "spawnSnakePopulation";
constexpr std::string_view kCheckSpawnSnake = "checkSpawnSnake";

// Points of the size classes.
constexpr int kGiantMin = 25000, kGiantMax = 35000;
constexpr int kSuperbigPoints = 10000;
constexpr int kReallybigPoints = 6000;
constexpr int kBigPoints = 4000;
constexpr int kMediumMin = 1000, kMediumMax = 2000;
constexpr int kSmallMin = 150, kSmallMax = 500;
// The lower bounds of the five quota classes of a team plan.
constexpr std::array<int, 5> kQuotaClassFloors = {10000, 6000, 4000, 1000, 150};

// One bot in this many wears a mask; a duel bot one in kDuelMaskOdds.
constexpr int kMaskOdds = 4;
constexpr int kDuelMaskOdds = 3;

// Team head-count limits of the top-up. Team A's is strict, the others' are not.
constexpr int k3x3TeamLimit = 10;
constexpr int k2x2TeamLimit = 15;

// A team's place here is also its index in teamTotals_, teamsScore, teamsLabels and the skin
// manager's team templates, so the orders must agree.
constexpr std::array<const char*, 3> kTeamNames = {"A", "B", "C"};

// Splits "q1/q2/q3/q4/q5"; a missing or broken number reads as 0.
std::array<int, 5> ParseQuota(std::string_view numbers) {
    // The zeroes matter: from_chars leaves its target untouched when it finds no number. "2/3"
    // therefore reads as 2, 3, 0, 0, 0, the last three parsed from an empty view.
    std::array<int, 5> q{};
    for (int& value : q) {
        const std::size_t slash = numbers.find('/');
        const std::string_view part = numbers.substr(0, slash);
        std::from_chars(part.data(), part.data() + part.size(), value);
        numbers = slash == std::string_view::npos ? std::string_view{} : numbers.substr(slash + 1);
    }
    return q;
}

} // namespace

Population::Population(GameContext& game) : Behaviour("Population"), game_(game) {
    const SceneConfig::Population& plan = game.config.population;
    small = plan.small;
    medium = plan.medium;
    big = plan.big;
    reallybig = plan.reallybig;
    superbig = plan.superbig;
    MaxPopulation = plan.maxPopulation;
    duelMode_Position = game.config.duel.positions;
    defaultNames.assign(kDefaultNames.begin(), kDefaultNames.end());
    // Room made once for the names a refresh writes, so that it allocates nothing.
    for (auto* board : {&nameText, &scoreText})
        for (ui::Text& label : *board) {
            label.text.reserve(kNameRoom);
            ShowEmpty(label);
        }
    for (auto* board : {&nameTextDuel, &scoreTextDuel})
        for (ui::Text& label : *board) {
            label.text.reserve(kNameRoom);
            ShowEmpty(label);
        }
    topperName.reserve(kNameRoom);
    lastTopperName.reserve(kNameRoom);
    // A record for every snake slot, each with room for its name.
    ranking_.resize(SnakeSpawner::kSnakeSlots);
    for (ScoreEntry& entry : ranking_) entry.name.reserve(kNameRoom);
}

// The hooks capture this object, so they are valid only until OnDestroy replaces them with empty
// ones.
void Population::OnStart() {
    PopulationHooks& hooks = game_.services.population;
    hooks.Initialize = [this] { Initialize(); };
    hooks.StopAllRoutines = [this] { StopAllRoutines(); };
    hooks.StopAllSnakeIncrease = [this] { StopAllSnakeIncrease(); };
    Initialize();
}

void Population::OnDestroy() {
    game_.services.population = {};
}

SnakeSpawner* Population::Spawner() const { return SnakeSpawner::Instance; }

bool Population::DuelMatch() const { return game_.Match().IsDuel(); }

bool Population::TeamMatch() const { return game_.Match().IsTeam(); }

bool Population::ThreeTeams() const {
    return game_.Match().teamMode == TeamMode::_3x3;
}

// ---- Routines ---------------------------------------------------------------------------------

void Population::Initialize() { StartCoroutine(PopulationRoutine(), kPopulationRoutine); }

engine::Routine Population::PopulationRoutine() {
    // The name pool is refilled for each population, so names used up by the previous one are
    // available again. It happens before the sign-in wait, and SpawnPopulation comes last because
    // its bots draw from the pool.
    co_await engine::WaitForSeconds{kGateWait};
    tempNames = defaultNames;
    // Without a snake manager there is no sign-in to wait for.
    co_await engine::WaitUntil{[] { return SnakeManager::instance == nullptr || SnakeManager::instance->isLoaded; }};
    SpawnPopulation();
}

void Population::SpawnPopulation() {
    // Both routines are stopped before the plan starts anew; otherwise an earlier plan or top-up
    // would go on adding snakes beside it.
    StopCoroutine(kCheckSpawnSnake);
    StopCoroutine(kSpawnSnakePopulation);
    StartCoroutine(SpawnSnakePopulation(), kSpawnSnakePopulation);
}

void Population::StopAllRoutines() { StopAllCoroutines(); }

// Stops the plan and the top-up only. A PopulationRoutine still waiting at its gate is not
// affected; StopAllRoutines ends that one too.
void Population::StopAllSnakeIncrease() {
    StopCoroutine(kCheckSpawnSnake);
    StopCoroutine(kSpawnSnakePopulation);
}

// Runs the opening plan one snake at a time, spread out by kSpawnWait. Team matches make a fixed
// number of quota-driven calls, and other matches go through the size classes with the counts from
// the configuration.
engine::Routine Population::SpawnSnakePopulation() {
    engine::Random& random = game_.scene.random;
    if (TeamMatch()) {
        const bool three = ThreeTeams();
        const int calls = three ? k3x3PlanCalls : k2x2PlanCalls;
        const int teams = three ? 3 : 2;
        for (int i = 0; i < calls; ++i) {
            // The teams take turns: with three of them, calls 0, 1, 2, 3 go to A, B, C, A. The
            // wait follows even when the population cap let no snake be made.
            SpawnSnakeAITeam(kTeamNames[static_cast<std::size_t>(i % teams)], three ? k3x3Quota : k2x2Quota);
            co_await engine::WaitForSeconds{kSpawnWait};
        }
    } else {
        // Biggest first; a step that would pass the cap is skipped without its wait.
        const auto atCap = [this] { return Spawner() == nullptr || Spawner()->GetSnakesRealCount() >= MaxPopulation; };
        // Each step is a coroutine that reaches its captures through this routine's frame, so it
        // has to be awaited here and not left running on its own. The cap is tested again for
        // every snake, because snakes may die during the waits and make room.
        const auto step = [&](int count, auto points) -> engine::Routine {
            for (int i = 0; i < count; ++i) {
                if (atCap()) continue;
                SpawnSnake(points(), 0, "");
                co_await engine::WaitForSeconds{kSpawnWait};
            }
        };
        co_await step(1, [&] { return random.Range(kGiantMin, kGiantMax); });
        co_await step(superbig, [] { return kSuperbigPoints; });
        co_await step(reallybig, [] { return kReallybigPoints; });
        co_await step(big, [] { return kBigPoints; });
        co_await step(medium, [&] { return random.Range(kMediumMin, kMediumMax); });
        co_await step(small, [&] { return random.Range(kSmallMin, kSmallMax); });
    }
    // The top-up starts only once the plan has run out, so the two never add snakes at the same
    // time.
    StartCoroutine(CheckSpawnSnake(), kCheckSpawnSnake);
}

// The loop has no end of its own; it runs until the routine is stopped by name or with all the
// others. The first top-up comes at once, the wait after it.
engine::Routine Population::CheckSpawnSnake() {
    for (;;) {
        TopUp();
        co_await engine::WaitForSeconds{kTopUpInterval};
    }
}

// Adds at most one small snake per pass, or one per team in a team match, so losses are made good
// gradually.
void Population::TopUp() {
    SnakeSpawner* spawner = Spawner();
    if (spawner == nullptr) return;
    engine::Random& random = game_.scene.random;
    if (!TeamMatch()) {
        // SpawnSnake tests the cap as well; testing it here keeps a full world from drawing a
        // random number for nothing.
        if (spawner->GetSnakesRealCount() < MaxPopulation) SpawnSnake(random.Range(kSmallMin, kSmallMax), 0, "");
        return;
    }
    SnakeManager* manager = SnakeManager::instance;
    if (manager == nullptr) return;
    manager->CountTeamSnakes();
    if (ThreeTeams()) {
        // With 10 snakes in every team, A gets none while B and C still get one each, since their
        // limit is inclusive. MaxPopulation, tested in SpawnSnake, applies on top of these limits.
        if (manager->TeamASnakes < k3x3TeamLimit) SpawnSnake(random.Range(kSmallMin, kSmallMax), 0, "A");
        if (manager->TeamBSnakes <= k3x3TeamLimit) SpawnSnake(random.Range(kSmallMin, kSmallMax), 0, "B");
        if (manager->TeamCSnakes <= k3x3TeamLimit) SpawnSnake(random.Range(kSmallMin, kSmallMax), 0, "C");
    } else {
        if (manager->TeamASnakes < k2x2TeamLimit) SpawnSnake(random.Range(kSmallMin, kSmallMax), 0, "A");
        if (manager->TeamBSnakes <= k2x2TeamLimit) SpawnSnake(random.Range(kSmallMin, kSmallMax), 0, "B");
    }
}

// ---- Bots -------------------------------------------------------------------------------------

std::optional<MaskPicture> Population::RandomMask(int odds) {
    // The upper bound is exclusive: odds of 4 draw 0 to 3, and only a 0 goes on to a mask. The
    // draw comes before the look for a MaskManager, so it is made whether or not there is one.
    if (game_.scene.random.Range(0, odds) != 0) return std::nullopt;
    if (MaskManager::instance == nullptr) return std::nullopt;
    return MaskManager::instance->GetRandomMask();
}

// The common way in for plan and top-up bots. It returns null when there is no spawner or the
// population is at its cap, and then neither a name nor a random number has been used here. The
// second parameter is ignored.
std::shared_ptr<ECSSnake> Population::SpawnSnake(int points, int /*type*/, std::string team) {
    SnakeSpawner* spawner = Spawner();
    if (spawner == nullptr || spawner->GetSnakesRealCount() >= MaxPopulation) return nullptr;
    std::shared_ptr<ColorTemplate> colors;
    if (team.empty()) {
        assert(!spawner->stockColorTemplates.empty() && "the spawner has no bot colour templates");
        colors = spawner->stockColorTemplates[static_cast<std::size_t>(
            game_.scene.random.Range(0, static_cast<int>(spawner->stockColorTemplates.size())))];
    } else if (SkinManager::_instance != nullptr) {
        // Without a SkinManager the template stays null and is handed to the spawner like that.
        colors = SkinManager::_instance->GetTeamBasedColorTemplate(team);
    }
    // Mask and name are drawn in statements of their own: as arguments of the call below their
    // order would be unspecified, and the same random sequence could then give different bots.
    const std::optional<MaskPicture> mask = RandomMask(kMaskOdds);
    std::string name = GetRandomName();
    return spawner->CreateNewSnake(points, std::move(name), {}, std::move(colors), mask, false, std::move(team), false);
}

// Chooses the size of the next team bot as the first class that is below its quota, biggest first.
// The tally runs over the snakes of all teams, not just those of `team`.
std::shared_ptr<ECSSnake> Population::SpawnSnakeAITeam(std::string team, std::string_view numbers) {
    const std::array<int, 5> quota = ParseQuota(numbers);
    std::array<int, 5> counts{};
    if (const SnakeSpawner* spawner = Spawner()) {
        for (const auto& s : spawner->snakes) {
            if (!s || s->isDestroyed) continue;
            // The classes are cumulative, as each has only a floor: a snake of 6500 points counts
            // for 6000, 4000, 1000 and 150 but not for 10000. With quotas 1/2/3/4/5 and a single
            // snake of 12000, the counts are 1/1/1/1/1, so the second class is short and the bot
            // gets 6000 points.
            for (std::size_t k = 0; k < counts.size(); ++k)
                if (s->points >= kQuotaClassFloors[k]) ++counts[k];
        }
    }
    engine::Random& random = game_.scene.random;
    // Also the size used when every quota is met, so each call asks for a snake whatever the
    // tally.
    int points = kSuperbigPoints;
    if (counts[0] < quota[0]) points = kSuperbigPoints;
    else if (counts[1] < quota[1]) points = kReallybigPoints;
    else if (counts[2] < quota[2]) points = kBigPoints;
    else if (counts[3] < quota[3]) points = random.Range(kMediumMin, kMediumMax);
    else if (counts[4] < quota[4]) points = random.Range(kSmallMin, kSmallMax);
    return SpawnSnake(points, 0, std::move(team));
}

// Creates the duel bots directly through the spawner, so unlike SpawnSnake it does not look at
// MaxPopulation.
void Population::AddSnakesDuel() {
    SnakeSpawner* spawner = Spawner();
    if (spawner == nullptr) return;
    engine::Random& random = game_.scene.random;
    for (int i = 0; i < kDuelBots; ++i) {
        assert(!spawner->stockColorTemplates.empty() && "the spawner has no bot colour templates");
        auto colors = spawner->stockColorTemplates[static_cast<std::size_t>(
            random.Range(0, static_cast<int>(spawner->stockColorTemplates.size())))];
        const std::optional<MaskPicture> mask = RandomMask(kDuelMaskOdds);
        std::string name = GetRandomName();
        // Bots take positions 1 to kDuelBots, leaving position 0 unused here; the configured list
        // therefore needs at least kDuelBots + 1 entries.
        spawner->CreateNewSnake(kDuelBotPoints, std::move(name), duelMode_Position[static_cast<std::size_t>(i + 1)],
                                std::move(colors), mask, false, "", false);
    }
}

// Draws without putting back, so a name comes up again only when the list repeats it or the pool
// has been refilled. The result is empty only if there are no default names.
std::string Population::GetRandomName() {
    // This also covers a call made before PopulationRoutine has filled the pool.
    if (tempNames.empty()) tempNames = defaultNames;
    if (tempNames.empty()) return {};
    const auto index = static_cast<std::size_t>(game_.scene.random.Range(0, static_cast<int>(tempNames.size())));
    // The name is moved out before its emptied slot is erased; the other order would take the
    // neighbour's name.
    std::string name = std::move(tempNames[index]);
    tempNames.erase(tempNames.begin() + static_cast<std::ptrdiff_t>(index));
    return name;
}

// ---- Scoreboard -------------------------------------------------------------------------------

void Population::FixedUpdate() {
    const SnakeSpawner* spawner = Spawner();
    // Leaving before the increment holds the counter still while there are no snakes, so the
    // refresh rhythm resumes where it stopped.
    if (spawner == nullptr || spawner->GetSnakesRealCount() == 0) return;
    if (updateScoreFrequency % kScoreEverySteps == 0) UpdateScoreBoard();
    ++updateScoreFrequency;
}

// Rebuilds the board in a fixed order: collect, sort, show, note the player's rank, then move the
// crown. Each stage reads what the one before it left.
void Population::UpdateScoreBoard() {
    const SnakeSpawner* spawner = Spawner();
    if (spawner == nullptr) return;
    const bool duel = DuelMatch();
    // At or below kFrozenBoardAt snakes a classic or team board keeps its last content, and the
    // crown and the player's rank stay as they were. A duel is exempt and refreshes with however
    // few snakes it has.
    if (spawner->GetSnakesRealCount() <= kFrozenBoardAt && !duel) return;
    if (TeamMatch()) {
        UpdateTeamBoard();
        return;
    }

    // The records are written over last refresh's, whose names keep their room, and sorted in
    // place by insertion (stable, and there are at most 40): a refresh allocates nothing.
    std::size_t ranked = 0;
    for (const auto& s : spawner->snakes) {
        if (!s || s->isDestroyed) continue;
        const auto recorded = ranking_.begin() + static_cast<std::ptrdiff_t>(ranked);
        // Only the records written in this pass are searched, since those behind them still hold
        // the last refresh. Of several snakes with one name, the first in the table gets the row.
        const bool known = std::any_of(ranking_.begin(), recorded, [&](const ScoreEntry& e) { return e.name == s->snakeName; });
        if (known) continue;
        if (ranked == ranking_.size()) ranking_.emplace_back().name.reserve(kNameRoom);  // made up front
        ScoreEntry& entry = ranking_[ranked++];
        entry.name.assign(s->snakeName);
        entry.points = s->points;
        entry.isPlayer = s->isPlayerSnake;
    }
    // Records from this index on are leftovers and not part of the ranking; the count has to be
    // set before the ranking is read below.
    ranked_ = ranked;
    // Swapping two records swaps their names' rooms: no name is copied.
    const auto swap = [](ScoreEntry& a, ScoreEntry& b) {
        a.name.swap(b.name);
        std::swap(a.points, b.points);
        std::swap(a.isPlayer, b.isPlayer);
    };
    // Descending by points. From 209, 500, 500 the first pass gives 500, 209, 500 and the second
    // 500, 500, 209; the strict comparison stops there, so snakes with equal points keep their
    // table order.
    for (std::size_t i = 1; i < ranked; ++i) {
        for (std::size_t j = i; j > 0 && ranking_[j - 1].points < ranking_[j].points; --j) swap(ranking_[j - 1], ranking_[j]);
    }
    const std::span<const ScoreEntry> ranking = Ranking();

    // Generic so that one body serves both boards, whatever their number of rows. Rows beyond the
    // ranking are reset, or they would go on showing snakes that have left.
    const auto fill = [&ranking](auto& names, auto& scores) {
        for (std::size_t j = 0; j < names.size(); ++j) {
            if (j < ranking.size()) {
                names[j].text.assign(ranking[j].name);
                ShowNumber(scores[j], ranking[j].points);
            } else {
                ShowEmpty(names[j]);
                ShowEmpty(scores[j]);
            }
        }
    };
    if (duel) {
        fill(nameTextDuel, scoreTextDuel);
    } else {
        fill(nameText, scoreText);
    }

    // The rank is stored together with the head it belongs to, which lets LastPlayerRank tell this
    // snake from a later one.
    if (const int rank = PlayerRank(); rank > 0 && spawner->playerSnake) {
        rankedPlayerHead_ = spawner->playerSnake->snakeHead;
        lastPlayerRank_ = rank;
    }

    // An empty ranking leaves the previous leader's name in place.
    if (!ranking.empty()) topperName.assign(ranking.front().name);
    // The crown follows the snake: a new leader may bear the name of the last.
    const ECSSnake* leader = FirstLiveNamed(topperName);
    if (lastTopperName != topperName || (leader != nullptr && leader->snakeHead != crownedHead_))
        UpdateCrownedSnake(topperName);
    // Comes after the crown has been moved, because it reads from the world who wears it.
    UpdateTopOneTracking();
}

void Population::UpdateTeamBoard() {
    const bool three = ThreeTeams();
    const int teams = three ? 3 : 2;
    // Cleared first, so the third total is 0 in a match of two teams.
    teamTotals_ = {};
    for (int k = 0; k < teams; ++k) {
        const auto i = static_cast<std::size_t>(k);
        teamTotals_[i] = GetTotalTeamScore(kTeamNames[i]);
        ShowNumber(teamsScore[i], teamTotals_[i]);
        if (SkinManager::_instance != nullptr && i < SkinManager::_instance->teamBasedColorTemplate.size()) {
            const auto& colors = SkinManager::_instance->teamBasedColorTemplate[i];
            if (colors && !colors->colors.empty()) teamsScore[i].color = teamsLabels[i].color = colors->colors.front();
        }
    }
    teamsScoreObj[2].SetActive(three);
}

// Does not test isDestroyed, unlike the ranking: a destroyed snake's points count for its team as
// long as it is in the table.
int Population::GetTotalTeamScore(std::string_view team) const {
    const SnakeSpawner* spawner = Spawner();
    if (spawner == nullptr) return 0;
    int total = 0;
    for (const auto& s : spawner->snakes)
        if (s && s->team == team) total += s->points;
    return total;
}

void Population::UpdateCrownedSnake(const std::string& name) {
    SnakeSpawner* spawner = Spawner();
    // `name` may be topperName itself.
    if (spawner != nullptr) {
        ECSSnake* leader = FirstLiveNamed(name);
        // The old wearer is found by its head and not by name, which two snakes may share. The
        // leader is passed over, so a crown that stays is not taken off and put on again.
        for (const auto& s : spawner->snakes) {
            if (s && s.get() != leader && s->snakeHead == crownedHead_) spawner->ToggleCrown(*s, false);
        }
        if (leader != nullptr) spawner->ToggleCrown(*leader, true);
        // With no live snake of that name, no head is on record as crowned.
        crownedHead_ = leader != nullptr ? leader->snakeHead : engine::Entity{};
    }
    if (&name != &topperName) topperName.assign(name);
    // Brings both names level, so UpdateScoreBoard calls again only for a new name or a new head.
    lastTopperName.assign(topperName);
}

// Searches in table order and skips destroyed snakes, just as the ranking does, so for a ranked
// name it finds the very snake that holds the row. The pointer is borrowed from the table and
// should not be kept.
ECSSnake* Population::FirstLiveNamed(const std::string& name) const {
    const SnakeSpawner* spawner = Spawner();
    if (spawner == nullptr) return nullptr;
    for (const auto& s : spawner->snakes)
        if (s && !s->isDestroyed && s->snakeName == name) return s.get();
    return nullptr;
}

void Population::UpdateTopOneTracking() {
    const MatchState& match = game_.Match();
    const SnakeSpawner* spawner = Spawner();
    if (spawner == nullptr) return;
    // Only classic matches write the records; a duel's crowned time would be carried into the next.
    bool wearsCrown = false;
    const ECSSnake* player = spawner->playerSnake.get();
    if (!match.IsDuel() && match.isPlayerActive && player != nullptr && !player->isDestroyed) {
        const engine::World& world = game_.world;
        // The crown counts by its look: the head must link to an entity that has the spawner's
        // crown material. A missing link, entity or material simply means no crown.
        if (const auto* link = world.TryGet<SnakeCrownData>(player->snakeHead)) {
            const auto* look = world.TryGet<RenderMaterial>(link->crownEntity);
            wearsCrown = look != nullptr && spawner->crown && look->material == spawner->crown->id;
        }
    }
    // Only a change of the crown starts or stops the timing, so a game over (which stops it) and
    // a crown that stays where it is leave it alone.
    if (wearsCrown == playerWearsCrown_) return;
    // Recorded before the hook is called, so later refreshes with the same state return above.
    playerWearsCrown_ = wearsCrown;
    if (wearsCrown) {
        CallHook(game_.services.controller.StartTopOneTracking);
    } else {
        CallHook(game_.services.controller.StopTopOneTracking);
    }
}

// Ranks start at 1; 0 means the player has no record in the ranking.
int Population::PlayerRank() const {
    const std::span<const ScoreEntry> ranking = Ranking();
    for (std::size_t i = 0; i < ranking.size(); ++i)
        if (ranking[i].isPlayer) return static_cast<int>(i) + 1;
    return 0;
}

// Gives the rank from the last refresh that listed the player, even if the snake has since dropped
// out of the ranking. A player with a different head gets 0 until it has been ranked itself, so it
// does not inherit its predecessor's place.
int Population::LastPlayerRank() const {
    const SnakeSpawner* spawner = Spawner();
    if (spawner == nullptr || !spawner->playerSnake || spawner->playerSnake->snakeHead != rankedPlayerHead_) return 0;
    return lastPlayerRank_;
}
