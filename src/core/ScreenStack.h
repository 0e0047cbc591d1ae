#pragma once
// The screens and cards of the game, and the one place that decides which of them are drawn, in
// what order, which take input and what going back does.
//
// A screen is a layer that may stand under others (the home screen, the in-match layer); a card
// stands alone on top (the game-over card, the team window, the loading screen): while a card is
// up, only the topmost card is drawn over the layers, the layers under it are dimmed and cannot be
// pressed, and any other card that is up waits unseen until it is on top. Every control has a
// stable name, "<screen>.<control>" ("home.classic", "gameover.home"), by which a click, a key, a
// gamepad, a test and a scripted session all press it through Press().
//
// Screens are the game's logic: widget state and handlers, no drawing. The drawing layer walks
// Drawn() through const references and hands presses back by name.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Widgets.h"

// What going back (Esc, a gamepad's B) did.
enum class BackResult { None, Closed, Home, Quit };

// A control as the stack sees it: its stable name and the one widget it stands for. Pressing a
// button clicks it, a toggle flips, a text field takes the focus (and the text typed after);
// a slider and a paged scroll move with the arrow keys while focused.
struct ScreenControl {
    std::string name;
    ui::Button* button = nullptr;
    ui::Toggle* toggle = nullptr;
    ui::Slider* slider = nullptr;
    ui::TextInput* textInput = nullptr;
    ui::PagedScroll* pages = nullptr;
    ui::Pad* pad = nullptr;  // pressed without a position: its middle

    [[nodiscard]] bool Interactable() const;
    // What a click, Enter, a gamepad's A, a test or a script does to it.
    void Press() const;
    // The arrow keys on it while focused: true when it took them.
    bool Step(int direction) const;
};

class Screen {
public:
    // `name` is the screen's stable name and the prefix of its controls' names; `order` places it
    // back (low) to front (high); a `card` stands alone on top.
    Screen(std::string name, int order, bool card) : name_(std::move(name)), order_(order), card_(card) {}
    virtual ~Screen() = default;
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    [[nodiscard]] const std::string& Name() const { return name_; }
    [[nodiscard]] int Order() const { return order_; }
    [[nodiscard]] bool IsCard() const { return card_; }

    // Whether the screen is up this frame; read from the game's state.
    [[nodiscard]] virtual bool IsUp() const = 0;
    // The controls the screen shows now, in focus order (top to bottom, left to right).
    virtual void Controls(std::vector<ScreenControl>& out) = 0;
    // What going back does while this screen is the top one. A card that closes only through its
    // own buttons returns None.
    virtual BackResult Back() = 0;
    // A passive layer only shows something for a moment (a toast): it is drawn over everything,
    // the top card included, has no controls, and is never the current screen, so going back and
    // the keys act on what is under it.
    [[nodiscard]] virtual bool Passive() const { return false; }
    // Brings the screen up when something asks for it by name (a home button): what OpensWith
    // was given runs; false when the screen does not open that way.
    virtual bool Open() {
        if (!opener_) return false;
        opener_();
        return true;
    }
    // What opening the screen by name does (the handler the screen's button had).
    void OpensWith(std::function<void()> opener) { opener_ = std::move(opener); }

protected:
    // "<screen>.<control>".
    [[nodiscard]] std::string ControlName(std::string_view control) const { return name_ + "." + std::string(control); }
    void Add(std::vector<ScreenControl>& out, std::string_view control, ui::Button& button) {
        if (button.active) out.push_back({.name = ControlName(control), .button = &button});
    }
    void Add(std::vector<ScreenControl>& out, std::string_view control, ui::Toggle& toggle) {
        if (toggle.active) out.push_back({.name = ControlName(control), .toggle = &toggle});
    }
    void Add(std::vector<ScreenControl>& out, std::string_view control, ui::Slider& slider) {
        if (slider.active) out.push_back({.name = ControlName(control), .slider = &slider});
    }
    void Add(std::vector<ScreenControl>& out, std::string_view control, ui::TextInput& input) {
        if (input.active) out.push_back({.name = ControlName(control), .textInput = &input});
    }
    void Add(std::vector<ScreenControl>& out, std::string_view control, ui::PagedScroll& pages) {
        if (pages.active) out.push_back({.name = ControlName(control), .pages = &pages});
    }
    void Add(std::vector<ScreenControl>& out, std::string_view control, ui::Pad& pad) {
        if (pad.active) out.push_back({.name = ControlName(control), .pad = &pad});
    }

private:
    std::string name_;
    int order_;
    bool card_;
    std::function<void()> opener_;
};

class ScreenStack {
public:
    // Adds a screen; its name must be new. The screen outlives its registration.
    void Register(Screen& screen);
    void Unregister(const Screen& screen);
    [[nodiscard]] bool Has(std::string_view name) const { return Find(name) != nullptr; }
    [[nodiscard]] Screen* Find(std::string_view name) const;
    // Opens the screen named `name`; false when there is none or it does not open by name.
    bool Open(std::string_view name);

    // Every registered screen, back to front.
    [[nodiscard]] std::vector<const Screen*> All() const { return {screens_.begin(), screens_.end()}; }
    // The screens to draw this frame, back to front: the layers that are up, then the top card,
    // then the passive layers that are up.
    [[nodiscard]] std::vector<const Screen*> Drawn() const;
    // The topmost card that is up, or null.
    [[nodiscard]] const Screen* TopCard() const { return TopCardOf(); }
    // The screen a player is looking at: the top card, else the frontmost layer that is up; null
    // when nothing is up.
    [[nodiscard]] const Screen* Current() const { return CurrentOf(); }
    // Whether `screen` takes presses now: it is up and no card stands over it.
    [[nodiscard]] bool TakesInput(const Screen& screen) const;

    // The controls that can be pressed now: the top card's, else those of every layer that is up,
    // front first.
    [[nodiscard]] std::vector<ScreenControl> Controls() const;
    // Presses the control named `name` when it can be pressed now; false when it is not on screen.
    bool Press(std::string_view name);
    // Told of every control pressed through Press(), before its handler runs (the click sound).
    std::function<void(std::string_view name)> onPress;
    // A pointer on the track of the slider named `name`, `fraction` of the way along; false when
    // it is not on screen or cannot be moved.
    bool Slide(std::string_view name, float fraction);
    // Esc or a gamepad's B: asks the current screen.
    BackResult Back();

    // Keyboard and gamepad focus over Controls(): Tab, the arrows or the stick move it, Enter or A
    // press it. The focus is kept by name, so it survives controls coming and going; it starts
    // nowhere and the first move lands on the first control.
    void MoveFocus(int steps);
    bool PressFocused();
    // The arrow keys on the focused control (a slider, a paged scroll); false when it takes none.
    bool StepFocused(int direction);
    [[nodiscard]] const std::string& Focused() const { return focused_; }

    // Text from the keyboard or an input method, for the text field being edited (the one pressed
    // last, while it is on screen and focused): committed text, the composition shown before it is
    // committed, Backspace and Enter. False when no field is being edited.
    bool TypeText(const char* utf8);
    bool Compose(std::string_view composing, int cursor);
    bool Backspace();
    bool Submit();
    [[nodiscard]] ui::TextInput* Editing() const;

private:
    [[nodiscard]] Screen* TopCardOf() const;
    [[nodiscard]] Screen* CurrentOf() const;

    std::vector<Screen*> screens_;  // by order, back to front
    std::string focused_;
};
