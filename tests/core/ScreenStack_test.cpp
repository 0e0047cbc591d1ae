// The screen stack over two small screens of its own: a settings-like layer with one of each kind
// of control, and a card over it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ScreenStack.h"

namespace {

// The bottom layer, at order 0 and up from the start. The name passed to Screen becomes the prefix
// of its controls, so "ok" is pressed as "form.ok".
struct Form final : Screen {
    Form() : Screen("form", 0, false) {}
    [[nodiscard]] bool IsUp() const override { return up; }
    void Controls(std::vector<ScreenControl>& out) override {
        // The order of these calls is the order in which MoveFocus walks the controls.
        Add(out, "name", name);
        Add(out, "music", music);
        Add(out, "volume", volume);
        Add(out, "ok", ok);
    }
    BackResult Back() override { return BackResult::Quit; }

    bool up = true;
    ui::TextInput name;
    ui::Toggle music;
    ui::Slider volume;
    ui::Button ok;
};

// Sits above the form at order 50 and starts hidden. While it is up, only its own control is
// listed and can be pressed.
struct Card final : Screen {
    Card() : Screen("card", 50, true) {}
    [[nodiscard]] bool IsUp() const override { return up; }
    void Controls(std::vector<ScreenControl>& out) override { Add(out, "close", close); }
    BackResult Back() override {
        // Back has to lower the screen itself; the next Back then reaches the form.
        up = false;
        return BackResult::Closed;
    }

    bool up = false;
    ui::Button close;
};

// A toast: shows for a moment, over everything, and takes nothing.
struct Toast final : Screen {
    Toast() : Screen("toast", 10, false) {}
    [[nodiscard]] bool IsUp() const override { return up; }
    void Controls(std::vector<ScreenControl>&) override {}
    BackResult Back() override { return BackResult::None; }
    // Being passive outweighs the order: 10 is below the card's 50, yet the toast is drawn last
    // and is skipped when looking for the current screen.
    [[nodiscard]] bool Passive() const override { return true; }

    bool up = false;
};

struct ScreenStackTest : testing::Test {
    ScreenStackTest() {
        form.volume.min = 0;
        form.volume.max = 1;
        form.ok.onClick = [this] { ++oks; };
        form.name.characterLimit = 5;
        // The card goes in before the form, so a correct drawing order can't be a mere echo of the
        // registration order.
        stack.Register(card);
        stack.Register(form);
    }
    [[nodiscard]] std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const ScreenControl& c : stack.Controls()) names.push_back(c.name);
        return names;
    }
    // Both screens are declared before the stack. Members are destroyed in reverse, so the screens
    // outlive the stack they are registered with.
    Form form;
    Card card;
    ScreenStack stack;
    int oks = 0;
};

TEST_F(ScreenStackTest, ScreensAreDrawnBackToFrontAndACardTakesEveryPress) {
    EXPECT_EQ(stack.Current(), &form);
    EXPECT_EQ(Names(), (std::vector<std::string>{"form.name", "form.music", "form.volume", "form.ok"}));
    // Nothing notifies the stack of this change, so its answers must follow IsUp at the time of
    // asking.
    card.up = true;
    EXPECT_EQ(stack.Current(), &card);
    EXPECT_EQ(stack.Drawn(), (std::vector<const Screen*>{&form, &card})) << "registered in any order, drawn by order";
    EXPECT_EQ(Names(), (std::vector<std::string>{"card.close"}));
    EXPECT_FALSE(stack.Press("form.ok"));
    EXPECT_EQ(oks, 0);
    EXPECT_EQ(stack.Back(), BackResult::Closed);
    // Quit is only an answer: the form stays up after it, which is why the test lowers it by hand.
    EXPECT_EQ(stack.Back(), BackResult::Quit);
    form.up = false;
    EXPECT_EQ(stack.Current(), nullptr);
    EXPECT_EQ(stack.Back(), BackResult::None);
    EXPECT_FALSE(stack.Press("form.ok")) << "nothing on screen, nothing pressed";
}

TEST_F(ScreenStackTest, APassiveLayerIsDrawnOverTheTopCardAndLeavesThePressesAndGoingBackToWhatIsUnder) {
    Toast toast;
    stack.Register(toast);
    toast.up = true;
    EXPECT_EQ(stack.Current(), &form);
    EXPECT_EQ(stack.Drawn(), (std::vector<const Screen*>{&form, &toast}));
    EXPECT_TRUE(stack.Press("form.ok"));
    card.up = true;
    EXPECT_EQ(stack.Drawn(), (std::vector<const Screen*>{&form, &card, &toast})) << "over the card, though ordered under it";
    EXPECT_EQ(stack.Back(), BackResult::Closed);
    EXPECT_EQ(stack.Back(), BackResult::Quit);
    // The toast is local to this test and dies before the fixture's stack, so it is taken out
    // while it still exists.
    stack.Unregister(toast);
}

TEST_F(ScreenStackTest, EachKindOfControlAnswersAPressAndTheArrows) {
    EXPECT_TRUE(stack.Press("form.music"));
    EXPECT_TRUE(form.music.isOn);
    EXPECT_TRUE(stack.Press("form.ok"));
    EXPECT_EQ(oks, 1);

    // The press left the focus on the fourth control, so two back is the second, "form.music".
    stack.MoveFocus(-2);  // from "form.ok", two back
    EXPECT_EQ(stack.Focused(), "form.music");
    stack.MoveFocus(1);
    ASSERT_EQ(stack.Focused(), "form.volume");
    EXPECT_TRUE(stack.StepFocused(1));
    EXPECT_GT(form.volume.value, 0);
    stack.MoveFocus(1);
    EXPECT_FALSE(stack.StepFocused(1)) << "a button takes no arrows";
    form.ok.interactable = false;
    // The focus is still on "form.ok"; a control that isn't interactable refuses the press and the
    // count stays at 1.
    EXPECT_FALSE(stack.PressFocused());
    EXPECT_EQ(oks, 1);
}

TEST_F(ScreenStackTest, TextGoesToTheFieldBeingEditedAndNowhereElse) {
    EXPECT_FALSE(stack.TypeText("x")) << "no field is being edited";
    ASSERT_TRUE(stack.Press("form.name"));
    ASSERT_EQ(stack.Editing(), &form.name);
    // Text still being composed is accepted but isn't part of the field's content yet.
    EXPECT_TRUE(stack.Compose("\xE3\x81\x82", 1));  // an input method composing
    EXPECT_EQ(form.name.Text(), "");
    // The literal is split because a hex escape would swallow a following a, b or c. The limit of
    // 5 counts characters, not bytes: one of three bytes, one of four, then a, b and c. The \x01
    // is dropped without using up a place.
    EXPECT_TRUE(stack.TypeText("\xE5\xA4\xA9\xF0\x9F\x90\x8D" "ab\x01" "cdef"));
    EXPECT_EQ(form.name.Text(), "\xE5\xA4\xA9\xF0\x9F\x90\x8D" "abc") << "controls dropped, cut at five characters";
    EXPECT_TRUE(stack.Backspace());
    EXPECT_EQ(form.name.Text(), "\xE5\xA4\xA9\xF0\x9F\x90\x8D" "ab");
    std::string ended;
    // The callback gets a view, so the text is copied to outlast the call.
    form.name.onEndEdit = [&](std::string_view text) { ended = std::string(text); };
    EXPECT_TRUE(stack.Press("form.music")) << "pressing something else ends the editing";
    EXPECT_EQ(ended, "\xE5\xA4\xA9\xF0\x9F\x90\x8D" "ab");
    EXPECT_EQ(stack.Editing(), nullptr);
    EXPECT_FALSE(stack.Backspace());
}

} // namespace
