// What the match screens show when, and what Esc does, over whole matches of a fresh game.
#include <gtest/gtest.h>

#include "game/DuelModeController.h"
#include "core/EventManager.h"
#include "core/PrefKeys.h"
#include "progress/KavenTool.h"
#include "render/ScreensFixture.h"

using render::ui::BackAction;
using render::ui::ScreenPlan;

namespace {

// Plays matches by clicking the buttons of the interface and reads what is on show from ui.Plan(),
// a set of flags for the layers, cards and match parts. A plan kept in a variable is a snapshot,
// so the tests ask for a new one after each step. Some flags change at once with a click, others
// need a frame or a wait, which is why Frames, Seconds and RunUntil stand between the steps. Esc
// goes through ui.Back(), whose answer says what it did: closed a card, left for home, asked to
// quit or nothing.
TEST_F(ScreensTest, BootShowsTheLoadingScreenThenHomeWithNothingOfAMatch) {
    game.Frame();
    EXPECT_TRUE(ui.Plan().loading) << "the sign-in keeps the loading screen up first";
    ReachHome();
    const ScreenPlan p = ui.Plan();
    // The flags are joined with "or", so a single match part left on show fails the check.
    EXPECT_FALSE(p.inMatch || p.controls || p.scoreboard || p.length || p.homeButton || p.gameOver || p.babyBox);
}

TEST_F(ScreensTest, AClassicMatchShowsItsLayerAndTheHomeButtonAfterThreeSeconds) {
    ReachHome();
    ui.classicButton.Click();
    ScreenPlan p = ui.Plan();
    EXPECT_TRUE(p.inMatch && p.controls && p.scoreboard && !p.teamTotals && !p.duelBoard);
    EXPECT_FALSE(p.home);
    EXPECT_FALSE(p.homeButton);
    EXPECT_FALSE(p.babyBox);
    Frames(1);
    EXPECT_TRUE(ui.Plan().length) << "the length shows from the first frame";
    // The waits add up: at about 1.1 s the baby is in and the home button still missing, and after
    // two more seconds, at about 3.1 s, the button's three seconds are over.
    Seconds(1.1f);
    EXPECT_TRUE(ui.Plan().babyBox) << "the baby joins after a second";
    EXPECT_FALSE(ui.Plan().homeButton);
    Seconds(2);
    EXPECT_TRUE(ui.Plan().homeButton);

    gm.SnakeSpeedManager(true);
    // The plan is read a frame after the speed is switched, in both directions.
    Frames(1);
    EXPECT_TRUE(ui.Plan().speed);
    gm.SnakeSpeedManager(false);
    Frames(1);
    EXPECT_FALSE(ui.Plan().speed);
}

TEST_F(ScreensTest, TheGameOverPanelReplacesTheMatchAndItsButtonsLeadHomeOrIntoTheNextMatch) {
    ReachHome();
    ui.classicButton.Click();
    Seconds(1);
    KillPlayer();
    ScreenPlan p = ui.Plan();
    EXPECT_TRUE(p.gameOver);
    EXPECT_FALSE(p.inMatch || p.controls || p.scoreboard || p.homeButton || p.babyBox);
    EXPECT_FALSE(gm.screens.GameOverLenghtText.text.empty()) << "the panel shows the last length";

    ui.replayButton.Click();
    EXPECT_TRUE(ui.Plan().loading);
    // The match layer can be up while the loading screen still covers it, so the wait asks for
    // both conditions.
    ASSERT_TRUE(RunUntil([this] { return ui.Plan().inMatch && !ui.Plan().loading; }, 3));
    EXPECT_TRUE(ui.Plan().controls);
    EXPECT_TRUE(gm.isPlayerActive);

    KillPlayer();
    ui.gameOverHomeButton.Click();
    EXPECT_TRUE(ui.Plan().loading);
    ASSERT_TRUE(RunUntil([this] { return ui.Plan().home && !ui.Plan().loading; }, 4));
    EXPECT_FALSE(ui.Plan().gameOver);
}

TEST_F(ScreensTest, EscClosesTheTopCardLeavesAMatchForHomeAndQuitsAtHome) {
    ReachHome();
    struct Step {
        std::function<void()> setUp;
        BackAction expected;
        std::function<bool()> after;  // holds once the step has had its effect
    };
    // The steps run in this order in one game, and each must end at home because the next set-up
    // starts there. They make two mode presses in all, below the fourth, which would open the
    // free-skin panel.
    const std::vector<Step> steps = {
        {[] {}, BackAction::Quit, [this] { return ui.Plan().home; }},
        {[this] { gm.screens.teamModeCanvas.Show(); }, BackAction::Closed, [this] { return !ui.Plan().teamWindow; }},
        {[this] { ui.classicButton.Click(); }, BackAction::Home,
         [this] { return ui.Plan().home && !ui.Plan().loading && !ui.Plan().inMatch; }},
        {[this] {
             ui.classicButton.Click();
             KillPlayer();
         },
         BackAction::Home, [this] { return ui.Plan().home && !ui.Plan().loading && !ui.Plan().gameOver; }},
        {[this] { gm.screens.BundleOfferPage.Show(); }, BackAction::Closed,
         [this] { return !ui.Plan().bundleOffer && ui.Plan().home && !ui.Plan().loading; }},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        steps[i].setUp();
        EXPECT_EQ(ui.Back(), steps[i].expected) << "step " << i;
        // Back answers at once, but its effect may take some frames behind the loading screen, so
        // the end state is waited for.
        EXPECT_TRUE(RunUntil(steps[i].after, 5)) << "step " << i;
    }
    gm.screens.loadingGUI.Show();
    EXPECT_EQ(ui.Back(), BackAction::None) << "nothing to do behind the loading screen";
}

TEST_F(ScreensTest, TheFreeSkinStandInOpensOnTheFourthPressAndStartsTheChosenModeWhenClosed) {
    ReachHome();
    for (int press = 1; press <= 3; ++press) {
        ui.classicButton.Click();
        ASSERT_TRUE(gm.isPlayerActive) << "press " << press;
        ASSERT_FALSE(ui.Plan().freeSkin);
        // Each round leaves its match by Esc, so the next press starts from the home screen again.
        ASSERT_EQ(ui.Back(), BackAction::Home);
        ASSERT_TRUE(RunUntil([this] { return ui.Plan().home && !ui.Plan().loading; }, 5));
    }
    ui.classicButton.Click();
    EXPECT_TRUE(ui.Plan().freeSkin);
    // On the fourth press the match must wait; the close button below is what starts it.
    EXPECT_FALSE(gm.isPlayerActive);
    ui.freeSkinCloseButton.Click();
    EXPECT_FALSE(ui.Plan().freeSkin);
    EXPECT_TRUE(gm.isPlayerActive) << "closing the panel starts the classic match";
    EXPECT_TRUE(ui.Plan().inMatch);

    // Esc closes it the same way, into the mode that was chosen.
    ASSERT_EQ(ui.Back(), BackAction::Home);
    ASSERT_TRUE(RunUntil([this] { return ui.Plan().home && !ui.Plan().loading; }, 5));
    // Setting the mode and raising the event opens the panel at once, without three more presses
    // to reach the next offer. Mode 2 is the duel, as the last check shows.
    KavenTool::GameMode = 2;
    GlobalObject<EventManager>::Instance().DispatchClientEvent(ClientEventType::OpenFreeSkinPanel);
    ASSERT_TRUE(ui.Plan().freeSkin);
    EXPECT_EQ(ui.Back(), BackAction::Closed);
    EXPECT_TRUE(ui.Plan().lookingForPlayers) << "the duel opens";
}

TEST_F(ScreensTest, ADuelShowsItsPreparationCountClockAndResult) {
    ReachHome();
    ui.duelButton.Click();
    ScreenPlan p = ui.Plan();
    EXPECT_TRUE(p.lookingForPlayers);
    EXPECT_FALSE(p.home);
    // The opponent search ends on its own, so the test waits for the count instead of a fixed
    // time.
    ASSERT_TRUE(RunUntil([this] { return ui.Plan().readyCount; }, 5));
    EXPECT_FALSE(ui.Plan().lookingForPlayers);
    EXPECT_TRUE(ui.Plan().duelBoard && ui.Plan().controls);
    // The count's text is read a frame after its flag comes up; the clock below is handled the
    // same way.
    Frames(1);
    EXPECT_FALSE(ui.ReadyCountText().empty());
    ASSERT_TRUE(RunUntil([this] { return ui.Plan().clock; }, 6));
    Frames(1);
    EXPECT_FALSE(ui.ClockText().empty());
    EXPECT_FALSE(ui.Plan().readyCount);

    KillPlayer();
    p = ui.Plan();
    EXPECT_TRUE(p.duelResult && !p.duelWon && p.duelContinue) << "a lost life offers the continue";
    EXPECT_FALSE(p.controls || p.clock);
    ASSERT_NE(ui.DuelContinueButton(), nullptr);

    EXPECT_EQ(ui.Back(), BackAction::Home);
    // The loss is counted on leaving, even though the continue was still on offer.
    EXPECT_EQ(game.prefs.Get(kDuelModeLoose), 1) << "Esc leaves as the home button does, counting the loss";
    ASSERT_TRUE(RunUntil([this] { return ui.Plan().home && !ui.Plan().loading; }, 5));
    EXPECT_FALSE(ui.Plan().duelBoard || ui.Plan().duelResult);
}

TEST_F(ScreensTest, TheTeamButtonOpensTheTeamWindowWhoseButtonsStartATeamMatch) {
    ReachHome();
    ui.teamButton.Click();
    ASSERT_TRUE(ui.Plan().teamWindow);
    // The window's buttons are reached through a pointer, so it is checked before the click.
    ASSERT_NE(ui.Team2x2Button(), nullptr);
    ui.Team2x2Button()->Click();
    EXPECT_FALSE(ui.Plan().teamWindow);
    ASSERT_TRUE(RunUntil([this] { return ui.Plan().inMatch && !ui.Plan().loading; }, 4));
    EXPECT_TRUE(ui.Plan().teamTotals);
    // A team match shows the team totals in place of the scoreboard, never both.
    EXPECT_FALSE(ui.Plan().scoreboard);
}

} // namespace
