/*
 * Plays whole matches without a window and checks what they report against a second source.
 * PlayHeadless runs one mode in a given data folder, sorts the output lines into matches and
 * summary, and reads the dump back. The tests compare team totals with the points of the snakes,
 * reported duels with the saved record, and the text of two runs with one seed. Each run gets a
 * folder of its own, because the record of duels is kept there and would carry over.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/DuelMatch.h"
#include "engine/PlayerPrefs.h"
#include "app/HeadlessRun.h"
#include "core/PrefKeys.h"

namespace {

using nlohmann::json;

struct PlayedRun {
    std::vector<json> matches;  // the per-match lines
    json summary;
    json dump;
};

PlayedRun PlayHeadless(const std::string& mode, double seconds, std::uint64_t seed, const std::filesystem::path& dir) {
    HeadlessOptions options;
    options.mode = mode;
    options.seconds = seconds;
    options.seed = seed;
    options.dataDir = dir;
    options.dump = dir / "dump.json";
    std::vector<std::string> lines;
    // An EXPECT, because ASSERT needs a function that returns void. After a failed run the code
    // goes on to the parsing below.
    EXPECT_EQ(RunHeadlessMatches(options, [&](const std::string& line) { lines.push_back(line); }), 0);
    PlayedRun run;
    for (const std::string& line : lines) {
        json j = json::parse(line);
        // Only a match line has a "mode" key, so its absence marks the summary.
        if (j.contains("mode")) {
            run.matches.push_back(std::move(j));
        } else {
            run.summary = std::move(j);
        }
    }
    std::ifstream in(options.dump);
    std::stringstream text;
    text << in.rdbuf();
    // Throws on empty text, so a dump that was not written fails the test here.
    run.dump = json::parse(text.str());
    return run;
}

struct ModeCase {
    const char* mode;
    const char* gameMode;       // the dump's game_mode at the end
    std::set<std::string> teams;  // the teams of the bots; empty: no team totals
};

TEST(DuelHeadlessTest, EachModePlaysItsOwnMatchesAndTheDumpShowsTeamTotalsOnlyInTeamMatches) {
    const ModeCase cases[] = {
        {"classic", "Normal", {}},
        {"duel", "DuelMode", {}},
        {"team2", "TeamMode", {"A", "B"}},
        {"team3", "TeamMode", {"A", "B", "C"}},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.mode);
        TempDir dir;
        const PlayedRun run = PlayHeadless(c.mode, 40, 3, dir.path);
        ASSERT_FALSE(run.matches.empty());
        for (const json& match : run.matches) {
            EXPECT_EQ(match["mode"], c.mode);
            EXPECT_EQ(match.contains("won"), std::string(c.mode) == "duel");
        }
        EXPECT_EQ(run.dump["game_mode"], c.gameMode);
        // The dump is const, and operator[] with a missing key is undefined on a const json, so
        // the test must stop here if the totals are not there as expected.
        ASSERT_EQ(run.dump.contains("team_totals"), !c.teams.empty());
        if (c.teams.empty()) continue;

        const json& totals = run.dump["team_totals"];
        std::map<std::string, int> sums;
        for (const json& s : run.dump["snakes"]) {
            const std::string team = s["team"];
            if (s["player"]) { EXPECT_EQ(team, "A"); }
            // Babies are left out before the sum, so the totals must not count their points.
            if (s["baby"]) continue;
            EXPECT_TRUE(c.teams.count(team)) << team;
            sums[team] += s["published_points"].get<int>();
        }
        // A team without snakes gets a 0 from sums[team], so in team2 the dump has to list C with
        // 0.
        for (const char* team : {"A", "B", "C"}) EXPECT_EQ(totals[team], sums[team]) << team;
        // Without these two checks, totals of zero would agree with sums of zero.
        EXPECT_GT(totals["A"].get<int>(), 0);
        EXPECT_GT(totals["B"].get<int>(), 0);
    }
}

TEST(DuelHeadlessTest, EveryReportedDuelIsOnTheRecordAndALossIsReportedAfterItsContinue) {
    TempDir dir;
    const PlayedRun run = PlayHeadless("duel", 300, 6, dir.path);
    int wins = 0, losses = 0;
    for (const json& match : run.matches) {
        const std::string cause = match["cause"];
        EXPECT_TRUE(cause == "elimination" || cause == "clock" || cause == "killed" || cause == "time") << cause;
        // The run ended in the middle of this duel, so it has no result and must not be on the
        // record.
        if (cause == "time") continue;
        if (match["won"]) {
            ++wins;
            EXPECT_NE(cause, "killed");
        } else {
            ++losses;
            // The first loss is continued: the line spans the result pause and the continue's wait.
            EXPECT_GT(match["survival_seconds"].get<double>(), kGameOverPause + DuelModeController::kExtendDelay)
                << match.dump();
        }
    }
    // With no finished duel the comparisons below would pass as 0 against 0.
    ASSERT_GT(wins + losses, 1);
    // A second Game on the same folder has to load the record from disk, which shows that the
    // counts were saved.
    Game game{[&] {
        GameOptions o;
        o.dataDir = dir.path;
        return o;
    }()};
    EXPECT_EQ(game.prefs.Get(kDuelModeWins), wins);
    EXPECT_EQ(game.prefs.Get(kDuelModeLoose), losses);
}

TEST(DuelHeadlessTest, TheSameSeedPlaysTheSameDuelsByteForByte) {
    std::vector<std::string> texts;
    for (int i = 0; i < 2; ++i) {
        TempDir dir;
        HeadlessOptions options;
        options.mode = "duel";
        options.seconds = 120;
        options.seed = 11;
        options.dataDir = dir.path;
        std::string text;
        // The newline keeps the line boundaries in the comparison: "ab", "c" and "a", "bc" would
        // otherwise give the same text.
        ASSERT_EQ(RunHeadlessMatches(options, [&](const std::string& line) { text += line + "\n"; }), 0);
        texts.push_back(text);
    }
    EXPECT_EQ(texts[0], texts[1]);
}

} // namespace
