// What the screens show when, what their controls do and what going back does, over whole matches
// of a fresh game, pressed by name as a click, a key, a test or a script would.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/PrefKeys.h"
#include "core/GameClock.h"
#include "game/DuelModeController.h"
#include "game/screens/DuelResultCard.h"
#include "game/screens/GameOverCard.h"
#include "snake/SnakeCollisionSystem.h"
#include "progress/KavenTool.h"
#include "render/ScreensFixture.h"

namespace {

// Presses controls by name on the screen stack and checks which screen is current, which controls
// can be pressed and what going back answers. The stack tells which card stands on top, while
// Parts() tells what the match layer shows, so many tests read both. ControlNames lists the
// pressable controls in stack order, so a comparison fails on a missing, an extra or a moved
// control. Screens change through loading, waits and bursts, so the tests let time pass before
// they read the next state.
std::vector<std::string> ControlNames(const ScreenStack& stack) {
    std::vector<std::string> names;
    for (const ScreenControl& c : stack.Controls()) names.push_back(c.name);
    return names;
}

TEST_F(ScreensTest, BootShowsTheLoadingScreenThenHomeWithNothingOfAMatch) {
    game.Frame();
    EXPECT_EQ(Current(), "loading") << "the sign-in keeps the loading screen up first";
    EXPECT_TRUE(ControlNames(stack).empty()) << "nothing can be pressed behind the loading screen";
    // Asked of the stack directly, because a refused press is the result wanted here.
    EXPECT_FALSE(stack.Press("home.classic"));
    EXPECT_FALSE(gm.isPlayerActive);
    ReachHome();
    // This is the complete list in its order, so a control added to the home screen must be added
    // here too.
    EXPECT_EQ(ControlNames(stack), (std::vector<std::string>{"home.name", "home.classic", "home.duel", "home.team", "home.records", "home.skins", "home.daily", "home.gift",
         "home.achievements", "home.leaderboard", "home.bundle", "home.settings", "home.gear", "publisher.settings", "gift.item.0"}));
    EXPECT_FALSE(Up("match") || Up("gameover"));
}

TEST_F(ScreensTest, AClassicMatchShowsItsLayerAndTheHomeButtonAfterThreeSeconds) {
    ReachHome();
    Press("home.classic");
    EXPECT_EQ(Current(), "match");
    // A copy of the parts at this moment; later checks call Parts() again to see changes.
    MatchLayer::Parts p = Parts();
    EXPECT_TRUE(p.controls && p.scoreboard && !p.teamTotals && !p.duelBoard);
    EXPECT_FALSE(p.homeButton || p.babyBox);
    EXPECT_FALSE(Up("home"));
    Frames(1);
    EXPECT_TRUE(Parts().length) << "the length shows from the first frame";
    Seconds(1.1f);
    EXPECT_TRUE(Parts().babyBox) << "the baby joins after a second";
    // The home button comes after three seconds, so at about 1.1 s the match has nothing to press.
    EXPECT_TRUE(ControlNames(stack).empty());
    // 1.1 + 2 = 3.1 s, just past the three seconds.
    Seconds(2);
    EXPECT_TRUE(Parts().homeButton);
    EXPECT_EQ(ControlNames(stack), (std::vector<std::string>{"match.home"}));

    gm.SnakeSpeedManager(true);
    Frames(1);
    EXPECT_TRUE(Parts().speed);
    gm.SnakeSpeedManager(false);
    Frames(1);
    EXPECT_FALSE(Parts().speed);

    Press("match.home");
    EXPECT_FALSE(gm.isPlayerActive);
    EXPECT_TRUE(RunUntilScreen("home", 5));
}

TEST_F(ScreensTest, TheGameOverCardReplacesTheMatchAndItsButtonsLeadHomeOrIntoTheNextMatch) {
    ReachHome();
    Press("home.classic");
    Seconds(1);
    KillPlayer();
    EXPECT_EQ(Current(), "gameover");
    EXPECT_FALSE(Parts().controls || Parts().scoreboard || Parts().homeButton || Parts().babyBox);
    EXPECT_FALSE(gm.screens.GameOverLenghtText.text.empty()) << "the card shows the last length";
    // The order counts as well as the names, since the keyboard focus walks the controls in it.
    EXPECT_EQ(ControlNames(stack), (std::vector<std::string>{"gameover.replay", "gameover.home"}));

    Press("gameover.replay");
    EXPECT_EQ(Current(), "loading");
    ASSERT_TRUE(RunUntilScreen("match", 3));
    EXPECT_TRUE(gm.isPlayerActive);

    KillPlayer();
    Press("gameover.home");
    EXPECT_EQ(Current(), "loading");
    ASSERT_TRUE(RunUntilScreen("home", 4));
    EXPECT_FALSE(Up("gameover"));
}

TEST_F(ScreensTest, TheGameOverCardWaitsForTheBurstAndShowsTheMatchInNumbers) {
    ReachHome();
    Press("home.classic");
    Seconds(2);
    ASSERT_TRUE(spawner.playerSnake);
    // Destroys the snake through the spawner and not with KillPlayer, after which the other tests
    // find the card already on top; here the wait before it is what gets tested.
    spawner.DestroySnake(*spawner.playerSnake);
    // The canvas is switched on before the stack brings up its card, so an active canvas does not
    // mean that the card can be pressed.
    ASSERT_TRUE(RunUntil([this] { return gm.screens.gameOverCanvas.active; }, 1));
    EXPECT_NE(Current(), "gameover") << "the burst shows first";
    EXPECT_FALSE(stack.Press("gameover.replay"));
    Seconds(0.9f);
    EXPECT_NE(Current(), "gameover");
    // 0.9 s is still too early and 1.1 s is enough, which puts the wait at one second.
    Seconds(0.2f);
    ASSERT_EQ(Current(), "gameover");
    // The cast is to a reference, so a card of another type throws and does not give a null to
    // read from.
    const auto& card = dynamic_cast<const GameOverCard&>(*stack.Current());
    // The time alive is given in ticks and checked within bounds: at least the two seconds played,
    // and less than four.
    EXPECT_GE(card.SurvivalTicks(), 2 * kTicksPerSecond) << "two seconds alive, at least";
    EXPECT_LT(card.SurvivalTicks(), 4 * kTicksPerSecond);
    EXPECT_EQ(card.Kills(), gm.PlayerKills);
    // The best length takes this match into account, so it can equal the last length but not fall
    // below it.
    EXPECT_GE(card.Best(), spawner.lastPoints);
    EXPECT_EQ(card.LengthText(), std::to_string(spawner.lastPoints));
}

TEST_F(ScreensTest, AKillByThePlayerShowsANoticeForTwoSeconds) {
    ReachHome();
    Press("home.classic");
    Seconds(1);
    EXPECT_FALSE(Parts().killNotice);
    auto* kills = game.systems.Get<SnakeCollisionSystem>();
    ASSERT_NE(kills, nullptr);
    int victim = -1;
    // Ends with the last living bot of the list; -1 stays if there is none, and the check below
    // stops the test before it is used as an index.
    for (const auto& s : spawner.snakes)
        if (s && !s->isPlayerSnake && !s->isDestroyed) victim = s->snakeId;
    ASSERT_GE(victim, 0);
    const int before = gm.PlayerKills;
    // Calls the kill handler directly, so no snake has to die and the victim is still in the list
    // when its name is compared.
    kills->onPlayerKill(victim);
    EXPECT_EQ(gm.PlayerKills, before + 1);
    EXPECT_TRUE(Parts().killNotice);
    // A snake's id is also its index in the spawner's list.
    EXPECT_EQ(match.LastKillName(), spawner.snakes[static_cast<std::size_t>(victim)]->snakeName);
    Seconds(1.9f);
    EXPECT_TRUE(Parts().killNotice);
    // 1.9 + 0.2 = 2.1 s, just past the two seconds of the notice.
    Seconds(0.2f);
    EXPECT_FALSE(Parts().killNotice);
}

TEST_F(ScreensTest, GoingBackClosesTheTopCardLeavesAMatchForHomeAndQuitsAtHome) {
    ReachHome();
    struct Step {
        std::function<void()> setUp;
        BackResult expected;
        std::string after;  // the screen once the step has had its effect
    };
    const std::vector<Step> steps = {
        {[] {}, BackResult::Quit, "home"},
        {[this] { Press("home.team"); }, BackResult::Closed, "home"},
        {[this] { Press("home.classic"); }, BackResult::Home, "home"},
        {[this] {
             Press("home.classic");
             KillPlayer();
         },
         BackResult::Home, "home"},
        {[this] {
             Press("home.duel");  // the fourth mode press: the trial-skin offer first
             // The offer's close goes on into the chosen mode, so with or without the offer the
             // step stands in the duel's preparation.
             if (Current() == "freeskin") Press("freeskin.close");
         },
         BackResult::Home, "home"},  // the duel's preparation
        {[this] {
             Press("home.duel");
             // An ASSERT inside a lambda leaves only the lambda, so after a failed wait the loop
             // still goes on to Back.
             ASSERT_TRUE(RunUntil([this] { return Parts().readyCount; }, 6));
         },
         BackResult::Home, "home"},  // the duel's ready count
        {[this] {
             Press("home.duel");
             // The clock follows the preparation and the ready count, hence the longer limit.
             ASSERT_TRUE(RunUntil([this] { return Parts().clock; }, 12));
         },
         BackResult::Home, "home"},  // the fight
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        steps[i].setUp();
        EXPECT_EQ(stack.Back(), steps[i].expected) << "step " << i;
        EXPECT_TRUE(RunUntilScreen(steps[i].after, 5)) << "step " << i << " ends at " << Current();
        EXPECT_FALSE(gm.isPlayerActive) << "going back never starts a mode (step " << i << ")";
        // Nothing of what was left runs on at home: no clock or count over it, no fight starting
        // later, no survival tip a minute on.
        EXPECT_FALSE(Parts().clock || Parts().readyCount || Parts().duelBoard) << "step " << i;
        if (steps[i].after != "home") continue;
        // 65 s is more than the 60 s of play that bring up the survival tip, so a match timer left
        // running would show here.
        Seconds(65);
        EXPECT_EQ(Current(), "home") << "step " << i << ", a minute later";
        EXPECT_FALSE(gm.isPlayerActive) << "step " << i << ", a minute later";
    }
    gm.screens.loadingGUI.Show();
    EXPECT_EQ(stack.Back(), BackResult::None) << "nothing to do behind the loading screen";
}

TEST_F(ScreensTest, ACardStandsAloneOnTopAndOnlyItsControlsCanBePressed) {
    ReachHome();
    Press("home.classic");
    Seconds(1);
    KillPlayer();
    // A second card comes up while the game-over card is still up: only the top one is drawn.
    gm.screens.teamModeCanvas.Show();
    const std::vector<const Screen*> drawn = stack.Drawn();
    // Screens that are not cards may be drawn beneath, so only the cards are counted.
    const auto cards = std::count_if(drawn.begin(), drawn.end(), [](const Screen* s) { return s->IsCard(); });
    EXPECT_EQ(cards, 1);
    EXPECT_EQ(Current(), "gameover") << "the game-over card stands above the team window";
    EXPECT_FALSE(stack.Press("teams.two")) << "a card under the top one takes no presses";
    EXPECT_FALSE(stack.Press("match.home"));
    // The team window was up only for the checks above; it is taken away before the way home at
    // the end.
    gm.screens.teamModeCanvas.Hide();

    // Keyboard focus walks the top card's controls and wraps.
    stack.MoveFocus(1);
    // With nothing focused yet, the first step forward lands on the first control.
    EXPECT_EQ(stack.Focused(), "gameover.replay");
    stack.MoveFocus(1);
    EXPECT_EQ(stack.Focused(), "gameover.home");
    stack.MoveFocus(1);
    // There are two controls, so the third step wraps round to the first, and a step back from
    // there wraps to the last.
    EXPECT_EQ(stack.Focused(), "gameover.replay");
    stack.MoveFocus(-1);
    EXPECT_EQ(stack.Focused(), "gameover.home");
    // The focus is on the home button, so this leaves the card just as pressing it by name would.
    EXPECT_TRUE(stack.PressFocused());
    EXPECT_TRUE(RunUntilScreen("home", 5));
    EXPECT_FALSE(stack.PressFocused()) << "the focused control has gone with its card";
}

TEST_F(ScreensTest, TheFreeSkinCardTakesEveryFourthModePressAndTheBundleOfferEveryFourthWayHome) {
    ReachHome();
    // Every fourth mode press opens the free-skin card, whose close starts the mode; every fourth
    // way home stops at the bundle offer, whose close goes on home.
    int offers = 0;
    // Eight rounds make two full cycles, so both offers have to come twice, at rounds 4 and 8;
    // this shows that the counts go on after the first offer.
    for (int press = 1; press <= 8; ++press) {
        Press("home.classic");
        if (Current() == "freeskin") {
            ++offers;
            EXPECT_FALSE(gm.isPlayerActive) << "press " << press;
            Press("freeskin.close");
        }
        // Holds in all rounds: the match is on either from the press itself or from closing the
        // offer.
        ASSERT_TRUE(gm.isPlayerActive) << "press " << press;
        ASSERT_EQ(Current(), "match") << "press " << press;
        KillPlayer();
        Press("gameover.home");
        if (press % 4 == 0) {
            ASSERT_EQ(Current(), "bundle") << "press " << press;
            Seconds(2.1f);  // its close comes after two seconds
            Press("bundle.close");
        }
        ASSERT_TRUE(RunUntilScreen("home", 5)) << "press " << press << " ends at " << Current();
    }
    EXPECT_FALSE(gm.screens.BundleOfferPage.active);
    EXPECT_EQ(offers, 2);
}

TEST_F(ScreensTest, ADuelShowsItsPreparationCountClockAndResult) {
    ReachHome();
    Press("home.duel");
    EXPECT_EQ(Current(), "duelprep");
    EXPECT_FALSE(Up("home"));
    ASSERT_TRUE(RunUntil([this] { return Parts().readyCount; }, 5));
    EXPECT_FALSE(Up("duelprep"));
    EXPECT_TRUE(Parts().duelBoard && Parts().controls);
    Frames(1);
    EXPECT_FALSE(match.ReadyCountText().empty());
    ASSERT_TRUE(RunUntil([this] { return Parts().clock; }, 6));
    Frames(1);
    EXPECT_FALSE(match.ClockText().empty());
    EXPECT_FALSE(Parts().readyCount);

    KillPlayer();
    EXPECT_EQ(Current(), "duelresult");
    EXPECT_EQ(ControlNames(stack),
              (std::vector<std::string>{"duelresult.continue", "duelresult.replay", "duelresult.home"}))
        << "a lost life offers the continue";
    EXPECT_FALSE(Parts().controls || Parts().clock);

    // This reference is used again after going back, so the card object has to outlive its time on
    // screen.
    const auto& result = dynamic_cast<const DuelResultCard&>(*stack.Current());
    EXPECT_EQ(result.Losses(), 0) << "a lost life is not a lost duel while it may be continued";
    EXPECT_EQ(stack.Back(), BackResult::Home);
    // The loss is written when the duel is left, not when the snake dies: the card showed 0 losses
    // a moment ago and shows 1 after this.
    EXPECT_EQ(game.prefs.Get(kDuelModeLoose), 1) << "going back leaves as the home button does, counting the loss";
    EXPECT_EQ(result.Losses(), 1) << "the card shows the record as it stands";
    ASSERT_TRUE(RunUntilScreen("home", 5));
    EXPECT_FALSE(Parts().duelBoard || Up("duelresult"));
}

TEST_F(ScreensTest, TheTeamButtonOpensTheTeamWindowWhoseButtonsStartATeamMatch) {
    ReachHome();
    Press("home.team");
    ASSERT_EQ(Current(), "teams");
    // Being up and being current are two things: the home screen is still on the stack here, but
    // the team card is the current one and takes the presses.
    EXPECT_TRUE(Up("home")) << "the home screen stays under the card";
    EXPECT_FALSE(stack.Press("home.classic")) << "but cannot be pressed";
    Press("teams.two");
    EXPECT_FALSE(Up("teams"));
    // The match comes up after a while and not with the press, so it is waited for before its
    // parts are read.
    ASSERT_TRUE(RunUntilScreen("match", 4));
    EXPECT_TRUE(Parts().teamTotals);
    EXPECT_FALSE(Parts().scoreboard);
}

} // namespace
