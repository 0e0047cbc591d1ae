// The egg balance through the game: its start, its changes and where they are kept, the duel
// win's egg and the payment for masks.
#include <gtest/gtest.h>

#include "RewardsFixture.h"
#include "game/DuelMatch.h"
#include "game/screens/DuelResultCard.h"
#include "game/screens/MessageCard.h"

TEST_F(RewardsTest, TheBalanceStartsAtNineNeverGoesBelowZeroAndIsKeptAcrossLaunches) {
    EXPECT_EQ(Eggs().eggs, 9);
    EXPECT_EQ(Eggs().eggNumber.text, "9");
    // A price above the balance is refused whole: 10 from 9 leaves 9, not 0.
    EXPECT_FALSE(Eggs().DecreaseEgg(10));
    EXPECT_EQ(Eggs().eggs, 9);
    EXPECT_FALSE(game->prefs.HasKey(kEggs)) << "a refusal writes nothing";
    EXPECT_TRUE(Eggs().DecreaseEgg(9));
    EXPECT_EQ(Eggs().eggNumber.text, "0");
    EXPECT_FALSE(Eggs().DecreaseEgg(1));
    // The free gift's video pays through the match controller's egg hook.
    CallHook(game->services.menu.IncreaseEgg, 20);
    EXPECT_EQ(Eggs().eggNumber.text, "20");
    // Start builds a new Game on the same data directory, so the 20 can only have come back from
    // the store, not from memory.
    Start();
    EXPECT_EQ(Eggs().eggs, 20);

    // A stored balance below zero is read back as 0, the same floor that DecreaseEgg keeps while
    // the game runs.
    game->prefs.Set(kEggs, -4);  // a hand-edited store
    Start();
    EXPECT_EQ(Eggs().eggs, 0);
}

TEST_F(RewardsTest, PayingForAMaskUnlocksOnlyWhatEggsBuyAndSaysWhenEggsAreShort) {
    struct Case {
        int balance;
        int price;
        MaskType type;
        bool paid;
        bool unlocked;
        int after;
    };
    const Case cases[] = {
        {9, 15, MaskType::Animals, false, false, 9},
        {29, 15, MaskType::Animals, true, true, 14},
        {15, 15, MaskType::Flags, true, true, 0},
        {20, 10, MaskType::Egg, true, true, 10},
        {20, 10, MaskType::Pro, true, false, 10},  // spent, nothing unlocked
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.balance * 100 + c.price);
        // The balance is set directly so that no row depends on what the row before it spent. A
        // price equal to the balance still pays: 15 from 15 leaves 0.
        Eggs().eggs = c.balance;
        Eggs().eggBuyBox.Show();
        // The refusal in the first row leaves this box up. Unless it is hidden here, the paid rows
        // would fail the check that it shows only on a refusal.
        game->screens.dialogBox.Hide();
        bool unlocked = false;
        EXPECT_EQ(Eggs().YesToBuy({c.price, c.type, [&] { unlocked = true; }}), c.paid);
        EXPECT_EQ(unlocked, c.unlocked);
        EXPECT_EQ(Eggs().eggs, c.after);
        EXPECT_FALSE(Eggs().eggBuyBox.active);
        EXPECT_EQ(game->screens.dialogBox.active, !c.paid);
        if (!c.paid) {
            EXPECT_EQ(Current(), "message");
            EXPECT_EQ(dynamic_cast<const MessageCard&>(*game->screenStack.Current()).Message(),
                      "You need more pet eggs for this mask!");
        }
    }
}

TEST_F(RewardsTest, ADuelWonPaysAnEggThatItsResultAnnouncesAndALossTakesTheBoxAway) {
    DuelMatch m(*game);
    ASSERT_TRUE(m.OpenAndFight());
    for (ECSSnake* bot : m.Others()) m.spawner.DestroySnake(*bot);
    ASSERT_TRUE(m.RunUntil([&] { return m.duel.State() == DuelModeController::DuelState::Won; }, 1));
    m.Seconds(1);
    // One egg on top of the nine a fresh game starts with, in memory and in the store alike.
    EXPECT_EQ(Eggs().eggs, 10);
    EXPECT_EQ(game->prefs.Get(kEggs), 10);
    ASSERT_EQ(Current(), "duelresult");
    EXPECT_TRUE(dynamic_cast<const DuelResultCard&>(*game->screenStack.Current()).ShowsEgg());

    ASSERT_TRUE(Press("duelresult.replay"));
    ASSERT_TRUE(m.RunUntil([&] { return m.duel.State() == DuelModeController::DuelState::Fighting; }, 8));
    m.Seconds(1.2f);
    m.KillPlayer();
    ASSERT_TRUE(m.RunUntil([&] { return m.duel.State() == DuelModeController::DuelState::Lost; }, 1));
    // The balance of 10 from the first duel stays as it was: a loss neither pays an egg nor takes
    // one.
    EXPECT_FALSE(Eggs().duelEggBox.active);
    EXPECT_EQ(Eggs().eggs, 10);
}
