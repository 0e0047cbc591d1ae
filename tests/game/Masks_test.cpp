// The masks half of the customisation screen through a fresh game: the tabs and their
// interstitials, the pages, the prices and locks, paying eggs, the pro masks, no mask, and the
// mask the next match's snake wears.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/PrefKeys.h"
#include "customisation/LooknFeelDisplay.h"
#include "customisation/MaskGUIScript.h"
#include "customisation/MaskManager.h"
#include "progress/AchievementManager.h"
#include "progress/LocalGameService.h"
#include "render/ScreensFixture.h"
#include "rewards/EggsManager.h"

namespace {

// Drives the mask screen of a whole game by pressing named controls, then reads the outcome from
// the mask icons, the preview snake, the stored preferences and, once a match starts, the snakes
// in the arena. Each test enters through OpenMasks, which puts a counter in place of the
// interstitial request. The icon list holds the masks of the tab on show, so a test presses a tab
// before it asks for one of its icons. The references to the preview, the masks and the eggs are
// bound while the fixture is built, so these objects must exist as soon as the game does.
struct MasksTest : ScreensTest {
    LooknFeelDisplay& preview = *game.scene.Find<LooknFeelDisplay>();
    MaskGUIScript& masks = *game.scene.Find<MaskGUIScript>();
    EggsManager& eggs = *EggsManager::instance;
    int interstitials = 0;

    void OpenMasks() {
        ReachHome();
        game.services.ads.ShowInterstitial = [this] { ++interstitials; };
        Press("home.skins");
        Press("skins.masks");
        ASSERT_EQ(Current(), "masks");
        // Opening the screen can request interstitials of its own, as the last test here counts,
        // so the counter starts again once the masks are on show.
        interstitials = 0;
    }
    // Looks an icon up by its mask number, not by its place in the list. An unknown number fails
    // the test but still returns the first icon, so the caller has a valid reference; that needs a
    // list that isn't empty. Fetch the icon again after a tab press, since the list is filled anew
    // for each tab.
    [[nodiscard]] const MaskSelector& Icon(int n) const {
        for (const auto& icon : masks.allMaskSelector)
            if (icon->maskID == n) return *icon;
        ADD_FAILURE() << "no icon " << n;
        return *masks.allMaskSelector.front();
    }
    // The marker text for a closed dialog keeps a message left over from an earlier dialog from
    // passing as the current one.
    [[nodiscard]] std::string Dialog() const {
        return game.screens.dialogBox.active ? game.screens.dialogMessage.text : std::string("(no dialog)");
    }
};

TEST_F(MasksTest, EachTabHoldsItsMasksInPagesOfFourAndMoreThanTwoPages) {
    OpenMasks();
    struct Case {
        int tab;
        std::vector<int> pages;
    };
    // Each row gives the masks on each page: tab 4 has 4 + 4 + 1 = 9 masks on three pages, and 9
    // must also be its category size.
    const std::vector<Case> cases = {
        {0, {4, 4, 4, 4, 4, 4, 4}}, {1, {4, 4, 4, 4, 4}}, {2, {4, 4, 4}},
        {3, {4, 4, 4, 4, 4, 4}},    {4, {4, 4, 1}},       {5, {4, 4, 2}},
    };
    for (const Case& c : cases) {
        Press("masks.tab." + std::to_string(c.tab));
        EXPECT_EQ(masks.PageSizes(), c.pages) << "tab " << c.tab;
        EXPECT_EQ(masks.scrollRect.PageCount(), static_cast<int>(c.pages.size()));
        EXPECT_EQ(masks.scrollRect.Page(), 0) << "a tab opens on its first page";
        EXPECT_EQ(static_cast<int>(masks.allMaskSelector.size()), MaskManager::CategorySize(c.tab));
    }
    // The arrows page and stop at the ends; a new tab goes back to the first page at once.
    Press("masks.next");
    // The loop ended on tab 5 with its pages of 4, 4 and 2, so two presses lead to page index 2,
    // the last.
    Press("masks.next");
    EXPECT_EQ(masks.scrollRect.Page(), 2);
    EXPECT_FALSE(stack.Press("masks.next")) << "no page after the last";
    Press("masks.tab.0");
    EXPECT_EQ(masks.scrollRect.Page(), 0);
    // The position is checked besides the page, because a list still sliding back would not be at
    // 0 yet.
    EXPECT_EQ(masks.scrollRect.Position(), 0);
    EXPECT_FALSE(masks.scrollSnap) << "the snapping waits a moment after a rebuild";
    Frames(2);
    EXPECT_TRUE(masks.scrollSnap);
}

TEST_F(MasksTest, PricesAndBadgesFollowTheMaskNumberAndTheFreeEggMasksAreWrittenWhenShown) {
    // The key must be missing before the screen opens; otherwise the value found at the end would
    // not prove that showing the masks wrote it.
    EXPECT_FALSE(game.prefs.HasKey(FamilyPref(kEggMasks, 0).key));
    OpenMasks();
    struct Case {
        int tab, mask;
        bool badge;
        int price;
    };
    // The price is not one per tab: in tab 5, mask 9 costs 50, masks 5 and 7 cost 15, and masks 6
    // and 2 cost 10. The price of 0 in the rows without a badge is a filler and is not compared.
    const std::vector<Case> cases = {
        {5, 9, true, 50}, {5, 5, true, 15}, {5, 7, true, 15}, {5, 6, true, 10}, {5, 2, true, 10},
        {5, 0, false, 0}, {5, 1, false, 0}, {0, 12, true, 10}, {0, 1, false, 0}, {1, 0, false, 0},
        {2, 1, false, 0}, {3, 23, true, 10}, {4, 0, false, 0},
    };
    for (const Case& c : cases) {
        Press("masks.tab." + std::to_string(c.tab));
        const MaskSelector& icon = Icon(c.mask);
        EXPECT_EQ(icon.eggBox.active, c.badge) << c.tab << "/" << c.mask;
        if (c.badge) {
            EXPECT_EQ(icon.eggAmount.text, std::to_string(c.price)) << c.tab << "/" << c.mask;
            EXPECT_TRUE(icon.isLocked);
            EXPECT_FALSE(icon.lockObj.active) << "a priced mask shows its price, not a lock";
        }
    }
    EXPECT_EQ(game.prefs.Get(FamilyPref(kEggMasks, 0)), 1);
    EXPECT_EQ(game.prefs.Get(FamilyPref(kEggMasks, 1)), 1);
    // Mask 2 costs 10, so showing it writes nothing; a stored 1 would count it as unlocked.
    EXPECT_FALSE(game.prefs.HasKey(FamilyPref(kEggMasks, 2).key));
    // The price rule alone cannot tell that a mask is free: it answers 20 for mask 0, whose badge
    // stays hidden.
    EXPECT_EQ(MaskSelector::GetPriceWithId(0), 20) << "the rule's answer for the free ones";
}

TEST_F(MasksTest, OnlyAChangeOfTabRequestsAnInterstitial) {
    OpenMasks();
    Press("masks.tab.0");
    EXPECT_EQ(interstitials, 0) << "pressing the tab already shown";
    Press("masks.tab.3");
    EXPECT_EQ(interstitials, 1);
    Press("masks.tab.3");
    EXPECT_EQ(interstitials, 1);
    // Going back to a tab seen before is a change as well, so it counts again.
    Press("masks.tab.0");
    EXPECT_EQ(interstitials, 2);
    // Paging, choosing and no mask request none.
    Press("masks.next");
    // Mask 1 of tab 0 is free, so this press chooses it at once. A priced mask would open the
    // buying question, which brings an interstitial and would spoil the count.
    Press("masks.icon.1");
    Press("masks.none");
    EXPECT_EQ(interstitials, 2);
}

TEST_F(MasksTest, ProMaskZeroStaysLockedAndBlackUntilItsAchievementIsDone) {
    OpenMasks();
    Press("masks.tab.4");
    // The rest depends on being signed in: signed out, the press would start a sign-in and the
    // dialog would not be there right after it.
    ASSERT_TRUE(game.services.gameService.isSignedIn);
    EXPECT_TRUE(Icon(0).isLocked);
    EXPECT_TRUE(Icon(0).lockObj.active);
    EXPECT_EQ(Icon(0).imageColor, MaskSelector::kLockedTint);
    EXPECT_FALSE(Icon(0).eggBox.active) << "pro masks have no price";

    Press("masks.icon.0");
    // The expected text comes from the same function the game uses, so the check does not depend
    // on the wording of the string table.
    EXPECT_EQ(Dialog(), AchievementManager::LockedProMaskText(game.strings, 0));
    EXPECT_EQ(AchievementManager::_instance->achivementUnlockText.text, Dialog());
    EXPECT_EQ(game.prefs.Get(kPlayerMask), -1) << "a locked mask is not chosen";
    Press("message.ok");

    game.prefs.Set(FamilyPref(kProMasks, 0), 1);
    EXPECT_TRUE(Icon(0).isLocked) << "the lock is read when the tab is built";
    // Leaving the tab and coming back builds the icons again, which is what makes them read the
    // new preference.
    Press("masks.tab.0");
    Press("masks.tab.4");
    EXPECT_FALSE(Icon(0).isLocked);
    EXPECT_FALSE(Icon(0).lockObj.active);
    EXPECT_EQ(Icon(0).imageColor, Color::White());
    // The preference is kept per mask, so unlocking mask 0 leaves mask 1 locked.
    EXPECT_TRUE(Icon(1).isLocked);
    Press("masks.icon.0");
    EXPECT_FALSE(game.screens.dialogBox.active);
    EXPECT_EQ(game.prefs.Get(kPlayerMask), 0);
    EXPECT_EQ(game.prefs.Get(kTabIndex), MaskTab::kPros);
    EXPECT_EQ(gm.playerMaskNo, 0);
    EXPECT_EQ(preview.maskPicture, (MaskPicture{MaskTab::kPros, 0}));
}

TEST_F(MasksTest, ALockedProMaskSignsInFirstWhenSignedOut) {
    OpenMasks();
    Press("masks.tab.4");
    auto& service = *game.scene.Find<LocalGameService>();
    game.services.gameService.isSignedIn = false;
    service.signInSucceeds = false;
    Press("masks.icon.3");
    EXPECT_FALSE(game.screens.dialogBox.active) << "the sign-in answers later";
    Frames(2);
    EXPECT_EQ(Dialog(), AchievementManager::LockedProMaskText(game.strings, 3)) << "a failed sign-in explains the lock";
    Press("message.ok");

    // A sign-in that succeeds unlocks the pro masks of the achievements done, shown next time.
    game.prefs.SetInt(std::string(LocalGameService::kAchievementKeyPrefix) +
                          std::string(AchievementManager::kAchievements[0].id),
                      1);
    service.signInSucceeds = true;
    // The failed attempt left the game signed out, so this press tries the sign-in again.
    Press("masks.icon.0");
    Frames(3);
    EXPECT_FALSE(game.screens.dialogBox.active);
    EXPECT_TRUE(game.services.gameService.isSignedIn);
    EXPECT_EQ(game.prefs.Get(FamilyPref(kProMasks, 0)), 1);
    EXPECT_TRUE(Icon(0).isLocked) << "the icons are not rebuilt by the sign-in";
}

TEST_F(MasksTest, PayingEggsUnlocksAndSelectsOnlyWithEnoughEggs) {
    OpenMasks();
    // The sums below start from these 9 eggs, so another starting amount ends the test here.
    ASSERT_EQ(eggs.eggs, 9) << "a fresh install";
    // Mask 5 of the first tab costs 15, more than the 9 eggs at hand.
    Press("masks.icon.5");
    ASSERT_EQ(Current(), "masks.buy");
    EXPECT_EQ(interstitials, 1) << "the question comes with an interstitial";
    Press("masks.buy.yes");
    EXPECT_EQ(Dialog(), std::string(game.strings.Get("eggs.needMore")));
    EXPECT_EQ(eggs.eggs, 9);
    EXPECT_EQ(game.prefs.Get(FamilyPref(kAnimalsMasks, 5)), 0);
    EXPECT_EQ(game.prefs.Get(kPlayerMask), -1);
    Press("message.ok");

    // No closes the question and changes nothing.
    Press("masks.icon.5");
    Press("masks.buy.no");
    EXPECT_EQ(Current(), "masks");
    EXPECT_EQ(eggs.eggs, 9);

    eggs.IncreaseEgg(20);
    Press("masks.icon.5");
    Press("masks.buy.yes");
    EXPECT_EQ(Current(), "masks");
    // 9 + 20 = 29 eggs, less the price of 15, leaves 14.
    EXPECT_EQ(eggs.eggs, 14);
    EXPECT_EQ(game.prefs.Get(FamilyPref(kAnimalsMasks, 5)), 1);
    // The bought icon changes with no tab press in between, unlike a pro mask, which waits for its
    // tab to be built again.
    EXPECT_FALSE(Icon(5).isLocked);
    EXPECT_FALSE(Icon(5).eggBox.active);
    EXPECT_EQ(game.prefs.Get(kPlayerMask), 5);
    EXPECT_EQ(game.prefs.Get(kTabIndex), MaskTab::kAnimals);
    EXPECT_EQ(preview.maskPicture, (MaskPicture{MaskTab::kAnimals, 5}));
    EXPECT_FALSE(preview.eyes);

    // Paid for once: the next press selects it, without asking.
    Press("masks.icon.1");
    // Mask 1 was chosen in between, so the mask on the snake below proves that this press chose
    // mask 5 again.
    Press("masks.icon.5");
    EXPECT_EQ(Current(), "masks");
    EXPECT_EQ(eggs.eggs, 14);

    // The next match's snake wears it; the bots keep masks of their own.
    Press("masks.skins");
    Press("skins.close");
    Press("home.classic");
    ASSERT_TRUE(spawner.playerSnake);
    ASSERT_TRUE(spawner.playerSnake->maskMat && spawner.playerSnake->maskMat->mask);
    EXPECT_EQ(*spawner.playerSnake->maskMat->mask, (MaskPicture{MaskTab::kAnimals, 5}));
    Seconds(2);
    int botsMasked = 0, botsOther = 0;
    for (const auto& s : spawner.snakes) {
        // The list can hold empty entries and snakes without a mask, so these tests must come
        // before the mask is read.
        if (!s || s->isDestroyed || s->isPlayerSnake || s->defaultMask || !s->maskMat || !s->maskMat->mask) continue;
        ++botsMasked;
        if (*s->maskMat->mask != MaskPicture{MaskTab::kAnimals, 5}) ++botsOther;
    }
    EXPECT_GT(botsMasked, 0) << "bots wear masks";
    // One bot with another mask is enough, since a random draw may give some bot the player's mask
    // by chance.
    EXPECT_GT(botsOther, 0) << "drawn at random, not the player's";
}

TEST_F(MasksTest, AFaceSitsOnTheColouredDiscAndNoMaskBringsTheEyesBack) {
    OpenMasks();
    Press("masks.tab.2");
    Press("masks.icon.1");
    EXPECT_TRUE(preview.smiley.active);
    EXPECT_EQ(preview.smiley.color, preview.selectedColorTemplate->colors[0]);
    EXPECT_EQ(preview.smiley_image, (MaskPicture{MaskTab::kFaces, 1}));
    EXPECT_FALSE(preview.eyes);
    EXPECT_EQ(game.prefs.Get(kTabIndex), MaskTab::kFaces);

    Press("masks.tab.0");
    Press("masks.icon.0");
    EXPECT_FALSE(preview.smiley.active) << "any other tab hides the disc";

    Press("masks.tab.2");
    // The disc was hidden by the animal mask, so a face is put on again first; without it the next
    // check would pass whatever "no mask" did.
    Press("masks.icon.0");
    Press("masks.none");
    EXPECT_FALSE(preview.smiley.active);
    EXPECT_TRUE(preview.eyes);
    EXPECT_FALSE(preview.maskPicture);
    EXPECT_EQ(preview.maskRenderer.color, preview.selectedColorTemplate->colors[0]);
    EXPECT_EQ(game.prefs.Get(kPlayerMask), -1);
    // The stored tab alone does not say that a mask is worn; the -1 in the player mask does.
    EXPECT_EQ(game.prefs.Get(kTabIndex), MaskTab::kFaces) << "no mask leaves the tab as it was";
    EXPECT_EQ(gm.playerMaskNo, -1);

    Press("masks.skins");
    Press("skins.close");
    Press("home.classic");
    ASSERT_TRUE(spawner.playerSnake);
    EXPECT_TRUE(spawner.playerSnake->defaultMask) << "no mask in the arena either";
}

TEST_F(MasksTest, OpeningTheScreenGoesBackToTheFirstTab) {
    OpenMasks();
    Press("masks.tab.3");
    Press("masks.skins");
    Press("skins.close");
    ASSERT_EQ(Current(), "home");
    // Tab 3 was left selected, so the count from here takes in both the change back to tab 0 and
    // the request of the opening itself.
    interstitials = 0;
    Press("home.skins");
    EXPECT_EQ(game.scene.Find<MaskManager>()->tabIndex, 0);
    EXPECT_EQ(Current(), "skins") << "the screen opens on its skins";
    // The tab change on opening, and the screen's own.
    EXPECT_EQ(interstitials, 2);
}

} // namespace
