// The menu's small widgets: the loading circle's turn and the line-feed text.
#include <gtest/gtest.h>

#include "customisation/LoadingCircle.h"
#include "customisation/NorvaTextLineFeed.h"
#include "customisation/SliderAnimation.h"

namespace {

TEST(LoadingCircle, TurnsClockwiseAtItsSpeedOnlyWhileShownAndStaysWithinATurn) {
    LoadingCircle circle;
    circle.Update(1);
    EXPECT_EQ(circle.Angle(), 0) << "hidden, it stands still";
    circle.active = true;
    // Half a second gives 100 degrees, so the circle turns at 200 a second. The hidden second
    // before must not have been saved up.
    circle.Update(0.5f);
    EXPECT_FLOAT_EQ(circle.Angle(), 100);
    // 400 is brought back within a turn: 400 - 360 = 40.
    circle.Update(1.5f);  // 300 more: 400 in all
    EXPECT_FLOAT_EQ(circle.Angle(), 40);
}

TEST(NorvaTextLineFeed, EveryBackslashNBecomesALineBreakOnTheFirstShowOnly) {
    struct Case {
        const char* text;
        const char* shown;
    };
    // In source, "\\n" is a backslash followed by n, two characters that become one line break. In
    // "\\\\n" only the second backslash pairs with the n, so the first stays.
    const Case cases[] = {
        {"one\\ntwo", "one\ntwo"},
        {"\\n\\n", "\n\n"},
        {"ends with \\", "ends with \\"},
        {"\\\\n", "\\\n"},
        {"no breaks", "no breaks"},
        {"中文\\n🐍", "中文\n🐍"},
    };
    for (const Case& c : cases) {
        NorvaTextLineFeed feed;
        feed.myText = c.text;
        feed.OnEnable();
        EXPECT_EQ(feed.myText, c.shown) << c.text;
        // Fresh text shows that the conversion is tied to the first show, not to the text.
        feed.myText = "a\\nb";
        feed.OnEnable();
        EXPECT_EQ(feed.myText, "a\\nb") << "a second show changes nothing";
    }
}

TEST(SliderAnimation, APressDuringASlideTurnsBackFromWhereThePanelIs) {
    SliderAnimation drawer;
    drawer.lowerPosition = -40;
    drawer.upperPosition = 60;
    drawer.contentPanel = {7, 0};
    drawer.OnEnable();
    EXPECT_EQ(drawer.contentPanel.y, -40);
    drawer.GearButtonClicked();
    drawer.Update(0.25f);
    EXPECT_FLOAT_EQ(drawer.contentPanel.y, -15);  // a quarter of the way
    // The slide lasts one second. Half of it has now passed, and that share is applied to the
    // distance still left, not the whole way: -15 + 75 * 0.5 = 22.5.
    drawer.Update(0.25f);
    EXPECT_FLOAT_EQ(drawer.contentPanel.y, -15 + 75 * 0.5f);  // half of what was left
    const float turnedAt = drawer.contentPanel.y;
    drawer.GearButtonClicked();
    EXPECT_FALSE(drawer.isOpen);
    // The press restarted the clock, so this is half of the way from 22.5 down to -40, giving
    // -8.75.
    drawer.Update(0.5f);
    EXPECT_FLOAT_EQ(drawer.contentPanel.y, turnedAt + (-40 - turnedAt) * 0.5f);
    // The time passes one second, and the panel must stop exactly at -40 without overshooting.
    drawer.Update(0.6f);
    EXPECT_EQ(drawer.contentPanel.y, -40);
    EXPECT_FALSE(drawer.Sliding());
    EXPECT_EQ(drawer.contentPanel.x, 7);
    drawer.GearButtonClicked();
    drawer.OnEnable();
    EXPECT_FALSE(drawer.isOpen || drawer.Sliding()) << "enabled again, it starts closed";
    EXPECT_EQ(drawer.contentPanel.y, -40);
}

} // namespace
