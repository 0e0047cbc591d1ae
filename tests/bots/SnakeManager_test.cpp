/*
 * Drives the sign-in gate and the end of a duel frame by frame. The sign-in answer arrives between
 * frames and sets the manager's loaded flag, which lets the first bot in and later swaps the
 * loading screen for the menu. The duel tests put recorders in place of the manager's four
 * callbacks, so they check which decision is taken and in what order it is announced.
 */
#include <gtest/gtest.h>

#include <vector>

#include "BotsFixture.h"
#include "core/PrefKeys.h"
#include "progress/LocalGameService.h"

namespace {

// The cast is unchecked, so call this only while an arena exists and its current service is the
// local one.
LocalGameService& Service() { return *static_cast<LocalGameService*>(GameService::current); }

TEST(SignIn, TheAnswerComesBetweenFramesAndOpensTheGateEitherWay) {
    for (const bool success : {true, false}) {
        SCOPED_TRACE(success ? "signed in" : "sign-in failed");
        BotArena arena;
        arena.population.MaxPopulation = 5;
        LocalGameService& service = Service();
        // Both settings must be in place before the first frame, because that frame sends the
        // request.
        service.signInSucceeds = success;
        service.answerDelayFrames = 60;  // a slow service: two seconds
        SnakeManager& manager = *SnakeManager::instance;

        // Asked on the first frame, answered on the 61st.
        arena.Frames(60);
        EXPECT_FALSE(manager.isLoaded);
        EXPECT_EQ(arena.spawner.GetSnakesRealCount(), 0) << "no bot before the answer";
        EXPECT_TRUE(manager.loadingUI.active);
        arena.Frames(1);
        EXPECT_TRUE(manager.isLoaded);
        EXPECT_EQ(arena.gm.services.gameService.isSignedIn, success);
        EXPECT_EQ(service.IsSignedIn(), success);
        EXPECT_EQ(arena.spawner.GetSnakesRealCount(), 1) << "the opening's first bot comes with the answer";

        // The loading screen goes a second and a frame later, the menu shows.
        arena.gm.screens.mainMenuCanvas.Hide();
        arena.Seconds(1);
        EXPECT_TRUE(manager.loadingUI.active);
        arena.Frames(2);
        EXPECT_FALSE(manager.loadingUI.active);
        // The menu was hidden by hand above, so it can be active here only if the end of loading
        // shows it.
        EXPECT_TRUE(arena.gm.screens.mainMenuCanvas.active);
    }
}

TEST(SignIn, AnAnswerNeverArrivesInsideTheRequest) {
    BotArena arena;
    arena.Frames(3);
    bool answered = false;
    Service().Authenticate([&](bool) { answered = true; });
    EXPECT_FALSE(answered);
    arena.Frames(1);
    EXPECT_TRUE(answered);
}

TEST(SignIn, ASecondSnakeManagerLeavesTheFirstInPlace) {
    BotArena arena;
    SnakeManager* first = SnakeManager::instance;
    SnakeManager& second = arena.game.scene.Add<SnakeManager>(arena.game, Service());
    // The copy is marked at once and gone at the end of the frame: it must not be touched after.
    EXPECT_TRUE(second.IsDestroyed());
    arena.Frames(2);
    EXPECT_EQ(SnakeManager::instance, first);
    EXPECT_EQ(arena.game.scene.Find<SnakeManager>(), first);
}

// A duel under way: the player of 200 points and the decisions' calls, recorded.
struct DuelArena : BotArena {
    // The recorders replace the real callbacks, so whatever else the tests see change, such as the
    // win count or the pausing, is the manager's own work. They capture this, so the arena must
    // not be copied or moved.
    DuelArena() {
        manager.duel.DuelModeWon = [this] { calls.push_back("won"); };
        manager.duel.DestroyAllSnakesDuel = [this] { calls.push_back("clear"); };
        manager.duel.GameOverDuel = [this] { calls.push_back("lost"); };
        manager.duel.UpdateDuelModeStates = [this] { calls.push_back("record"); };
        Frames(1);
        player = Player(200, {0, 0, -20});
        // Set last, so that no frame runs with the duel on before the player is there.
        manager.isDuelOn = true;
    }

    SnakeManager& manager = *SnakeManager::instance;
    std::shared_ptr<ECSSnake> player;
    std::vector<std::string> calls;
};

// Against the player's 200 points, bots of 150 and 200 lose and one of 201 wins.
TEST(DuelDecision, WhenTheClockRunsOutATieGoesToThePlayer) {
    struct Case {
        int botPoints;
        bool won;
    };
    for (const Case c : {Case{150, true}, Case{200, true}, Case{201, false}}) {
        SCOPED_TRACE(c.botPoints);
        DuelArena duel;
        const auto bot = duel.Bot(c.botPoints, {40, 0, 20});
        duel.manager.DuelTimerOverDecision();
        if (c.won) {
            EXPECT_EQ(duel.calls, (std::vector<std::string>{"record", "won", "clear"}));
            EXPECT_EQ(duel.game.prefs.Get(kDuelModeWins), 1);
            EXPECT_FALSE(duel.manager.isDuelOn);
        } else {
            EXPECT_EQ(duel.calls, (std::vector<std::string>{"lost"}));
            EXPECT_TRUE(bot->isPaused && duel.player->isPaused) << "every snake is frozen";
            // Only a win ends the duel within this call; after a loss the flag stays set.
            EXPECT_TRUE(duel.manager.isDuelOn);
        }
    }
}

TEST(DuelDecision, ThePlayerWinsAsTheLastSnakeUnlessTheClockIsOver) {
    DuelArena duel;
    const auto bot = duel.StillBot(150, {40, 0, 20});
    duel.Frames(2);
    EXPECT_TRUE(duel.calls.empty());
    // Raised before the bot dies, so the player is never the last snake while the clock is still
    // running.
    duel.gm.isDuelTimerOver = true;
    duel.spawner.DestroySnake(*bot);
    duel.Frames(2);
    EXPECT_TRUE(duel.calls.empty()) << "the clock's decision comes first";
    duel.gm.isDuelTimerOver = false;
    duel.Frames(1);
    // Unlike a win on the clock, this one asks for no clearing of the snakes.
    EXPECT_EQ(duel.calls, (std::vector<std::string>{"record", "won"}));
    EXPECT_FALSE(duel.manager.isDuelOn);
    EXPECT_FALSE(duel.spawner.isGameStarted);
}

} // namespace
