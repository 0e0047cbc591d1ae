#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "BotsFixture.h"
#include "customisation/SkinManager.h"

using engine::float3;

namespace {

// A bot as it came in: when and with how many points.
struct Arrival {
    double time = 0;
    int points = 0;
    std::string team;
};

// Runs frames and records every snake that takes a slot, freezing it at once so that nobody dies
// and the arena's counts are the plan's own.
std::vector<Arrival> Watch(BotArena& arena, double seconds) {
    std::vector<Arrival> arrivals;
    // By head, since a new snake may take the memory of one just removed.
    std::array<engine::Entity, SnakeSpawner::kSnakeSlots> seen{};
    for (std::size_t i = 0; i < seen.size(); ++i)
        if (const auto& s = arena.spawner.snakes[i]) seen[i] = s->snakeHead;
    const int frames = static_cast<int>(seconds * arena.game.options.framesPerSecond + 0.5);
    for (int f = 0; f < frames; ++f) {
        arena.game.Frame();
        for (std::size_t i = 0; i < seen.size(); ++i) {
            const auto& s = arena.spawner.snakes[i];
            if (!s || s->snakeHead == seen[i]) continue;
            seen[i] = s->snakeHead;
            arrivals.push_back({arena.game.scene.time.time, s->points, s->team});
            arena.spawner.PauseSnake(*s);
        }
    }
    return arrivals;
}

TEST(Population, TheClassicOpeningBringsTheSizeClassesBiggestFirstHalfASecondApart) {
    BotArena arena;
    Population& p = arena.population;
    p.MaxPopulation = 12;
    p.superbig = 1;
    p.reallybig = 1;
    p.big = 1;
    p.medium = 2;
    p.small = 3;
    const std::vector<Arrival> arrivals = Watch(arena, 12);
    ASSERT_EQ(arrivals.size(), 12u) << "the plan's 9 bots, then the top-up up to the cap";

    struct Class {
        int lo, hi;  // [lo, hi)
    };
    const Class plan[] = {{25000, 35000}, {10000, 10001}, {6000, 6001}, {4000, 4001}, {1000, 2000},
                          {1000, 2000},   {150, 500},     {150, 500},   {150, 500}};
    for (std::size_t i = 0; i < std::size(plan); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(arrivals[i].points, plan[i].lo);
        EXPECT_LT(arrivals[i].points, plan[i].hi);
        if (i > 0) {
            EXPECT_NEAR(arrivals[i].time - arrivals[i - 1].time, Population::kSpawnWait, 0.04);
        }
    }
    // The sign-in answer comes a frame after the first; the routine waits half a second before it looks.
    EXPECT_NEAR(arrivals[0].time, Population::kGateWait, 0.1);
    for (std::size_t i = std::size(plan); i < arrivals.size(); ++i) {
        EXPECT_GE(arrivals[i].points, 150);
        EXPECT_LT(arrivals[i].points, 500);
    }
    EXPECT_EQ(arena.spawner.GetSnakesRealCount(), 12);
}

TEST(Population, AtTheCapThePlanRunsThroughWithoutWaitingAndTheTopUpReplacesTheDead) {
    BotArena arena;
    Population& p = arena.population;
    p.MaxPopulation = 3;
    p.superbig = 1;
    p.reallybig = 1;
    p.big = 5;
    p.medium = 5;
    p.small = 5;
    std::vector<Arrival> arrivals = Watch(arena, 2.5);
    ASSERT_EQ(arrivals.size(), 3u);
    EXPECT_EQ(arrivals[2].points, 6000);
    EXPECT_EQ(arena.spawner.GetSnakesRealCount(), 3);

    // Skipped steps take no time: the top-up is already running and fills a freed place within
    // half a second of the dead snake being counted out.
    arena.spawner.DestroySnake(*arena.spawner.snakes[0]);
    arrivals = Watch(arena, 1.5);
    ASSERT_EQ(arrivals.size(), 1u);
    EXPECT_GE(arrivals[0].points, 150);
    EXPECT_LT(arrivals[0].points, 500);
    EXPECT_EQ(arena.spawner.GetSnakesRealCount(), 3);
}

TEST(Population, TheTeamPlansFillTheQuotasAndAlternateTheTeams) {
    struct Case {
        TeamMode mode;
        std::vector<std::string> teams;  // in turn
        std::size_t planned;
    };
    for (const Case& c : {Case{TeamMode::_2x2, {"A", "B"}, 31}, Case{TeamMode::_3x3, {"A", "B", "C"}, 32}}) {
        SCOPED_TRACE(c.teams.size());
        BotArena arena;
        arena.gm.gameMode = GameMode::TeamMode;
        arena.gm.teamMode = c.mode;
        arena.population.MaxPopulation = 38;
        // A wait of half a second is 15 or 16 frames, so the plan's last bot is in by this time.
        const std::vector<Arrival> arrivals = Watch(arena, 0.6 + 0.54 * static_cast<double>(c.planned));
        ASSERT_GE(arrivals.size(), c.planned);
        for (std::size_t i = 0; i < c.planned; ++i) EXPECT_EQ(arrivals[i].team, c.teams[i % c.teams.size()]) << i;
        // The quotas are cumulative classes over the whole arena: "2/4/6/8/11" or "1/3/4/9/14".
        const std::vector<int> opening = c.mode == TeamMode::_2x2
                                             ? std::vector<int>{10000, 10000, 6000, 6000, 4000, 4000, 1, 1, 0, 0, 0}
                                             : std::vector<int>{10000, 6000, 6000, 4000, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0};
        for (std::size_t i = 0; i < opening.size(); ++i) {
            SCOPED_TRACE(i);
            const int points = arrivals[i].points;
            if (opening[i] == 1) {
                EXPECT_TRUE(points >= 1000 && points < 2000) << points;
            } else if (opening[i] == 0) {
                EXPECT_TRUE(points >= 150 && points < 500) << points;
            } else {
                EXPECT_EQ(points, opening[i]);
            }
        }
        // Every quota met: the rest of the plan brings bots of 10000.
        for (std::size_t i = opening.size(); i < c.planned; ++i) EXPECT_EQ(arrivals[i].points, 10000) << i;

        // The top-up then brings small bots to a team below its limit: team A's limit is strict,
        // the others' are not, so they end one above it.
        Watch(arena, 2);
        SnakeManager& manager = *SnakeManager::instance;
        const int limit = c.mode == TeamMode::_2x2 ? 15 : 10;
        EXPECT_EQ(manager.TeamBSnakes, limit + 1);
        if (c.mode == TeamMode::_3x3) {
            EXPECT_EQ(manager.TeamCSnakes, limit + 1);
        }
        const auto teamA = [&] {
            std::vector<std::shared_ptr<ECSSnake>> members;
            for (const auto& s : arena.spawner.snakes)
                if (s && !s->isDestroyed && s->team == "A") members.push_back(s);
            return members;
        };
        for (auto members = teamA(); static_cast<int>(members.size()) > limit; members.pop_back())
            arena.spawner.DestroySnake(*members.back());
        EXPECT_TRUE(Watch(arena, 1.5).empty()) << "team A at its limit gets no bot";
        arena.spawner.DestroySnake(*teamA().back());
        const std::vector<Arrival> refill = Watch(arena, 1.5);
        ASSERT_EQ(refill.size(), 1u);
        EXPECT_EQ(refill[0].team, "A");
        EXPECT_LT(refill[0].points, 500);
    }
}

TEST(Population, NamesDoNotRepeatWithinACycleOfFortyTwo) {
    BotArena arena;
    std::set<std::string_view> defaults(Population::kDefaultNames.begin(), Population::kDefaultNames.end());
    ASSERT_EQ(defaults.size(), 42u);
    // The typographic apostrophe and the white down-pointing triangle, byte for byte.
    for (const char* name : {"What\xE2\x80\x99s this?", "Help! I\xE2\x80\x99m Lost!", "I\xE2\x80\x99m Doomed", "((^\xE2\x96\xBD^))"})
        EXPECT_TRUE(defaults.count(name)) << name;

    arena.population.tempNames.clear();
    for (int cycle = 0; cycle < 2; ++cycle) {
        std::set<std::string> handed;
        for (int i = 0; i < 42; ++i) handed.insert(arena.population.GetRandomName());
        EXPECT_EQ(handed.size(), 42u) << "cycle " << cycle;
        EXPECT_TRUE(std::all_of(handed.begin(), handed.end(), [&](const std::string& n) { return defaults.count(n) == 1; }));
    }
}

TEST(Population, SpawnSnakeRespectsTheCapButTheDuelBotsDoNot) {
    BotArena arena;
    arena.Frames(1);
    arena.population.MaxPopulation = 1;
    EXPECT_TRUE(arena.population.SpawnSnake(300, 0, ""));
    EXPECT_FALSE(arena.population.SpawnSnake(300, 0, ""));

    arena.population.AddSnakesDuel();
    EXPECT_EQ(arena.spawner.GetSnakesRealCount(), 4);
    for (int i = 1; i <= 3; ++i) {
        const auto& bot = arena.spawner.snakes[static_cast<std::size_t>(i)];
        ASSERT_TRUE(bot);
        EXPECT_EQ(bot->points, Population::kDuelBotPoints);
        EXPECT_EQ(arena.spawner.GetSnakeHeadPosition(*bot), arena.game.config.duel.positions[static_cast<std::size_t>(i)]);
        EXPECT_EQ(bot->team, "");
    }
}

TEST(Population, ATeamBotWearsItsTeamsColoursAndAClassicBotAStockTemplate) {
    BotArena arena;
    arena.Frames(1);
    arena.population.MaxPopulation = 10;
    const auto teamBot = arena.population.SpawnSnake(300, 0, "B");
    ASSERT_TRUE(teamBot);
    // Each wears a copy of its template.
    EXPECT_EQ(teamBot->colorTemplate->colors, SkinManager::_instance->GetTeamBasedColorTemplate("B")->colors);
    const auto classic = arena.population.SpawnSnake(300, 0, "");
    ASSERT_TRUE(classic);
    const auto& stock = arena.spawner.stockColorTemplates;
    EXPECT_NE(std::find_if(stock.begin(), stock.end(),
                           [&](const auto& t) { return t->colors == classic->colorTemplate->colors; }),
              stock.end());
}

} // namespace
