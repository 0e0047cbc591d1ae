/*
 * Brings each requested value into range, compares it with the stored one, and only then stores it
 * and tells the widget's handler. The state is written before the handler runs, so a handler that
 * looks at the widget sees the new value. Player actions add a check of `active` and
 * `interactable` and then share the owner's path. PagedScroll also works over time: Drag moves the
 * position, Update measures speed and eases, and Release turns both into a target page for GoTo.
 */
#include "core/Widgets.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "core/Utf8.h"

namespace ui {

void Toggle::Set(bool value, bool notify) {
    if (value == isOn) return;
    isOn = value;
    if (notify && onValueChanged) onValueChanged(isOn);
}

void Toggle::Flip() {
    if (active && interactable) Set(!isOn);
}

void Slider::Set(float newValue, bool notify) {
    assert(min <= max && "Slider: min is above max");
    // NaN has to be stopped before the clamp, which would let it through. It also compares unequal
    // to everything, so it would be stored and reported as a change.
    if (std::isnan(newValue)) return;
    float next = std::clamp(newValue, min, max);
    if (step > 0) {
        const auto size = static_cast<float>(step);
        // Rounding alone could pass `max`: with 0 to 11 in steps of 3, 11 rounds to stop 4, which
        // is 12. The last stop is floor(11 / 3) = 3, so the result is 9.
        const float lastStop = std::floor((max - min) / size);
        next = min + std::clamp(std::round((next - min) / size), 0.0f, lastStop) * size;
    }
    if (next == value) return;
    value = next;
    if (notify && onValueChanged) onValueChanged(value);
}

float Slider::NudgeSize() const { return step > 0 ? static_cast<float>(step) : (max - min) / 20; }

void Slider::Nudge(int direction) {
    if (!active || !interactable || direction == 0) return;
    // At an end of the range Set brings the sum back to the current value, so the handler stays
    // quiet.
    Set(value + (direction > 0 ? NudgeSize() : -NudgeSize()));
}

void Slider::Slide(float fraction) {
    if (!active || !interactable || std::isnan(fraction)) return;
    Set(min + std::clamp(fraction, 0.0f, 1.0f) * (max - min));
}

float Slider::Fraction() const {
    // Keeps the division below from dividing by zero.
    if (max <= min) return 0;
    return std::clamp((value - min) / (max - min), 0.0f, 1.0f);
}

void TextInput::SetText(std::string_view value, bool notify) {
    std::string clean = Utf8::DropControls(value);
    // The limit counts code points but resize takes bytes, so the byte length of the cut text is
    // used.
    if (characterLimit > 0) clean.resize(Utf8::CutToCodePoints(clean, characterLimit).size());
    if (clean == text_) return;
    text_ = std::move(clean);
    if (notify && onValueChanged) onValueChanged(text_);
}

void TextInput::Focus() {
    if (active && interactable) focused_ = true;
}

void TextInput::OnTextInput(const char* utf8) {
    if (!focused_ || !active || !interactable || utf8 == nullptr) return;
    // Cleared before the room is worked out, so a commit ends the composition even when none of it
    // fits.
    composition_.clear();
    compositionCursor_ = 0;
    std::string typed = Utf8::DropControls(utf8);
    if (characterLimit > 0) {
        // With a limit of 10 and 8 code points already there, 5 typed ones are cut to the first 2.
        const int room = characterLimit - Utf8::CodePointCount(text_);
        typed.resize(Utf8::CutToCodePoints(typed, room).size());
    }
    if (typed.empty()) return;
    text_ += typed;
    if (onValueChanged) onValueChanged(text_);
}

void TextInput::SetComposition(std::string_view composing, int cursor) {
    if (!focused_ || !active || !interactable) return;
    composition_ = Utf8::DropControls(composing);
    // Measured on the cleaned composition, which can be shorter than the one passed in.
    compositionCursor_ = std::clamp(cursor, 0, Utf8::CodePointCount(composition_));
}

void TextInput::Backspace() {
    if (!focused_ || !active || !interactable || !composition_.empty() || text_.empty()) return;
    text_.resize(Utf8::WithoutLast(text_).size());
    if (onValueChanged) onValueChanged(text_);
}

void TextInput::Submit() {
    if (focused_) EndEdit();
}

void TextInput::LoseFocus() {
    if (focused_) EndEdit();
}

// Focus goes before the handler runs, so a handler that calls LoseFocus or Submit does not end the
// edit twice. An uncommitted composition is dropped.
void TextInput::EndEdit() {
    focused_ = false;
    composition_.clear();
    compositionCursor_ = 0;
    if (onEndEdit) onEndEdit(text_);
}

void Picture::SetFill(float amount) { fillAmount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f); }

void Tabs::Select(int index, bool notify) {
    if (labels.empty()) return;
    const int next = std::clamp(index, 0, static_cast<int>(labels.size()) - 1);
    if (next == selected) return;
    selected = next;
    if (notify && onSelect) onSelect(selected);
}

void Tabs::Click(int index) {
    if (active && interactable) Select(index);
}

void Tabs::Next() {
    if (!active || !interactable || labels.empty()) return;
    const int count = static_cast<int>(labels.size());
    // `selected` is clamped first because the labels can shrink without it. With 3 tabs, 2 goes to
    // (2 + 1) % 3 = 0.
    Select((std::clamp(selected, 0, count - 1) + 1) % count);
}

void Tabs::Previous() {
    if (!active || !interactable || labels.empty()) return;
    const int count = static_cast<int>(labels.size());
    // Adding `count` keeps the sum from going negative: with 3 tabs, 0 goes to (0 + 3 - 1) % 3 =
    // 2.
    Select((std::clamp(selected, 0, count - 1) + count - 1) % count);
}

int ListView::LastFirstVisible() const {
    assert(visibleRows >= 1 && "ListView: a list shows at least one row");
    return std::max(0, itemCount - visibleRows);
}

void ListView::ScrollTo(int first) { firstVisible = std::clamp(first, 0, LastFirstVisible()); }

void ListView::Select(int index, bool notify) {
    if (itemCount <= 0) return;
    const int next = std::clamp(index, 0, itemCount - 1);
    // Scrolling comes before the check for a change, so selecting the current row again brings it
    // back into view. With 4 rows showing from 0, row 6 scrolls to 3.
    if (next < firstVisible) {
        ScrollTo(next);
    } else if (next >= firstVisible + visibleRows) {
        ScrollTo(next - visibleRows + 1);
    }
    if (next == selected) return;
    selected = next;
    if (notify && onSelect) onSelect(selected);
}

void ListView::Click(int index) {
    if (active && interactable) Select(index);
}

void ListView::Next() {
    if (active && interactable) Select(selected < 0 ? 0 : selected + 1);
}

void ListView::Previous() {
    if (active && interactable) Select(selected < 0 ? 0 : selected - 1);
}

void ListView::SetItemCount(int count) {
    itemCount = std::max(0, count);
    // The minimum leaves -1 alone, so a list with nothing selected stays that way.
    selected = itemCount == 0 ? -1 : std::min(selected, itemCount - 1);
    ScrollTo(firstVisible);
}

void PagedScroll::SetPageCount(int count) {
    pageCount_ = std::max(1, count);
    page_ = std::min(page_, pageCount_ - 1);
    position_ = std::min(position_, static_cast<float>(pageCount_ - 1));
    // `page_` is already in range here, so GoTo only realigns the position. During a drag this is
    // left to Release.
    if (!dragging_) GoTo(page_, settling_, false);
}

void PagedScroll::SetPage(int page, bool animate, bool notify) {
    dragging_ = false;
    GoTo(page, animate, notify);
}

void PagedScroll::GoTo(int page, bool animate, bool notify) {
    const int target = std::clamp(page, 0, pageCount_ - 1);
    const bool changed = target != page_;
    page_ = target;
    settling_ = animate && position_ != static_cast<float>(target);
    if (settling_) {
        // Easing starts from wherever the position is now, so a new target in mid-movement causes
        // no jump.
        settleFrom_ = position_;
        settleTime_ = 0;
    } else {
        position_ = static_cast<float>(target);
    }
    if (changed && notify && onPageChanged) onPageChanged(page_);
}

void PagedScroll::Drag(float deltaPages) {
    if (!active || !interactable || std::isnan(deltaPages)) return;
    dragging_ = true;
    settling_ = false;
    position_ = std::clamp(position_ + deltaPages, 0.0f, static_cast<float>(pageCount_ - 1));
    dragSinceUpdate_ += deltaPages;
}

void PagedScroll::Release() {
    if (!dragging_) return;
    dragging_ = false;
    // A flick from just past a page goes on to the page after it, not two pages on.
    int target = static_cast<int>(std::lround(position_));
    // From 1.2 a forward flick gives 2 and a backward one 1. Targets past either end are clamped
    // by GoTo.
    if (speed_ > flickSpeed) {
        target = static_cast<int>(std::floor(position_)) + 1;
    } else if (speed_ < -flickSpeed) {
        target = static_cast<int>(std::ceil(position_)) - 1;
    }
    GoTo(target, true, true);
}

void PagedScroll::Next() {
    if (active && interactable && !dragging_) GoTo(page_ + 1, true, true);
}

void PagedScroll::Previous() {
    if (active && interactable && !dragging_) GoTo(page_ - 1, true, true);
}

void PagedScroll::Update(float deltaSeconds) {
    // Written as a negation so that NaN is turned away too.
    if (!(deltaSeconds > 0)) return;
    // A frame without a Drag brings the speed to 0, so a pointer held still before release is no
    // flick.
    speed_ = dragSinceUpdate_ / deltaSeconds;
    dragSinceUpdate_ = 0;
    if (!settling_) return;
    settleTime_ += deltaSeconds;
    const float t = settleSeconds > 0 ? std::min(1.0f, settleTime_ / settleSeconds) : 1.0f;
    const float eased = 1 - (1 - t) * (1 - t) * (1 - t);  // fast at first, gentle on arrival
    position_ = settleFrom_ + (static_cast<float>(page_) - settleFrom_) * eased;
    if (t >= 1) {
        // Set exactly, since GoTo compares the position with the page for equality.
        position_ = static_cast<float>(page_);
        settling_ = false;
    }
}

void Pad::Point(float u, float v) {
    if (!active || !interactable || !onPoint || std::isnan(u) || std::isnan(v)) return;
    onPoint(std::clamp(u, 0.0f, 1.0f), std::clamp(v, 0.0f, 1.0f));
}

} // namespace ui
