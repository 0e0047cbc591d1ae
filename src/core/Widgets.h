#pragma once
// The plain widget structs the screens own. The game logic shows, hides and fills them; the
// drawing layer reads them and calls the handlers. Nothing here draws.
//
// Two kinds of calls change a widget. The owner's setters (`Set`, `Select`, `SetText`, `SetPage`)
// always apply, and take `notify` to say whether the handler hears of it. The player's actions
// (`Click`, `Flip`, `Nudge`, `Slide`, `Next`, `Previous`, `Drag`, typing) come from a press, a key
// or a gamepad and do nothing on a widget that is hidden or not interactable. Handlers run only
// when the value really changed, never for a setter that leaves it as it was.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/ColorTemplate.h"

namespace ui {

// A canvas, panel or any object that is only shown or hidden. `onShow` and `onHide` run when the
// state actually changes, as a scene object's enable and disable would.
struct Panel {
    bool active = false;
    std::function<void()> onShow;
    std::function<void()> onHide;

    void SetActive(bool value) {
        if (value == active) return;
        active = value;
        const auto& hook = value ? onShow : onHide;
        if (hook) hook();
    }
    void Show() { SetActive(true); }
    void Hide() { SetActive(false); }
};

struct Text {
    bool active = true;
    std::string text;
};

struct Button {
    bool active = true;
    bool interactable = true;
    std::string text;
    std::function<void()> onClick;

    // What a press does: the handler runs only on a shown, interactable button with one.
    void Click() const {
        if (active && interactable && onClick) onClick();
    }
};

// An on/off switch (a checkbox or a sliding switch: how it looks is the drawing layer's choice).
struct Toggle {
    bool active = true;
    bool interactable = true;
    bool isOn = false;
    std::function<void(bool isOn)> onValueChanged;

    // Sets the state; the handler runs when it changed and `notify` is set.
    void Set(bool value, bool notify = true);
    // What a press, Enter or the gamepad's A does.
    void Flip();
};

// A value between `min` and `max`, moved by a pointer or by keys and the gamepad in steps.
struct Slider {
    bool active = true;
    bool interactable = true;
    float min = 0;  // contract: min <= max
    float max = 1;
    float value = 0;
    // 0: any value in the range. Otherwise the value stays on min + k·step, the last stop being the
    // highest one not past `max`.
    int step = 0;
    std::function<void(float value)> onValueChanged;

    // Clamps to the range and snaps to the steps; the handler runs only when the value moved and
    // `notify` is set. A NaN is ignored.
    void Set(float newValue, bool notify = true);
    // A key or the gamepad: one step up (`direction` > 0) or down, or a twentieth of the range
    // when the slider has no steps.
    void Nudge(int direction);
    // A pointer on the track: `fraction` 0 at `min`, 1 at `max` (clamped).
    void Slide(float fraction);
    // Where the value sits along the track, 0..1 (0 for an empty range).
    [[nodiscard]] float Fraction() const;
    // The distance one Nudge moves.
    [[nodiscard]] float NudgeSize() const;
};

// A one-line text field fed by the platform's text events. The text is always valid UTF-8 with no
// control characters or line breaks, and at most `characterLimit` code points. Characters beyond
// the Basic Multilingual Plane (most emoji) are kept like any other: what can be drawn is the
// drawing layer's concern. Typing goes at the end; Backspace takes from the end.
//
// While an input method composes (SDL_TEXTEDITING), `composition` is shown after the text but is
// not in it yet; the text input that follows (SDL_TEXTINPUT) commits and clears it.
class TextInput {
public:
    bool active = true;
    bool interactable = true;
    int characterLimit = 0;  // in code points; 0 or less: no limit
    // Both get the text, valid for the call only.
    std::function<void(std::string_view text)> onValueChanged;
    // When editing ends: Enter, or the field losing focus.
    std::function<void(std::string_view text)> onEndEdit;

    [[nodiscard]] const std::string& Text() const { return text_; }
    [[nodiscard]] const std::string& Composition() const { return composition_; }
    // The caret inside the composition, in code points from its start.
    [[nodiscard]] int CompositionCursor() const { return compositionCursor_; }
    [[nodiscard]] bool Focused() const { return focused_; }
    // What the field shows: the text, then the composition (if any).
    [[nodiscard]] std::string Shown() const { return text_ + composition_; }

    // The owner's: replaces the text (cleaned and cut to the limit like typed text).
    void SetText(std::string_view value, bool notify = true);

    // Editing starts: text events reach the field. Only on a shown, interactable field.
    void Focus();
    // One SDL_TEXTINPUT: appends what fits of `utf8` (null does nothing) after dropping controls,
    // line breaks and invalid bytes, and clears the composition.
    void OnTextInput(const char* utf8);
    // One SDL_TEXTEDITING: the input method's current composition and its caret (clamped into
    // it). An empty text ends the composition without committing anything.
    void SetComposition(std::string_view composing, int cursor);
    // Removes the last code point of the text. While composing the input method owns Backspace,
    // so the text stays as it is.
    void Backspace();
    // Enter: editing ends and `onEndEdit` runs.
    void Submit();
    // The field lost focus (a press elsewhere, the screen closing): as Enter, when it was editing.
    void LoseFocus();

private:
    void EndEdit();

    std::string text_;
    std::string composition_;
    int compositionCursor_ = 0;
    bool focused_ = false;
};

// A named image: an emoji drawn as a picture, or a picture from the game's atlas by key; either
// may be cut by a fill, as timers and progress bars are.
struct Picture {
    enum class Fill { Whole, Horizontal, Radial };  // Horizontal fills from the left; Radial clockwise from the top

    bool active = true;
    std::string emoji;  // drawn when set
    std::string key;    // the picture's key, drawn when there is no emoji
    Color tint = Color::White();
    Fill fill = Fill::Whole;
    float fillAmount = 1;  // 0..1 of the fill shown; ignored for Whole

    void ShowEmoji(std::string_view value) {
        emoji = value;
        key.clear();
    }
    void ShowKey(std::string_view value) {
        key = value;
        emoji.clear();
    }
    // Clamps to 0..1 (a NaN becomes 0).
    void SetFill(float amount);
};

// A row of tabs by the keys of their labels in the string tables; one is selected.
struct Tabs {
    bool active = true;
    bool interactable = true;
    std::vector<std::string> labels;  // string-table keys
    int selected = 0;                 // meaningful only while there are labels
    std::function<void(int index)> onSelect;

    // Selects `index` clamped to the labels; the handler runs when the selection changed and
    // `notify` is set. Nothing happens without labels.
    void Select(int index, bool notify = true);
    // A press on a tab.
    void Click(int index);
    // Keys and the shoulder buttons: the next or previous tab, going round at the ends.
    void Next();
    void Previous();
};

// A scrolling list of `itemCount` rows of which `visibleRows` show from `firstVisible` on. It keeps
// no items: the owner draws row i from its own data.
struct ListView {
    bool active = true;
    bool interactable = true;
    int itemCount = 0;
    int selected = -1;  // -1: none
    int firstVisible = 0;
    int visibleRows = 1;  // contract: at least 1
    std::function<void(int index)> onSelect;

    // Selects `index` clamped to the items and scrolls as little as needed to show it; the
    // handler runs when the selection changed and `notify` is set. Nothing happens on an empty list.
    void Select(int index, bool notify = true);
    // A press on a row.
    void Click(int index);
    // Keys and the gamepad: the next or previous row (the first when nothing is selected),
    // stopping at the ends.
    void Next();
    void Previous();
    // Scrolls so that row `first` is at the top, clamped so the list never shows past its end.
    void ScrollTo(int first);
    // The owner's data changed size: the selection (-1 when the list is empty) and the scroll are
    // brought back inside it, without the handler.
    void SetItemCount(int count);
    [[nodiscard]] int LastFirstVisible() const;
    [[nodiscard]] bool IsVisible(int index) const {
        return index >= firstVisible && index < firstVisible + visibleRows && index < itemCount;
    }
};

// Pages side by side that the player drags between; let go, they settle on a page. The position
// is continuous, in pages (0 is the first page, 1.5 halfway between the second and the third).
//
// Per frame the drawing layer passes pointer moves to Drag, the release to Release, and calls
// Update once with the frame's time; the drag's speed is measured over the last Update.
class PagedScroll {
public:
    bool active = true;
    bool interactable = true;
    // A release faster than this (pages per second) goes on to the next page in the drag's
    // direction even when the nearest page is the one it came from.
    float flickSpeed = 1.5f;
    // How long settling on a page takes.
    float settleSeconds = 0.3f;
    std::function<void(int page)> onPageChanged;

    [[nodiscard]] int PageCount() const { return pageCount_; }
    [[nodiscard]] float Position() const { return position_; }
    // The page settled on, or being settled on; it changes when a drag is let go, not during it.
    [[nodiscard]] int Page() const { return page_; }
    [[nodiscard]] bool Dragging() const { return dragging_; }
    [[nodiscard]] bool Settling() const { return settling_; }
    // Pages per second of the drag over the last Update.
    [[nodiscard]] float Speed() const { return speed_; }

    // The owner's: at least one page; the page and position are brought inside, without the handler.
    void SetPageCount(int count);
    // The owner's: goes to `page` (clamped), easing there or at once.
    void SetPage(int page, bool animate = true, bool notify = true);

    // The pointer moved by `deltaPages` (positive towards later pages). Takes over from settling.
    void Drag(float deltaPages);
    // The pointer let go: settles on the nearest page, or on the next one in the drag's direction
    // when the drag was faster than `flickSpeed`.
    void Release();
    // Keys and the gamepad: the next or previous page, stopping at the ends.
    void Next();
    void Previous();
    // Once per frame: measures the drag's speed and eases towards the page. `deltaSeconds` <= 0
    // does nothing.
    void Update(float deltaSeconds);

private:
    void GoTo(int page, bool animate, bool notify);

    int pageCount_ = 1;
    float position_ = 0;
    int page_ = 0;
    bool dragging_ = false;
    float dragSinceUpdate_ = 0;
    float speed_ = 0;
    bool settling_ = false;
    float settleFrom_ = 0;
    float settleTime_ = 0;
};

// A picture the player presses and drags on, such as a colour plate: the drawing layer hands over
// where the pointer is, as fractions of the picture (u from the left, v from the bottom, clamped
// to 0..1), every frame it is held down on it.
struct Pad {
    bool active = true;
    bool interactable = true;
    std::function<void(float u, float v)> onPoint;

    // The pointer held at (u, v); only on a shown, interactable pad.
    void Point(float u, float v);
    // A press without a position (Enter, the gamepad, a script): the middle of the picture.
    void Click() { Point(0.5f, 0.5f); }
};

} // namespace ui
