/*
 * Drives the ui widgets one at a time, with no window or scene, and checks the state they end in
 * and how often their callbacks fire. Apart from the picture test, the table tests build a fresh
 * widget for every row, so nothing carries over from one row to the next. The callbacks are
 * lambdas that capture locals of the test or a Heard object, so those have to stay alive while the
 * widget can still call them. Player input such as Flip, Slide or Click is held back by the
 * widget's flags, while an owner's call such as the slider's Set still goes through.
 */
#include "core/Widgets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "core/Utf8.h"

namespace {

using namespace std::string_view_literals;

// ---- Toggle ----

TEST(ToggleTest, HandlerHearsRealChangesAndPressesOnlyOnAUsableToggle) {
    ui::Toggle toggle;
    std::vector<bool> heard;
    toggle.onValueChanged = [&](bool on) { heard.push_back(on); };

    // The toggle starts off, so this is the first true. The later Flip can report true again only
    // because the quiet Set in between really turned the toggle off.
    toggle.Flip();
    toggle.Set(true);          // already on
    toggle.Set(false, false);  // quietly off
    toggle.Flip();
    EXPECT_TRUE(toggle.isOn);
    EXPECT_EQ(heard, (std::vector<bool>{true, true}));

    // Either flag alone blocks a flip. The count matters more than isOn here: if both flips got
    // through, they would cancel out and leave isOn true.
    toggle.interactable = false;
    toggle.Flip();
    toggle.interactable = true;
    toggle.active = false;
    toggle.Flip();
    EXPECT_TRUE(toggle.isOn);
    EXPECT_EQ(heard.size(), 2u);
}

// ---- Slider ----

TEST(SliderTest, SetClampsSnapsAndNotifiesOnlyOnARealChange) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        float min, max;
        // 0 means no snapping, so 7.25 stays 7.25 in the first row.
        int step;
        float start, set;
        float expected;
        bool notified;
    };
    // A value is clamped, then moved to the nearest stop counted from min. From min 1 with step 3,
    // setting 5 gives (5 - 1) / 3 = 1.33, so one step, which is 4. With step 4 on 0 to 10 the
    // stops are 0, 4 and 8: setting 10 must not reach 12 or stay at 10, and 9.9 / 4 = 2.475 rounds
    // down to 8. Whether a change is reported depends on the final value: 4.4 with step 2 goes
    // back to 4 and stays silent.
    const Case cases[] = {
        {"inside", 0, 10, 0, 5, 7.25f, 7.25f, true},
        {"above", 0, 10, 0, 5, 12, 10, true},
        {"below", -1, 1, 0, 0, -3, -1, true},
        {"onto the nearest step", 0, 10, 2, 0, 3.2f, 4, true},
        {"steps counted from min", 1, 10, 3, 1, 5, 4, true},
        {"last stop short of max", 0, 10, 4, 0, 10, 8, true},
        {"just under a half step rounds down", 0, 10, 4, 0, 9.9f, 8, true},
        {"snaps back to where it was", 0, 10, 2, 4, 4.4f, 4, false},
        {"clamped to where it was", 0, 10, 0, 10, 25, 10, false},
        {"same value", 0, 10, 0, 5, 5, 5, false},
        {"NaN is ignored", 0, 10, 0, 5, kNaN, 5, false},
        {"empty range", 3, 3, 0, 3, 8, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::Slider slider{.min = c.min, .max = c.max, .value = c.start, .step = c.step};
        int calls = 0;
        // -99 lies outside every range in the table, so it can't be mistaken for a reported value.
        float heard = -99;
        slider.onValueChanged = [&](float v) {
            ++calls;
            heard = v;
        };
        slider.Set(c.set);
        EXPECT_FLOAT_EQ(slider.value, c.expected);
        EXPECT_EQ(calls, c.notified ? 1 : 0);
        if (c.notified) {
            EXPECT_FLOAT_EQ(heard, c.expected);
        }
    }
}

TEST(SliderTest, NudgeMovesAStepOrATwentiethAndStopsAtTheEnds) {
    struct Case {
        const char* name;
        float min, max;
        int step;
        float start;
        int direction;
        float expected;
    };
    // Without a step, a nudge is a twentieth of the range: 2 / 20 = 0.1 takes 1 to 1.1. With a
    // step, only the sign of the direction counts, so +7 moves 10 to 15 and not to 45. Near the
    // end, 0.02 - 0.05 would be negative and is held at 0.
    const Case cases[] = {
        {"a twentieth up", 0, 2, 0, 1, +1, 1.1f},
        {"a twentieth down", -10, 10, 0, 0, -1, -1},
        {"one step down", 0, 20, 5, 10, -1, 5},
        {"one step, whatever the magnitude", 0, 20, 5, 10, +7, 15},
        {"stops at max", 0, 20, 5, 20, +1, 20},
        {"stops at min", 0, 1, 0, 0.02f, -1, 0},
        {"no direction", 0, 1, 0, 0.5f, 0, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::Slider slider{.min = c.min, .max = c.max, .value = c.start, .step = c.step};
        slider.Nudge(c.direction);
        EXPECT_NEAR(slider.value, c.expected, 1e-5f);
    }
}

TEST(SliderTest, PlayerInputReachesOnlyAUsableSlider) {
    ui::Slider slider{.min = 0, .max = 100, .value = 50, .step = 1};
    int calls = 0;
    slider.onValueChanged = [&](float) { ++calls; };
    // Slide takes a fraction of the range: 0.256 of 100 is 25.6, which step 1 snaps to 26.
    // Fraction is then worked out from the snapped value, so it gives 0.26 and not the 0.256
    // passed in.
    slider.Slide(0.256f);
    EXPECT_FLOAT_EQ(slider.value, 26);
    EXPECT_FLOAT_EQ(slider.Fraction(), 0.26f);
    // A fraction above 1, as when the pointer runs past the end of the track, stops at max.
    slider.Slide(2);
    EXPECT_FLOAT_EQ(slider.value, 100);

    slider.interactable = false;
    slider.Nudge(-1);
    slider.Slide(0);
    EXPECT_FLOAT_EQ(slider.value, 100);
    slider.Set(30);  // the owner still can
    EXPECT_FLOAT_EQ(slider.value, 30);
    // The three calls are the two slides and the owner's Set. The blocked Nudge and Slide report
    // nothing.
    EXPECT_EQ(calls, 3);
}

// ---- TextInput ----

// Counts the handler's calls and keeps the last text it was given.
struct Heard {
    int changes = 0;
    std::string lastChange;
    std::vector<std::string> endEdits;

    // Both lambdas hold this, so the Heard must not be moved or destroyed while the input can
    // still call them. They copy the view into a string, since the text it points at may change
    // with the next edit.
    void Listen(ui::TextInput& input) {
        input.onValueChanged = [this](std::string_view t) {
            ++changes;
            lastChange = t;
        };
        input.onEndEdit = [this](std::string_view t) { endEdits.emplace_back(t); };
    }
};

TEST(TextInputTest, TypedTextKeepsWholeCharactersUnderTheLimitAndDropsTheRest) {
    struct Case {
        const char* name;
        // Counted in code points, not bytes; 0 means no limit.
        int limit;
        std::vector<const char*> typed;  // one SDL_TEXTINPUT each
        std::string_view expected;
        // Counts the events that added something. An event whose text is dropped entirely is not
        // reported.
        int changes;
    };
    // Under the limit of 5, three characters leave room for two of the three that follow in the
    // next event, and that event still counts as one change. In the control character row only the
    // first and third events leave anything, hence 2. The invalid bytes include an overlong form,
    // a surrogate, a sequence cut short, lone continuation bytes and a value above U+10FFFF.
    // Literals such as "\xAF" "b" are split because a hex escape swallows every hex digit after
    // it, and b is one.
    const Case cases[] = {
        {"mixed scripts and emoji",
         0,
         {"Zo\xC3\xAB ", "\xE7\x8E\x8B\xE5\xB0\x8F\xE6\x98\x8E ", "\xD8\xB3\xD8\xA7\xD8\xB1\xD8\xA9",
          " \xF0\x9F\x90\x8D\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7"},
         "Zo\xC3\xAB \xE7\x8E\x8B\xE5\xB0\x8F\xE6\x98\x8E \xD8\xB3\xD8\xA7\xD8\xB1\xD8\xA9 "
         "\xF0\x9F\x90\x8D\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7",
         4},
        {"limit cuts inside one event",
         5,
         {"\xE7\x8E\x8B\xE5\xB0\x8F\xE6\x98\x8E", "\xF0\x9F\x90\x8D\xF0\x9F\x90\x8D\xF0\x9F\x90\x8D"},
         "\xE7\x8E\x8B\xE5\xB0\x8F\xE6\x98\x8E\xF0\x9F\x90\x8D\xF0\x9F\x90\x8D",
         2},
        {"a full field takes nothing", 3, {"abc", "d", "\xC3\xA9"}, "abc", 1},
        {"a four-byte character counts once", 2, {"\xC3\xA9", "\xF0\x9F\x90\x8D", "x"}, "\xC3\xA9\xF0\x9F\x90\x8D", 2},
        {"control characters",
         0,
         {"a\tb", "\r\n", "c\x7F\xC2\x85\xC2\x9F" "d", "\x1B", "\xC2\x80"},
         "abcd",
         2},
        {"newlines and separators", 0, {"line\nbreak", "\xE2\x80\xA8", "\xE2\x80\xA9", "\r"}, "linebreak", 1},
        {"invalid bytes",
         0,
         {"\xFF", "a\xC0\xAF" "b", "\xED\xA0\x80", "\xF0\x9F\x90", "\x80\x80", "\xF4\x90\x80\x80"},
         "ab",
         1},
        {"dropped bytes do not use up the limit", 2, {"\xFF\x01\n" "a", "\x80" "b", "c"}, "ab", 2},
        {"an empty event", 0, {"", "x"}, "x", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::TextInput input;
        input.characterLimit = c.limit;
        Heard heard;
        heard.Listen(input);
        // Typing is ignored without focus, so every row needs this before its first event.
        input.Focus();
        for (const char* typed : c.typed) input.OnTextInput(typed);
        EXPECT_EQ(input.Text(), c.expected);
        EXPECT_EQ(heard.changes, c.changes);
        // The handler is given the whole text, not just the piece typed, so its last report has to
        // match the final text even when later events were dropped.
        EXPECT_EQ(heard.lastChange, c.expected);
        EXPECT_TRUE(ui::Utf8::IsValid(input.Text()));
        if (c.limit > 0) {
            EXPECT_LE(ui::Utf8::CodePointCount(input.Text()), c.limit);
        }
    }
}

TEST(TextInputTest, BackspaceRemovesOneWholeCharacter) {
    ui::TextInput input;
    Heard heard;
    heard.Listen(input);
    input.Focus();
    input.OnTextInput("a\xC3\xA9\xE7\x8E\x8B\xF0\x9F\x90\x8D");  // "aé王🐍"
    // The four characters take 1, 2, 3 and 4 bytes, so removing a single byte would leave broken
    // UTF-8 at the first step. The last entry presses Backspace on a field that is already empty.
    const std::string_view after[] = {"a\xC3\xA9\xE7\x8E\x8B", "a\xC3\xA9", "a", "", ""};
    for (const std::string_view expected : after) {
        input.Backspace();
        EXPECT_EQ(input.Text(), expected);
    }
    EXPECT_EQ(heard.changes, 1 + 4);  // the typing, then four removals; none on an empty field
}

TEST(TextInputTest, CompositionIsShownButCommittedOnlyByTextInput) {
    ui::TextInput input;
    input.characterLimit = 4;
    Heard heard;
    heard.Listen(input);
    input.Focus();
    input.OnTextInput("ab");

    input.SetComposition("ni", 2);
    // The new composition replaces "ni" instead of adding to it. The newline is dropped, which
    // leaves two characters, so the caret asked for at 9 ends at 2: it counts characters, as the
    // same text takes four bytes.
    input.SetComposition("\xE4\xBD\xA0\nh", 9);  // 你, a newline, h: the caret clamps into it
    EXPECT_EQ(input.Text(), "ab");
    EXPECT_EQ(input.Composition(), "\xE4\xBD\xA0h");
    EXPECT_EQ(input.CompositionCursor(), 2);
    EXPECT_EQ(input.Shown(), "ab\xE4\xBD\xA0h");
    input.Backspace();  // the input method's, not the field's
    EXPECT_EQ(input.Text(), "ab");
    EXPECT_EQ(heard.changes, 1);

    // The limit of 4 less the two committed characters leaves room for two. The composition had
    // not used up any of that room, and committing clears both it and its caret.
    input.OnTextInput("\xE4\xBD\xA0\xE5\xA5\xBD\xE5\x90\x97");  // 你好吗: only two fit
    EXPECT_EQ(input.Text(), "ab\xE4\xBD\xA0\xE5\xA5\xBD");
    EXPECT_EQ(input.Composition(), "");
    EXPECT_EQ(input.CompositionCursor(), 0);
    EXPECT_EQ(heard.changes, 2);

    // A composition abandoned (an empty one) or cut short by the end of editing commits nothing.
    input.Backspace();
    // With the composition gone, Backspace edits the field again, and the two presses bring the
    // text back to "ab".
    input.Backspace();
    input.SetComposition("x", 1);
    input.SetComposition("", 0);
    EXPECT_EQ(input.Shown(), "ab");
    input.SetComposition("y", 1);
    input.LoseFocus();
    EXPECT_EQ(input.Shown(), "ab");
    EXPECT_EQ(heard.endEdits, (std::vector<std::string>{"ab"}));
}

TEST(TextInputTest, EditingRunsFromFocusToEnterOrFocusLost) {
    ui::TextInput input;
    Heard heard;
    heard.Listen(input);

    // Without focus, neither the text nor the Submit has any effect. Had this Submit counted,
    // endEdits would begin with an extra entry.
    input.OnTextInput("early");  // not focused yet
    input.Submit();
    input.Focus();
    input.OnTextInput("Kai");
    input.Submit();
    input.OnTextInput("late");  // Enter ended editing
    input.Backspace();
    input.LoseFocus();          // already ended: no second end
    EXPECT_EQ(input.Text(), "Kai");
    EXPECT_EQ(heard.endEdits, (std::vector<std::string>{"Kai"}));

    // Focusing again keeps the text already there, so "!" is added to "Kai", and this second round
    // of editing earns its own end report.
    input.Focus();
    input.OnTextInput("!");
    input.LoseFocus();
    EXPECT_EQ(heard.endEdits, (std::vector<std::string>{"Kai", "Kai!"}));
    EXPECT_FALSE(input.Focused());

    input.interactable = false;
    input.Focus();
    EXPECT_FALSE(input.Focused());
}

TEST(TextInputTest, SetTextCleansCutsAndNotifiesOnlyOnAChange) {
    ui::TextInput input;
    input.characterLimit = ui::Utf8::kMaxNameCodePoints;
    Heard heard;
    heard.Listen(input);
    // The tab has to go in cleaning before the limit is applied; if it counted as a character, one
    // fewer of the others would fit. The 30 repeats are there to overrun the limit.
    std::string longName = "\t";
    for (int i = 0; i < 30; ++i) longName += "\xE7\x8E\x8B";
    input.SetText(longName);
    EXPECT_EQ(ui::Utf8::CodePointCount(input.Text()), ui::Utf8::kMaxNameCodePoints);
    // The comparison is made after cleaning and cutting. The raw string differs from the stored
    // text, but what it turns into does not, so nothing is reported.
    input.SetText(longName);  // the same once cleaned
    input.SetText("Kai", false);
    EXPECT_EQ(input.Text(), "Kai");
    // Only the first SetText is heard: the second changes nothing and the third asks for silence.
    EXPECT_EQ(heard.changes, 1);
}

// ---- Picture ----

TEST(PictureTest, FillStaysBetweenEmptyAndFullAndOneImageShows) {
    struct Case {
        float set, expected;
    };
    // One picture goes through all the rows in order. NaN follows a row that ends at 1, so the 0
    // shows that NaN empties the picture, whereas the slider ignores it and keeps its value.
    const Case cases[] = {{-0.5f, 0}, {0, 0}, {0.25f, 0.25f}, {1, 1}, {1.5f, 1}, {std::nanf(""), 0}};
    ui::Picture picture{.fill = ui::Picture::Fill::Radial};
    for (const Case& c : cases) {
        picture.SetFill(c.set);
        EXPECT_FLOAT_EQ(picture.fillAmount, c.expected) << c.set;
    }
    // The picture holds either a key or an emoji. Each Show call has to clear the other field, and
    // the sequence tries the switch in both directions.
    picture.ShowKey("egg");
    picture.ShowEmoji("\xF0\x9F\xA5\x9A");
    EXPECT_EQ(picture.emoji, "\xF0\x9F\xA5\x9A");
    EXPECT_TRUE(picture.key.empty());
    picture.ShowKey("egg");
    EXPECT_TRUE(picture.emoji.empty());
}

// ---- Tabs ----

TEST(TabsTest, SelectClampsAndNextPreviousGoRound) {
    enum class Do { Next, Previous, Select };
    struct Case {
        const char* name;
        int count, start;
        Do action;
        int index;  // for Select
        int expected;
        bool notified;
    };
    // Next and Previous wrap round, while Select clamps: of three tabs, 7 gives 2 and -2 gives 0.
    // Landing on the tab already selected is not a change, which is why a single tab stays silent
    // on Next. The last row starts at 5 with only two labels, and Next must still end on a real
    // tab.
    const Case cases[] = {
        {"next", 3, 0, Do::Next, 0, 1, true},
        {"next from the last goes round", 3, 2, Do::Next, 0, 0, true},
        {"previous from the first goes round", 3, 0, Do::Previous, 0, 2, true},
        {"previous", 3, 2, Do::Previous, 0, 1, true},
        {"a single tab stays", 1, 0, Do::Next, 0, 0, false},
        {"select past the end", 3, 0, Do::Select, 7, 2, true},
        {"select before the start", 3, 1, Do::Select, -2, 0, true},
        {"select the selected", 3, 1, Do::Select, 1, 1, false},
        {"next from a selection the labels outgrew", 2, 5, Do::Next, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::Tabs tabs;
        tabs.labels.assign(static_cast<std::size_t>(c.count), "tab");
        // Writing the field directly skips clamping and the callback, which is what lets a row
        // start from an index outside the labels.
        tabs.selected = c.start;
        std::vector<int> heard;
        tabs.onSelect = [&](int i) { heard.push_back(i); };
        switch (c.action) {
            case Do::Next: tabs.Next(); break;
            case Do::Previous: tabs.Previous(); break;
            case Do::Select: tabs.Select(c.index); break;
        }
        EXPECT_EQ(tabs.selected, c.expected);
        EXPECT_EQ(heard, c.notified ? std::vector<int>{c.expected} : std::vector<int>{});
    }
}

TEST(TabsTest, PlayerInputReachesOnlyUsableTabsWithLabels) {
    ui::Tabs tabs;
    int calls = 0;
    tabs.onSelect = [&](int) { ++calls; };
    // With no labels there is nothing to select, so both calls leave the index at 0 and report
    // nothing.
    tabs.Next();
    tabs.Select(3);
    EXPECT_EQ(tabs.selected, 0);

    tabs.labels = {"skins", "masks", "pets"};
    tabs.interactable = false;
    tabs.Next();
    tabs.Click(2);
    EXPECT_EQ(tabs.selected, 0);
    tabs.interactable = true;
    tabs.Click(2);
    EXPECT_EQ(tabs.selected, 2);
    // Only the Click made after the tabs became usable again is reported.
    EXPECT_EQ(calls, 1);
}

// ---- ListView ----

TEST(ListViewTest, SelectionAlwaysEndsUpVisibleScrollingAsLittleAsNeeded) {
    struct Case {
        const char* name;
        int count, rows, first, select;
        int expectedSelected, expectedFirst;
    };
    // A row below the view becomes its bottom row: selecting 12 with five rows gives 12 - 5 + 1 =
    // 8 as the first. A row above becomes the top row. An index outside the list is clamped before
    // scrolling, so 40 acts as 19 and the view ends at 20 - 5 = 15. A list shorter than its view
    // stays at 0.
    const Case cases[] = {
        {"below the view", 20, 5, 0, 12, 12, 8},
        {"above the view", 20, 5, 8, 3, 3, 3},
        {"inside the view does not scroll", 20, 5, 3, 5, 5, 3},
        {"the last row", 20, 5, 0, 19, 19, 15},
        {"past the end", 20, 5, 0, 40, 19, 15},
        {"before the start", 20, 5, 10, -4, 0, 0},
        {"a list shorter than its view", 3, 5, 0, 2, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::ListView list{.itemCount = c.count, .firstVisible = c.first, .visibleRows = c.rows};
        list.Select(c.select);
        EXPECT_EQ(list.selected, c.expectedSelected);
        EXPECT_EQ(list.firstVisible, c.expectedFirst);
        EXPECT_TRUE(list.IsVisible(list.selected));
    }
}

TEST(ListViewTest, KeysWalkTheWholeListKeepingTheSelectionInView) {
    ui::ListView list{.itemCount = 12, .visibleRows = 4};
    std::vector<int> heard;
    list.onSelect = [&](int i) { heard.push_back(i); };
    // Nothing is selected at first, so the first press picks row 0 and the twelfth reaches row 11.
    // The remaining three meet the end and report nothing.
    for (int i = 0; i < 15; ++i) {
        list.Next();
        ASSERT_TRUE(list.IsVisible(list.selected)) << i;
    }
    EXPECT_EQ(list.selected, 11);
    EXPECT_EQ(list.firstVisible, 8);
    EXPECT_EQ(heard.size(), 12u);  // 0 to 11, nothing at the end
    // The list does not wrap as Tabs does: eleven presses lead from 11 to 0, and the other four
    // stay there without going back to no selection.
    for (int i = 0; i < 15; ++i) {
        list.Previous();
        ASSERT_TRUE(list.IsVisible(list.selected)) << i;
    }
    EXPECT_EQ(list.selected, 0);
    EXPECT_EQ(list.firstVisible, 0);
}

TEST(ListViewTest, ShrinkingTheItemsKeepsSelectionAndScrollInside) {
    ui::ListView list{.itemCount = 20, .visibleRows = 5};
    int calls = 0;
    list.onSelect = [&](int) { ++calls; };
    list.Select(17);
    // Forgets the report from the Select above, so that the final check covers only what follows.
    calls = 0;
    // The selection moves from 17 to the last row, 9, and the scroll to 10 - 5 = 5, yet onSelect
    // is not called. An owner that shrinks the list has to read selected itself.
    list.SetItemCount(10);
    EXPECT_EQ(list.selected, 9);
    EXPECT_EQ(list.firstVisible, 5);
    EXPECT_TRUE(list.IsVisible(list.selected));
    list.ScrollTo(100);
    EXPECT_EQ(list.firstVisible, 5);
    // An empty list has no valid row, so the selection becomes -1, and Next can't move it from
    // there.
    list.SetItemCount(0);
    EXPECT_EQ(list.selected, -1);
    EXPECT_EQ(list.firstVisible, 0);
    list.Next();
    EXPECT_EQ(list.selected, -1);
    EXPECT_EQ(calls, 0);
}

// ---- PagedScroll ----

constexpr float kFrame = 1.0f / 30;

// Runs frames until the pages stop settling (or a second has passed), checking that the position
// only ever closes in on the page.
void Settle(ui::PagedScroll& scroll) {
    const auto target = static_cast<float>(scroll.Page());
    // The cap on frames makes pages that never settle fail the check below instead of hanging the
    // test.
    for (int frame = 0; frame < 30 && scroll.Settling(); ++frame) {
        const float before = std::abs(scroll.Position() - target);
        scroll.Update(kFrame);
        // A failed ASSERT returns only from this helper, and the calling test carries on.
        ASSERT_LE(std::abs(scroll.Position() - target), before);
    }
    EXPECT_FALSE(scroll.Settling());
    EXPECT_FLOAT_EQ(scroll.Position(), target);
}

TEST(PagedScrollTest, ReleaseSnapsToTheNearestPageOrFlicksOnToTheNext) {
    struct Case {
        const char* name;
        int pages, start;
        std::vector<float> dragPerFrame;
        int expected;
    };
    // 0.04 of a page a frame is 1.2 pages a second (under the flick speed); 0.1 is 3.
    const std::vector<float> slowForward(16, 0.04f), slowShort(10, 0.04f), slowBack(16, -0.04f);
    // The drag reaches 1 + 0.64 + 0.1 = 1.74, which alone would round to page 2. The flick must
    // count from the page where the drag began, or it would go on to 3.
    std::vector<float> slowThenFlick = slowForward;
    slowThenFlick.push_back(0.1f);
    // Slow drags go to the nearest page: 1.64 becomes 2, 1.4 becomes 1 and 2 - 0.64 = 1.36 becomes
    // 1. Two frames of 0.1 reach only 1.2, but their speed carries them to 2. When a frame without
    // movement follows, the speed is gone and 1.2 falls back to 1.
    const Case cases[] = {
        {"slow, past half way", 4, 1, slowForward, 2},
        {"slow, short of half way", 4, 1, slowShort, 1},
        {"slow, back past half way", 4, 2, slowBack, 1},
        {"a short flick forward", 4, 1, {0.1f, 0.1f}, 2},
        {"a short flick back", 4, 2, {-0.1f, -0.1f}, 1},
        {"a flick past half way goes one page, not two", 4, 1, slowThenFlick, 2},
        {"a flick that stopped before the release", 4, 1, {0.1f, 0.1f, 0}, 1},
        {"a flick past the last page", 3, 2, {0.1f, 0.1f}, 2},
        {"a flick before the first page", 3, 0, {-0.1f, -0.1f}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::PagedScroll scroll;
        scroll.SetPageCount(c.pages);
        // Goes straight to the page without settling. The handler is attached afterwards, so heard
        // holds nothing from the setup.
        scroll.SetPage(c.start, false, false);
        std::vector<int> heard;
        scroll.onPageChanged = [&](int page) { heard.push_back(page); };
        for (const float delta : c.dragPerFrame) {
            scroll.Drag(delta);
            // Drag carries only a distance. The Update after it supplies the time, and the speed
            // at release needs both.
            scroll.Update(kFrame);
            ASSERT_EQ(scroll.Page(), c.start);  // the page changes on release, not during the drag
        }
        scroll.Release();
        EXPECT_EQ(scroll.Page(), c.expected);
        EXPECT_EQ(heard, c.expected != c.start ? std::vector<int>{c.expected} : std::vector<int>{});
        Settle(scroll);
    }
}

TEST(PagedScrollTest, KeysStepPagesAndStopAtTheEnds) {
    ui::PagedScroll scroll;
    scroll.SetPageCount(3);
    std::vector<int> heard;
    scroll.onPageChanged = [&](int page) { heard.push_back(page); };
    scroll.Next();
    scroll.Next();  // while still settling on the second: on to the third
    // Already on the last page: no wrapping round and no report.
    scroll.Next();
    EXPECT_EQ(scroll.Page(), 2);
    Settle(scroll);
    scroll.Previous();
    Settle(scroll);
    EXPECT_EQ(heard, (std::vector<int>{1, 2, 1}));

    scroll.interactable = false;
    scroll.Next();
    scroll.Drag(0.5f);
    EXPECT_EQ(scroll.Page(), 1);
    EXPECT_FLOAT_EQ(scroll.Position(), 1);
}

TEST(PagedScrollTest, ADragTakesOverFromSettlingAndTheOwnerCanJump) {
    ui::PagedScroll scroll;
    scroll.SetPageCount(5);
    scroll.Next();
    scroll.Update(kFrame);
    // The rest only means something if the pages are caught part way between 0 and 1, so the test
    // stops here otherwise.
    ASSERT_TRUE(scroll.Settling());
    const float caught = scroll.Position();
    // The drag moves on from the position reached, not from a page, so the content does not jump
    // under the pointer. Page stays at 1, which Next had already chosen.
    scroll.Drag(-0.05f);
    EXPECT_FALSE(scroll.Settling());
    EXPECT_FLOAT_EQ(scroll.Position(), caught - 0.05f);
    scroll.Next();  // keys wait for the pointer
    EXPECT_EQ(scroll.Page(), 1);
    EXPECT_TRUE(scroll.Dragging());

    // The owner's jump ends the drag and sets the position at once, with no settling.
    scroll.SetPage(4, false);
    EXPECT_FALSE(scroll.Dragging());
    EXPECT_FLOAT_EQ(scroll.Position(), 4);
    // Page 4 no longer exists, so both page and position move to the new last page, again at once.
    scroll.SetPageCount(2);
    EXPECT_EQ(scroll.Page(), 1);
    EXPECT_FLOAT_EQ(scroll.Position(), 1);
}

} // namespace
