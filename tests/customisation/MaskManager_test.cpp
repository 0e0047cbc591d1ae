/*
 * Checks how MaskManager turns a tab into a mask category, which masks it hands out by number and
 * category, and how it draws random ones. Each test builds its own scene and manager, so a tab
 * chosen in one can't affect another.
 */
#include "customisation/MaskManager.h"

#include <gtest/gtest.h>

#include <array>

#include "engine/Random.h"
#include "engine/Scene.h"

namespace {

// The manager lives in the scene and is held by reference. scene has to be declared first, because
// members are initialised in that order.
struct Masks {
    engine::Scene scene{7};
    MaskManager& manager = scene.Add<MaskManager>(scene.random);
};

TEST(MaskManager, TabsSelectTheirCategoryAndAnythingElseIsAnimals) {
    Masks m;
    EXPECT_EQ(m.manager.tabIndex, 0);
    EXPECT_EQ(m.manager.masks, MaskTab::kAnimals);
    struct Case {
        int tab, category, count;
    };
    // Tabs 6 and -1 keep their number in tabIndex while the category falls back to 0, so the two
    // fields can differ.
    for (const Case c : {Case{1, 1, 20}, Case{2, 2, 12}, Case{3, 3, 24}, Case{4, 4, 9}, Case{5, 5, 10}, Case{0, 0, 28},
                         Case{6, 0, 28}, Case{-1, 0, 28}}) {
        SCOPED_TRACE(c.tab);
        m.manager.SetTab(c.tab);
        EXPECT_EQ(m.manager.tabIndex, c.tab);
        EXPECT_EQ(m.manager.masks, c.category);
        EXPECT_EQ(m.manager.MaskCount(), c.count);
    }
}

TEST(MaskManager, GetMaskAndGetSpriteKeepToTheShownCategories) {
    Masks m;
    // Numbers start at 0, so 27 is the last of the 28 animals and 28 gives no picture.
    EXPECT_EQ(m.manager.GetMask(27, 0), (MaskPicture{0, 27}));
    EXPECT_FALSE(m.manager.GetMask(28, 0)) << "past the last animal";
    EXPECT_EQ(m.manager.GetMask(8, 4), (MaskPicture{4, 8}));
    EXPECT_FALSE(m.manager.GetMask(0, 6)) << "hats are no mask category";
    EXPECT_FALSE(m.manager.GetMask(-1, 2));
    EXPECT_EQ(m.manager.GetSprite(5, 9), (MaskPicture{5, 9}));
    EXPECT_FALSE(m.manager.GetSprite(4, 0)) << "the trial-skin panel never offers a pro mask";
}

TEST(MaskManager, ARandomMaskComesFromEveryShownCategoryAndStaysInside) {
    Masks m;
    std::array<int, MaskTab::kShownTabs> perCategory{};
    for (int i = 0; i < 3000; ++i) {
        const MaskPicture mask = m.manager.GetRandomMask();
        ASSERT_GE(mask.category, 0);
        ASSERT_LT(mask.category, MaskTab::kShownTabs);
        ASSERT_GE(mask.number, 0);
        ASSERT_LT(mask.number, MaskManager::CategorySize(mask.category));
        ++perCategory[static_cast<std::size_t>(mask.category)];
    }
    // Categories are drawn alike, whatever their sizes: about 500 each.
    for (const int n : perCategory) {
        // With 3000 draws over six categories the standard deviation is about 20, so these bounds
        // lie nearly five deviations from 500.
        EXPECT_GT(n, 400);
        EXPECT_LT(n, 600);
    }
}

} // namespace
