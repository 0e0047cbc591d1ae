/*
 * Plays whole duels frame by frame and checks the state, screens, snakes, food and saved record at
 * each stage. A duel opens with ShowFreeSkinPanel(2) and moves from Preparing through GetReady to
 * Fighting, then to Won or Lost; from a result, continue leads back to GetReady, replay to
 * Preparing and home to Closed. The tests advance time by calling game.Frame(), mostly through
 * DuelMatch, so what a click does at once is checked right after it and what comes later is
 * checked after Seconds or RunUntil. The managers are reached through static instances and the win
 * and loss counts live in game.prefs, so tests that launch the game twice end the first Game
 * before building the second.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "DuelMatch.h"
#include "engine/Components.h"
#include "engine/World.h"
#include "food/FoodSpawner.h"
#include "game/DuelReadyCountdown.h"
#include "core/PrefKeys.h"
#include "core/GameClock.h"
#include "progress/PlayerStatsManager.h"
#include "snake/SnakeCollisionSystem.h"
#include "snake/Components.h"

namespace {

using State = DuelModeController::DuelState;

// GoogleTest builds a new fixture for each TEST_F, so these tests start with their own Game and
// cannot see each other's snakes or record.
struct DuelTest : testing::Test {
    Game game{GameOptions{}};
    // Must stay below game: members are initialised in declaration order, and DuelMatch's
    // constructor dereferences the managers' static instances and runs one frame, which needs a
    // finished Game.
    DuelMatch m{game};

    // Counts the food entities flagged isNewSpawn and leaves the rest out. The total is compared
    // with kDuelFoodCount inside a duel and with the configured foodQuantity once the classic
    // arena is back.
    [[nodiscard]] int PermanentOrbs() {
        int n = 0;
        game.world.View<const FoodData>().Each([&](const FoodData& food) { n += food.isNewSpawn ? 1 : 0; });
        return n;
    }
    // Returns the position by value, so a result kept from before some frames can be compared with
    // the head's position after them.
    [[nodiscard]] engine::float3 HeadOf(const ECSSnake& s) { return game.world.Get<engine::Translation>(s.snakeHead).value; }
};

TEST_F(DuelTest, OpeningClearsTheArenaLaysTheDuelFieldAndFreezesFourSnakesBeforeTheReadyCount) {
    m.Seconds(3);  // bots roam behind the menu
    // More than three bots must be present first; otherwise finding exactly three later would not
    // show that the classic ones were replaced.
    ASSERT_GT(m.Others().size(), 3u);

    m.gm.ShowFreeSkinPanel(2);
    // No frame has run since the call, so these checks cover what opening a duel does at once:
    // state, panels, food type and the camera held still over the arena.
    EXPECT_EQ(m.duel.State(), State::Preparing);
    EXPECT_TRUE(m.gm.screens.duelModeObject.active);
    EXPECT_TRUE(m.gm.IsDuelMode());
    EXPECT_TRUE(m.duel.lookingForPlayersPanel.active);
    EXPECT_FALSE(m.gm.screens.snakeLooknFellBoard.active);
    EXPECT_EQ(FoodSpawner::Instance->foodSpawnType, FoodSpawnType::DuelMode);
    EXPECT_EQ(FoodSpawner::Instance->lastFoodSpawnType, FoodSpawnType::Normal);
    EXPECT_FALSE(m.duel.camera->followEnabled);
    EXPECT_EQ(m.duel.camera->position, (engine::float3{0, 50, 0}));
    EXPECT_EQ(m.duel.camera->orthographicSize, 50);

    // The waits here add up to 2.6 s, which stays below the earliest start at 3 s, so the snakes
    // must still be frozen. The 2 s limit further down then reaches 4.6 s, past the latest start
    // at 4 s.
    m.Seconds(1.6f);
    ASSERT_EQ(m.Others().size(), 3u) << "the classic bots are gone and the three duel bots are in";
    EXPECT_TRUE(m.gm.isPlayerActive);
    EXPECT_EQ(m.Player().points, SnakeSpawner::kDuelPlayerPoints);
    const engine::float3 start = game.config.duel.positions[0];
    EXPECT_NEAR(HeadOf(m.Player()).x, start.x, 1e-3);
    EXPECT_NEAR(HeadOf(m.Player()).z, start.z, 1e-3);
    for (const auto& s : m.spawner.snakes) {
        // The list can hold empty slots and snakes already destroyed; neither has a head to read,
        // so both are skipped before the checks.
        if (!s || s->isDestroyed) continue;
        EXPECT_TRUE(s->isPaused) << s->snakeName;
        EXPECT_TRUE(game.world.Get<SnakeHeadData>(s->snakeHead).isDuelMode) << s->snakeName;
        if (!s->isPlayerSnake) { EXPECT_EQ(s->points, 150) << s->snakeName; }
    }
    EXPECT_EQ(PermanentOrbs(), FoodSpawner::kDuelFoodCount);
    const engine::float3 frozen = HeadOf(m.Player());
    m.Seconds(1.0f);
    EXPECT_EQ(HeadOf(m.Player()), frozen);

    // StartDuel comes 3 to 4 s after the opening.
    ASSERT_TRUE(m.RunUntil([&] { return m.duel.State() == State::GetReady; }, 2));
    EXPECT_FALSE(m.duel.lookingForPlayersPanel.active);
    EXPECT_TRUE(m.gm.screens.duelReadyCount.active);
    EXPECT_TRUE(m.gm.screens.scoreboardCanvas_Duel.active);
    EXPECT_TRUE(m.gm.screens.InGameJoystickCanvas.active);
    EXPECT_FALSE(m.gm.screens.mainMenuCanvas.active);
    EXPECT_FALSE(m.gm.screens.inGameJoystickHomeButton.active);
    EXPECT_FALSE(m.manager.isDuelOn);
}

TEST_F(DuelTest, TheReadyCountShowsWholeSecondsThenSetsTheSnakesFreeAndStartsTheClock) {
    m.gm.ShowFreeSkinPanel(2);
    ASSERT_TRUE(m.RunUntil([&] { return m.duel.State() == State::GetReady; }, 5));
    auto* countdown = game.scene.Find<DuelReadyCountdown>();
    ASSERT_NE(countdown, nullptr);
    std::vector<std::string> shown;
    int frames = 0;
    // The count closes its own panel when it is done, which ends the loop. The limit of 150 frames
    // makes a count that stays open fail the checks below instead of hanging the test.
    while (m.gm.screens.duelReadyCount.active && frames < 150) {
        game.Frame();
        ++frames;
        // Stores the text only when it differs from the last one stored, so many frames showing
        // the same digit give one entry and the list holds the order of the digits.
        if (shown.empty() || shown.back() != countdown->countdownText.text) shown.push_back(countdown->countdownText.text);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1"}));
    // From 3 to below 1 takes two seconds of frames.
    EXPECT_NEAR(frames, 2 * game.options.framesPerSecond, 1);

    EXPECT_EQ(m.duel.State(), State::Fighting);
    EXPECT_TRUE(m.manager.isDuelOn);
    EXPECT_TRUE(m.gm.screens.duelTimer.active);
    for (const auto& s : m.spawner.snakes) {
        if (!s || s->isDestroyed) continue;
        EXPECT_FALSE(s->isPaused) << s->snakeName;
        EXPECT_TRUE(game.world.Get<SnakeHeadData>(s->snakeHead).isImmune) << s->snakeName;
    }
    // The snakes start the fight immune for one second; 1.1 s goes just past it, and the same wait
    // serves the clock checks below.
    m.Seconds(1.1f);
    for (const auto& s : m.spawner.snakes)
        if (s && !s->isDestroyed) { EXPECT_FALSE(game.world.Get<SnakeHeadData>(s->snakeHead).isImmune) << s->snakeName; }
    auto* clock = game.scene.Find<TimerCountdown>();
    // The text is not cut down to the whole seconds left: with a clock of 60, 1.1 s of fighting
    // leaves about 58.9, and the text reads 59.
    EXPECT_EQ(clock->timerText.text, std::to_string(static_cast<int>(game.config.duel.timerCount) - 1));
    EXPECT_NEAR(clock->count, game.config.duel.timerCount - 1.1f, 0.1f);
}

TEST_F(DuelTest, TheLastSnakeStandingWinsAndGoingHomeRestoresTheClassicArena) {
    int eggsPaid = 0;
    // Replaces the reward callback with a counter, so the test can tell that a win calls it
    // exactly once.
    m.duel.rewards.ShowEggsAndGetEggs = [&] { ++eggsPaid; };
    ASSERT_TRUE(m.OpenAndFight());
    // Others() hands back its own list of pointers, so destroying a snake inside the loop does not
    // disturb the iteration, whatever happens to the spawner's list.
    for (ECSSnake* bot : m.Others()) m.spawner.DestroySnake(*bot);
    ASSERT_TRUE(m.RunUntil([&] { return m.duel.State() == State::Won; }, 1));

    EXPECT_FALSE(m.duel.DecidedByClock());
    EXPECT_EQ(game.prefs.Get(kDuelModeWins), 1);
    EXPECT_EQ(game.prefs.Get(kPlayerWon), 1);
    EXPECT_EQ(m.gm.screens.duelModeWinText.text, "1");
    EXPECT_FALSE(m.manager.isDuelOn);
    EXPECT_FALSE(m.spawner.isGameStarted);
    EXPECT_TRUE(m.gm.screens.gameOverDuelCanvas.active);
    EXPECT_TRUE(m.gm.screens.duelWonImage.active);
    EXPECT_FALSE(m.gm.screens.gameOverImage.active);
    EXPECT_FALSE(m.duel.continueBtnDuelMode.active);
    EXPECT_FALSE(m.gm.screens.duelTimer.active);
    EXPECT_FALSE(m.gm.screens.InGameJoystickCanvas.active);
    EXPECT_TRUE(m.gm.screens.inGameJoystickHomeButton.active);
    EXPECT_EQ(eggsPaid, 1);
    m.Seconds(1);
    // The win clears the field; the player's body, taken in a duel, stays frozen until the duel is left.
    EXPECT_TRUE(m.Others().empty());
    EXPECT_TRUE(m.Player().isDuelModeDestroyed);
    EXPECT_FALSE(m.Player().isDestroyed);

    m.duel.homeBtnDuelMode.Click();
    EXPECT_EQ(m.duel.State(), State::Closed);
    EXPECT_FALSE(m.gm.screens.duelModeObject.active);
    EXPECT_FALSE(m.gm.IsDuelMode());
    EXPECT_TRUE(m.duel.camera->followEnabled);
    EXPECT_EQ(m.duel.camera->orthographicSize, game.config.camera.startSize);
    EXPECT_FALSE(m.gm.screens.scoreboardCanvas_Duel.active);
    EXPECT_FALSE(m.gm.screens.gameOverDuelCanvas.active);
    EXPECT_TRUE(m.gm.screens.loadingGUI.active);
    EXPECT_TRUE(m.gm.screens.mainMenuCanvas.active);
    EXPECT_EQ(FoodSpawner::Instance->foodSpawnType, FoodSpawnType::Normal);
    EXPECT_EQ(game.prefs.Get(kDuelModeLoose), 0) << "a won duel is not counted as lost";
    // Going home leaves the loading card up for about a second; by the time it has closed, the
    // frozen body must be destroyed as well.
    m.Seconds(1.05f);
    EXPECT_FALSE(m.gm.screens.loadingGUI.active);
    EXPECT_TRUE(m.Player().isDestroyed);

    m.Seconds(4);
    EXPECT_GT(m.Others().size(), 3u) << "the classic population is back";
    for (const ECSSnake* bot : m.Others()) EXPECT_FALSE(game.world.Get<SnakeHeadData>(bot->snakeHead).isDuelMode);
    EXPECT_EQ(PermanentOrbs(), game.config.food.foodQuantity);
}

TEST_F(DuelTest, ALostLifeFreezesTheBodyAndAContinueRestartsTheClockAtTwentySeconds) {
    // The same Game plays both rounds. A continue has to set the clock to the same value whether
    // the authored time is shorter (10) or longer (60) than that, so it must be able to raise the
    // count as well as lower it.
    for (const float authored : {10.0f, 60.0f}) {
        SCOPED_TRACE(authored);
        game.scene.Find<TimerCountdown>()->timerCount = authored;
        // The first round finds the duel closed and opens it from the menu. The second finds it in
        // Lost, where the first round left it, and goes on through the replay button.
        if (m.duel.State() == State::Closed) {
            ASSERT_TRUE(m.OpenAndFight());
        } else {
            m.duel.replayBtnDuelMode.Click();
            ASSERT_TRUE(m.RunUntil([&] { return m.duel.State() == State::Fighting; }, 8));
        }
        m.Seconds(1.2f);  // past the immune second
        // Read after the fight has begun, because the replay that opens the second round has by
        // then counted the first round's loss: the value is 0 in the first round and 1 in the
        // second.
        const int lostBefore = game.prefs.Get(kDuelModeLoose);
        // The reference is kept across the continue on purpose: the same snake object is revived,
        // not replaced, so its flags and piece count can be compared before and after.
        ECSSnake& player = m.Player();
        const int pieces = player.snakePieces;
        m.KillPlayer();
        ASSERT_TRUE(m.RunUntil([&] { return m.duel.State() == State::Lost; }, 1));

        EXPECT_TRUE(player.isDuelModeDestroyed);
        EXPECT_FALSE(player.isDestroyed);
        EXPECT_TRUE(game.world.IsAlive(player.snakeHead));
        EXPECT_EQ(m.spawner.GetSnakesRealCount(), 4) << "the player still counts as alive";
        EXPECT_EQ(game.prefs.Get(kPlayerWon), 0);
        EXPECT_TRUE(m.gm.screens.gameOverDuelCanvas.active);
        EXPECT_TRUE(m.gm.screens.gameOverImage.active);
        EXPECT_FALSE(m.gm.screens.duelWonImage.active);
        EXPECT_FALSE(m.gm.screens.duelTimer.active);
        EXPECT_TRUE(m.duel.continueBtnDuelMode.active);
        for (const auto& s : m.spawner.snakes)
            if (s && !s->isDestroyed) { EXPECT_TRUE(s->isPaused) << s->snakeName; }
        const engine::float3 frozen = HeadOf(player);
        m.Seconds(2);
        EXPECT_EQ(HeadOf(player), frozen);
        EXPECT_EQ(player.snakePieces, pieces);
        EXPECT_EQ(m.duel.State(), State::Lost) << "nothing decides the duel while the player is down";

        m.duel.continueBtnDuelMode.Click();
        EXPECT_EQ(m.duel.State(), State::GetReady);
        EXPECT_FALSE(m.gm.screens.gameOverDuelCanvas.active);
        EXPECT_TRUE(m.gm.screens.duelReadyCount.active);
        EXPECT_TRUE(m.gm.screens.InGameJoystickCanvas.active);
        // The ready count takes two seconds, so after 2.5 s and one more frame the fight has run
        // for about half a second. The clock must then be at most kExtendedCount and less than one
        // second below it.
        m.Seconds(2.5f);
        m.Frames(1);
        EXPECT_FALSE(player.isDuelModeDestroyed);
        EXPECT_TRUE(m.spawner.isGameStarted);
        EXPECT_TRUE(m.gm.isPlayerActive);
        ASSERT_TRUE(m.gm.screens.duelTimer.active);
        const float count = game.scene.Find<TimerCountdown>()->count;
        EXPECT_LE(count, TimerCountdown::kExtendedCount);
        EXPECT_GT(count, TimerCountdown::kExtendedCount - 1);
        m.Seconds(0.5f);
        EXPECT_NE(HeadOf(player), frozen) << "the player moves again";

        // Lost again, and this time the player gives up: one lost duel on the record.
        m.Seconds(1);
        m.KillPlayer();
        ASSERT_TRUE(m.RunUntil([&] { return m.duel.State() == State::Lost; }, 1));
        // Only the second round goes home, which adds the second loss; the first stays in Lost so
        // that the next pass can use replay.
        if (authored == 60.0f) {
            m.duel.homeBtnDuelMode.Click();
            EXPECT_EQ(game.prefs.Get(kDuelModeLoose), lostBefore + 1);
            EXPECT_EQ(m.gm.screens.duelModeLooseText.text, std::to_string(lostBefore + 1));
            EXPECT_FALSE(m.gm.IsDuelMode());
            m.Seconds(1);
            EXPECT_TRUE(player.isDestroyed) << "going home takes the frozen body away";
        } else {
            // Replay is the next round of the loop; it counts the loss too.
            EXPECT_EQ(lostBefore, 0);
        }
    }
    // The player went down four times but only two losses are recorded: one from the replay and
    // one from going home. A life bought back with continue costs nothing on the record.
    EXPECT_EQ(game.prefs.Get(kDuelModeLoose), 2);
    EXPECT_EQ(game.prefs.Get(kDuelModeWins), 0);
}

// After a lost life the bots stand where the fight left them; a continue brings the player back at
// the duel place whose nearest ball of a living snake is farthest, its body in one piece.
TEST(DuelRespawn, AContinueBringsThePlayerBackAtThePlaceFarthestFromEveryLivingSnake) {
    // The number is the index of the duel place left without a bot. Each case builds its own Game,
    // so bots moved in one case cannot affect the next.
    for (const int free : {3, 1, 0}) {
        SCOPED_TRACE(free);
        Game game{GameOptions{}};
        DuelMatch m{game};
        ASSERT_TRUE(m.OpenAndFight());
        m.Seconds(1.2f);
        ECSSnake& player = m.Player();
        m.KillPlayer();
        ASSERT_TRUE(m.RunUntil([&] { return m.duel.State() == DuelModeController::DuelState::Lost; }, 1));

        // The three bots crowd the other three places.
        const auto places = game.config.duel.positions;
        const std::vector<ECSSnake*> bots = m.Others();
        ASSERT_EQ(bots.size(), 3u);
        // b moves on only when a bot is placed, so the three bots fill the places in order around
        // the gap: with free at 1, bots 0, 1 and 2 go to places 0, 2 and 3. This relies on there
        // being four places for three bots.
        for (std::size_t i = 0, b = 0; i < places.size(); ++i)
            if (static_cast<int>(i) != free) m.spawner.MoveSnake(*bots[b++], places[i]);
        if (free == 0) m.spawner.MoveSnake(*bots[2], places[3] + engine::float3{0, 0, 4});  // two near place 3
        // No frame runs between placing the bots, this call and the click, so the button chooses
        // from the same positions and must land on the same index.
        const int expected = DuelModeController::FarthestFromSnakes(m.spawner, places, &player);
        EXPECT_EQ(expected, free == 0 ? 0 : free);

        const engine::float3 headBefore = game.world.Get<engine::Translation>(player.snakeHead).value;
        // A copy, not a reference, since the continue rewrites the trail in place and the old
        // points are needed for the comparison.
        const SnakeTrail trailBefore = game.world.Get<SnakeTrail>(player.snakeHead);
        m.duel.continueBtnDuelMode.Click();
        const engine::float3 head = game.world.Get<engine::Translation>(player.snakeHead).value;
        EXPECT_NEAR(head.x, places[static_cast<std::size_t>(expected)].x, 1e-3);
        EXPECT_NEAR(head.z, places[static_cast<std::size_t>(expected)].z, 1e-3);
        // The whole trail moved with the head: the body keeps its shape.
        const SnakeTrail& trail = game.world.Get<SnakeTrail>(player.snakeHead);
        ASSERT_EQ(trail.size(), trailBefore.size());
        // Compares shifts rather than positions: if the head went 10 along x, each saved point
        // must have gone 10 along x too. Moving only the head would leave the old points behind
        // and stretch the body between the two places.
        for (std::size_t i = 0; i < trail.size(); ++i) {
            EXPECT_NEAR(trail[i].savedPosition.x - trailBefore[i].savedPosition.x, head.x - headBefore.x, 1e-3);
            EXPECT_NEAR(trail[i].savedPosition.z - trailBefore[i].savedPosition.z, head.z - headBefore.z, 1e-3);
        }
        game.world.Each<const engine::Translation, const PieceData>(
            [&](engine::Entity, const engine::Translation& t, const PieceData& piece) {
                if (piece.snakeId != player.snakeId) return;
                EXPECT_LE(std::fabs(t.value.x), 200.0f);  // nothing left behind far away
            });
        // The fight goes on from there, and the player is not killed on arrival.
        m.Seconds(3.0f);
        EXPECT_EQ(m.duel.State(), DuelModeController::DuelState::Fighting);
        EXPECT_FALSE(player.isDuelModeDestroyed);
    }
}

TEST(DuelRespawn, WithNoOtherSnakeTheFirstPlaceIsTaken) {
    Game game{GameOptions{}};
    DuelMatch m{game};
    const auto places = game.config.duel.positions;
    // Without a snake to measure from, the result is still a usable index and not a marker for
    // nothing found, which matters because it is used to index the places directly.
    EXPECT_EQ(DuelModeController::FarthestFromSnakes(m.spawner, places, nullptr), 0);
}

// The clock runs out with every snake's published points set by the script.
struct ClockCase {
    const char* name;
    int playerPoints;
    // Given to the first bot in Others(); the remaining bots get 100, so this is the highest score
    // among them.
    int bestBotPoints;
    bool playerWins;
};

TEST_F(DuelTest, WhenTheClockRunsOutTheMostPointsWinAndATieGoesToThePlayer) {
    // The cases sit one point either side of a tie, so a comparison that is strict in the wrong
    // direction fails at least one of them.
    const ClockCase cases[] = {
        {"tie", 300, 300, true},
        {"player ahead", 301, 300, true},
        {"bot ahead", 300, 301, false},
    };
    std::vector<long long> reports;
    // Takes the place of the score service and notes each reported score in order, checking on the
    // way that it goes to the duel board.
    m.gm.services.gameService.ReportScore = [&](std::string_view board, long long score, std::function<void(bool)>) {
        EXPECT_EQ(board, m.gm.duelleaderboard);
        reports.push_back(score);
    };
    int wins = 0;
    for (const ClockCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the fight begins, so the clock starts from three seconds; the four second
        // limit below leaves room for it to run out.
        game.scene.Find<TimerCountdown>()->timerCount = 3;
        if (m.duel.State() == State::Closed) {
            ASSERT_TRUE(m.OpenAndFight());
        } else {
            m.duel.replayBtnDuelMode.Click();
            ASSERT_TRUE(m.RunUntil([&] { return m.duel.State() == State::Fighting; }, 8));
        }
        ECSSnake& player = m.Player();
        // Nobody dies on the way: the clock decides.
        auto script = [&] {
            // Run before each frame, not once: points can change during play and the starting
            // immunity ends after about a second, while the clock runs for three. The scripted
            // totals must still stand on the frame that decides the duel.
            player.points = c.playerPoints;
            int i = 0;
            for (ECSSnake* bot : m.Others()) bot->points = i++ == 0 ? c.bestBotPoints : 100;
            for (const auto& s : m.spawner.snakes)
                if (s && !s->isDestroyed) game.world.Get<SnakeHeadData>(s->snakeHead).isImmune = true;
        };
        ASSERT_TRUE(m.RunUntil([&] { return m.duel.State() == State::Won || m.duel.State() == State::Lost; }, 4, script));
        EXPECT_TRUE(m.duel.DecidedByClock());
        EXPECT_FALSE(m.gm.isDuelTimerOver) << "the controller consumed the flag";
        EXPECT_EQ(m.duel.State(), c.playerWins ? State::Won : State::Lost);
        EXPECT_EQ(game.prefs.Get(kPlayerWon), c.playerWins ? 1 : 0);
        if (c.playerWins) {
            ++wins;
            m.Seconds(0.5f);
            EXPECT_TRUE(m.Others().empty());
        } else {
            // Unlike a win, which turns the duel off and clears the bots, losing on time keeps the
            // duel on with its snakes paused. The player was not killed either, so
            // isDuelModeDestroyed stays false.
            EXPECT_TRUE(m.manager.isDuelOn) << "a loss can still be continued";
            for (const auto& s : m.spawner.snakes)
                if (s && !s->isDestroyed) { EXPECT_TRUE(s->isPaused) << s->snakeName; }
            EXPECT_FALSE(player.isDuelModeDestroyed);
            m.Seconds(0.5f);
            EXPECT_FALSE(player.isDestroyed) << "a frozen player keeps its body";
        }
        // The record adds up over the cases in this one Game: 1 after the tie, 2 after the player
        // leads, and still 2 after the loss.
        EXPECT_EQ(game.prefs.Get(kDuelModeWins), wins);
    }
    EXPECT_EQ(reports, (std::vector<long long>{300, 301, 300})) << "every ending reports the player's final points, a frozen loss too";
}

TEST_F(DuelTest, ReplayOpensAFreshDuelFromTheTop) {
    ASSERT_TRUE(m.OpenAndFight());
    for (ECSSnake* bot : m.Others()) m.spawner.DestroySnake(*bot);
    ASSERT_TRUE(m.RunUntil([&] { return m.duel.State() == State::Won; }, 1));
    // Holding a shared_ptr keeps the first player's object in memory after the spawner lets go of
    // it. Its isDestroyed can still be read, and a new snake cannot reuse its address and pass for
    // the old one.
    const std::shared_ptr<ECSSnake> firstPlayer = m.spawner.playerSnake;

    m.duel.replayBtnDuelMode.Click();
    EXPECT_EQ(m.duel.State(), State::Preparing);
    EXPECT_TRUE(m.gm.IsDuelMode());
    EXPECT_TRUE(m.gm.screens.loadingGUI.active);
    EXPECT_FALSE(m.gm.screens.gameOverDuelCanvas.active);
    EXPECT_TRUE(m.gm.screens.gameOverImage.active);
    EXPECT_FALSE(m.gm.screens.duelWonImage.active);
    EXPECT_EQ(FoodSpawner::Instance->foodSpawnType, FoodSpawnType::DuelMode);
    EXPECT_FALSE(m.duel.camera->followEnabled);
    // On a replay the loading card is gone after about half a second, sooner than on the way home.
    m.Seconds(0.55f);
    EXPECT_FALSE(m.gm.screens.loadingGUI.active);

    ASSERT_TRUE(m.RunUntil([&] { return m.duel.State() == State::Fighting; }, 8));
    EXPECT_NE(m.spawner.playerSnake, firstPlayer);
    EXPECT_TRUE(firstPlayer->isDestroyed);
    EXPECT_EQ(m.Others().size(), 3u);
    EXPECT_EQ(m.spawner.GetSnakesRealCount(), 4);
    EXPECT_TRUE(m.manager.isDuelOn);
    EXPECT_EQ(game.prefs.Get(kDuelModeLoose), 0);
}

TEST(DuelRecordTest, TheRecordIsKeptAcrossLaunchesAndShownAtBoot) {
    TempDir dir;
    GameOptions options;
    options.dataDir = dir.path;
    {
        // The inner block ends this first launch, so the Game is destroyed before the next one
        // reads the same data directory.
        Game game(options);
        DuelMatch m(game);
        EXPECT_EQ(m.gm.screens.duelModeWinText.text, "0");
        EXPECT_EQ(m.gm.screens.duelModeLooseText.text, "0");
        ASSERT_TRUE(m.OpenAndFight());
        for (ECSSnake* bot : m.Others()) m.spawner.DestroySnake(*bot);
        ASSERT_TRUE(m.RunUntil([&] { return m.duel.State() == State::Won; }, 1));
        m.duel.replayBtnDuelMode.Click();
        ASSERT_TRUE(m.RunUntil([&] { return m.duel.State() == State::Fighting; }, 8));
        m.Seconds(1.2f);
        m.KillPlayer();
        ASSERT_TRUE(m.RunUntil([&] { return m.duel.State() == State::Lost; }, 1));
        m.duel.homeBtnDuelMode.Click();
    }
    // No DuelMatch is made and no frame is run here, so the texts checked below must have been
    // filled from the saved record while the Game was being built.
    Game game(options);
    EXPECT_EQ(game.prefs.Get(kDuelModeWins), 1);
    EXPECT_EQ(game.prefs.Get(kDuelModeLoose), 1);
    EXPECT_EQ(game.prefs.Get(kPlayerWon), 0);
    EXPECT_EQ(GameManager::instance->screens.duelModeWinText.text, "1");
    EXPECT_EQ(GameManager::instance->screens.duelModeLooseText.text, "1");
}

// Walking out of a duel counts one loss when the duel was under way or lost, by whatever way;
// none before the opponents are out, none for a won duel, however the last duel ended.
TEST(DuelRecordTest, LeavingADuelUnderWayCountsOneLoss) {
    // GoingBack pops the screen stack, HomeButton calls LeaveMatch as during a match, and
    // ResultHome clicks home on the result panel. All three must lead to the same count.
    enum class Way { GoingBack, HomeButton, ResultHome };
    struct Case {
        const char* name;
        bool winFirst;    // a won duel comes first, so "PlayerWon" holds 1
        State leaveIn;    // Preparing, GetReady, Fighting, Lost or Won
        Way way;
        int losses;
    } cases[] = {
        {"back in the fight", false, State::Fighting, Way::GoingBack, 1},
        {"back in the fight after a win", true, State::Fighting, Way::GoingBack, 1},
        {"home in the fight", false, State::Fighting, Way::HomeButton, 1},
        {"back in the ready count", false, State::GetReady, Way::GoingBack, 1},
        {"back while preparing", false, State::Preparing, Way::GoingBack, 0},
        {"lost, then the card's home", false, State::Lost, Way::ResultHome, 1},
        {"lost, then back", false, State::Lost, Way::GoingBack, 1},
        {"won, then back", false, State::Won, Way::GoingBack, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game game{GameOptions{}};
        DuelMatch m(game);
        if (c.winFirst) {
            ASSERT_TRUE(m.OpenAndFight());
            for (ECSSnake* bot : m.Others()) m.spawner.DestroySnake(*bot);
            ASSERT_TRUE(m.RunUntil([&] { return m.duel.State() == State::Won; }, 1));
            // The earlier win is still saved under kPlayerWon while the new duel runs. Leaving
            // must go by the present duel and not by that value, or this loss would be missed.
            m.duel.replayBtnDuelMode.Click();
        } else {
            m.gm.ShowFreeSkinPanel(2);
        }
        // Lost and Won can only be brought about from a fight, so those cases first run to
        // Fighting and are then decided by hand. For Preparing, RunUntil sees the state at once
        // and runs no frame.
        const State reach = c.leaveIn == State::Lost || c.leaveIn == State::Won ? State::Fighting : c.leaveIn;
        ASSERT_TRUE(m.RunUntil([&] { return m.duel.State() == reach; }, 8));
        if (c.leaveIn == State::Lost) {
            m.Seconds(1.2f);
            m.KillPlayer();
        }
        if (c.leaveIn == State::Won)
            for (ECSSnake* bot : m.Others()) m.spawner.DestroySnake(*bot);
        ASSERT_TRUE(m.RunUntil([&] { return m.duel.State() == c.leaveIn; }, 1));
        m.Frames(1);
        if (c.way == Way::GoingBack) game.screenStack.Back();
        if (c.way == Way::HomeButton) m.gm.LeaveMatch();
        if (c.way == Way::ResultHome) m.duel.homeBtnDuelMode.Click();
        m.Seconds(3);
        if (c.leaveIn != State::Preparing) { EXPECT_FALSE(m.gm.IsDuelMode()); }
        EXPECT_EQ(game.prefs.Get(kDuelModeLoose), c.losses);
        EXPECT_EQ(game.prefs.Get(kDuelModeWins), c.winFirst || c.leaveIn == State::Won ? 1 : 0);
        // Home, and nothing of the duel runs on there: no count, no clock, no result later. (The
        // preparation is still behind the boot's loading card here, which takes no going back.)
        if (c.leaveIn == State::Preparing) continue;
        EXPECT_FALSE(m.gm.screens.duelReadyCount.active);
        EXPECT_FALSE(m.gm.screens.duelTimer.active);
        ASSERT_NE(game.screenStack.Current(), nullptr);
        EXPECT_EQ(game.screenStack.Current()->Name(), "home");
        // Long enough for a ready count, or a clock of a minute, to run out if it had been left
        // going. The loss count is then read again to show that nothing was counted a second time.
        m.Seconds(65);
        EXPECT_FALSE(m.gm.screens.gameOverDuelCanvas.active);
        EXPECT_FALSE(m.gm.IsDuelMode());
        EXPECT_EQ(game.screenStack.Current()->Name(), "home");
        EXPECT_EQ(game.prefs.Get(kDuelModeLoose), c.losses);
    }
}

// A duel keeps its own record: its kills and its play again never reach the classic records, and
// the next classic match counts its kills from zero.
TEST(DuelRecordTest, ADuelNeverWritesTheClassicRecords) {
    Game game{GameOptions{}};
    DuelMatch m(game);
    const PlayerStatsManager& stats = *game.scene.Find<PlayerStatsManager>();
    auto* kills = game.systems.Get<SnakeCollisionSystem>();
    ASSERT_NE(kills, nullptr);

    // A classic match with one kill, ended and left for home.
    m.gm.ShowFreeSkinPanel(1);
    ASSERT_TRUE(m.gm.isPlayerActive);
    m.Seconds(2);
    // Calls the kill callback directly, so no collision has to be staged. One call is one kill
    // whatever the argument: passing 5 here still gives a last kill count of 1 below.
    kills->onPlayerKill(5);
    m.KillPlayer();
    ASSERT_TRUE(m.RunUntil([&] { return m.gm.screens.gameOverCanvas.active; }, 1));
    // Taken while the finished classic match is still on screen; these are the values the saved
    // records must keep through the duels that follow.
    const int classicScore = m.spawner.lastPoints;
    const std::int64_t classicTime = m.gm.SurvivalTimeTicks;
    m.gm.OnGameOverPlayButton_2();
    m.Seconds(3);
    ASSERT_EQ(stats.LoadLastKills(), 1);

    // A duel with three kills, won, then played again, then left for home.
    ASSERT_TRUE(m.OpenAndFight());
    // More kills than the classic match had, so if they leaked into the classic records, the best
    // count would rise from 1 to 3.
    for (int i = 0; i < 3; ++i) kills->onPlayerKill(1 + i);
    for (ECSSnake* bot : m.Others()) m.spawner.DestroySnake(*bot);
    ASSERT_TRUE(m.RunUntil([&] { return m.duel.State() == State::Won; }, 1));
    m.duel.replayBtnDuelMode.Click();
    ASSERT_TRUE(m.RunUntil([&] { return m.duel.State() == State::Fighting; }, 8));
    // The replayed duel gets a kill as well and is left in mid fight, so both playing again and
    // walking out are tested as moments when a record might be written.
    kills->onPlayerKill(1);
    game.screenStack.Back();
    m.Seconds(3);
    EXPECT_EQ(stats.LoadLastKills(), 1);
    EXPECT_EQ(stats.LoadLastScore(), classicScore);
    EXPECT_EQ(stats.LoadLastSurvivalTime(), classicTime);
    EXPECT_EQ(stats.LoadBestKills(), 1);

    // The next classic match starts from zero and records its own.
    m.gm.ShowFreeSkinPanel(1);
    // Checked before any frame runs: starting a classic match must itself clear the kills and time
    // left over from the duel.
    EXPECT_EQ(m.gm.PlayerKills, 0);
    EXPECT_EQ(m.gm.SurvivalTimeTicks, 0);
    m.Seconds(1);
    m.KillPlayer();
    ASSERT_TRUE(m.RunUntil([&] { return m.gm.screens.gameOverCanvas.active; }, 1));
    m.gm.OnReplayButtonPressed();
    EXPECT_EQ(stats.LoadLastKills(), 0);
    // This match lasted one second plus the short wait for the result, so its time must be under
    // two seconds. Time carried over from the first match or the duels would push it past that.
    EXPECT_LT(stats.LoadLastSurvivalTime(), 2 * kTicksPerSecond);
}

TEST(DuelRecordTest, ClosingTheGameCountsALostDuelButNotAnUndecidedOne) {
    for (const bool lost : {false, true}) {
        SCOPED_TRACE(lost);
        // Declared before both games, so it is destroyed after them and its path serves both
        // launches.
        TempDir dir;
        GameOptions options;
        options.dataDir = dir.path;
        {
            // Closing the game is this object's destruction at the end of the block. Nobody
            // presses home or replay, so a lost duel has to be counted on that path, while a fight
            // still undecided must leave the record at 0.
            Game game(options);
            DuelMatch m(game);
            ASSERT_TRUE(m.OpenAndFight());
            if (lost) {
                m.Seconds(1.2f);
                m.KillPlayer();
                ASSERT_TRUE(m.RunUntil([&] { return m.duel.State() == State::Lost; }, 1));
            }
        }
        Game game(options);
        EXPECT_EQ(game.prefs.Get(kDuelModeLoose), lost ? 1 : 0);
        EXPECT_EQ(game.scene.Find<PlayerStatsManager>()->LoadLastScore(), 0) << "no classic record";
    }
}

} // namespace
