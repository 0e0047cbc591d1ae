/*
 * Keeps the registered screens sorted back to front and works out afresh, on each call, which of
 * them are drawn, pressed or asked to go back. TopCardOf() decides first, since a card that is up
 * shuts out the layers. Presses, slides and focus moves go through Controls(), and the focus is
 * stored as a name, not a pointer, so each use looks the control up again. Text calls reach a
 * field through Editing().
 */
#include "core/ScreenStack.h"

#include <algorithm>
#include <cassert>

// A screen goes after those of equal order in the list, and so in front of them: with orders 1, 2,
// 2, a new 2 becomes the fourth.
void ScreenStack::Register(Screen& screen) {
    assert(!Has(screen.Name()) && "two screens with one name");
    const auto at = std::upper_bound(screens_.begin(), screens_.end(), &screen,
                                     [](const Screen* a, const Screen* b) { return a->Order() < b->Order(); });
    screens_.insert(at, &screen);
}

// Must run before the screen is destroyed, as the list holds plain pointers.
void ScreenStack::Unregister(const Screen& screen) { std::erase(screens_, &screen); }

Screen* ScreenStack::Find(std::string_view name) const {
    for (Screen* s : screens_)
        if (s->Name() == name) return s;
    return nullptr;
}

bool ScreenStack::Open(std::string_view name) {
    Screen* screen = Find(name);
    return screen != nullptr && screen->Open();
}

Screen* ScreenStack::TopCardOf() const {
    for (auto it = screens_.rbegin(); it != screens_.rend(); ++it)
        if ((*it)->IsCard() && (*it)->IsUp()) return *it;
    return nullptr;
}

Screen* ScreenStack::CurrentOf() const {
    if (Screen* card = TopCardOf()) return card;
    for (auto it = screens_.rbegin(); it != screens_.rend(); ++it)
        if (!(*it)->Passive() && (*it)->IsUp()) return *it;
    return nullptr;
}

std::vector<const Screen*> ScreenStack::Drawn() const {
    std::vector<const Screen*> drawn;
    for (const Screen* s : screens_)
        if (!s->IsCard() && !s->Passive() && s->IsUp()) drawn.push_back(s);
    if (const Screen* card = TopCard()) drawn.push_back(card);
    for (const Screen* s : screens_)
        if (s->Passive() && s->IsUp()) drawn.push_back(s);
    return drawn;
}

bool ScreenStack::TakesInput(const Screen& screen) const {
    if (!screen.IsUp()) return false;
    const Screen* card = TopCard();
    return card == nullptr || card == &screen;
}

// The result points at the screens' own widgets, so use it at once and do not store it.
std::vector<ScreenControl> ScreenStack::Controls() const {
    std::vector<ScreenControl> controls;
    if (Screen* card = TopCardOf()) {
        card->Controls(controls);
        return controls;
    }
    // Front first, so that a search by name or the first focus move meets the frontmost layer
    // before those under it.
    for (auto it = screens_.rbegin(); it != screens_.rend(); ++it)
        if ((*it)->IsUp()) (*it)->Controls(controls);
    return controls;
}

bool ScreenControl::Interactable() const {
    if (button != nullptr) return button->interactable;
    if (toggle != nullptr) return toggle->interactable;
    if (slider != nullptr) return slider->interactable;
    if (textInput != nullptr) return textInput->interactable;
    if (pages != nullptr) return pages->interactable;
    if (pad != nullptr) return pad->interactable;
    return false;
}

void ScreenControl::Press() const {
    if (button != nullptr) button->Click();
    if (toggle != nullptr) toggle->Flip();
    if (textInput != nullptr) textInput->Focus();
    if (pad != nullptr) pad->Click();
}

bool ScreenControl::Step(int direction) const {
    if (slider != nullptr) {
        slider->Nudge(direction);
        return true;
    }
    if (pages != nullptr) {
        direction > 0 ? pages->Next() : pages->Previous();
        return true;
    }
    return false;
}

bool ScreenStack::Press(std::string_view name) {
    for (const ScreenControl& c : Controls()) {
        if (c.name != name) continue;
        if (!c.Interactable()) return false;
        // A field being edited stops being edited when anything else is pressed.
        if (ui::TextInput* editing = Editing(); editing != nullptr && editing != c.textInput) editing->LoseFocus();
        // Set after Editing() has run, since that finds the edited field by the old focus, and
        // before the handler, which may then move the focus itself.
        focused_ = c.name;
        if (onPress) onPress(c.name);
        c.Press();
        return true;
    }
    return false;
}

// Does not call onPress, but takes the focus, after which Editing() finds no text field.
bool ScreenStack::Slide(std::string_view name, float fraction) {
    for (const ScreenControl& c : Controls()) {
        if (c.name != name || c.slider == nullptr) continue;
        if (!c.Interactable()) return false;
        focused_ = c.name;
        c.slider->Slide(fraction);
        return true;
    }
    return false;
}

bool ScreenStack::StepFocused(int direction) {
    for (const ScreenControl& c : Controls())
        if (c.name == focused_) return c.Interactable() && c.Step(direction);
    return false;
}

// Needs the field to hold the stack's focus and its own at once, so moving the focus away is
// enough to stop typed text from reaching it.
ui::TextInput* ScreenStack::Editing() const {
    for (const ScreenControl& c : Controls())
        if (c.name == focused_ && c.textInput != nullptr && c.textInput->Focused()) return c.textInput;
    return nullptr;
}

bool ScreenStack::TypeText(const char* utf8) {
    ui::TextInput* field = Editing();
    if (field == nullptr) return false;
    field->OnTextInput(utf8);
    return true;
}

bool ScreenStack::Compose(std::string_view composing, int cursor) {
    ui::TextInput* field = Editing();
    if (field == nullptr) return false;
    field->SetComposition(composing, cursor);
    return true;
}

bool ScreenStack::Backspace() {
    ui::TextInput* field = Editing();
    if (field == nullptr) return false;
    field->Backspace();
    return true;
}

bool ScreenStack::Submit() {
    ui::TextInput* field = Editing();
    if (field == nullptr) return false;
    field->Submit();
    return true;
}

// Asks one screen only: when a card answers None, the layers under it are not tried.
BackResult ScreenStack::Back() {
    Screen* current = CurrentOf();
    return current != nullptr ? current->Back() : BackResult::None;
}

void ScreenStack::MoveFocus(int steps) {
    const std::vector<ScreenControl> controls = Controls();
    if (controls.empty()) {
        focused_.clear();
        return;
    }
    const auto n = static_cast<int>(controls.size());
    const auto at = std::find_if(controls.begin(), controls.end(), [&](const ScreenControl& c) { return c.name == focused_; });
    int index = 0;
    if (at == controls.end()) {
        // With nothing focused, a step of 1 lands on index 0 and a step of -1 on the last control:
        // with five, ((-1 % 5) + 5) % 5 is 4.
        index = steps >= 0 ? std::max(steps - 1, 0) % n : ((steps % n) + n) % n;
    } else {
        index = ((static_cast<int>(at - controls.begin()) + steps) % n + n) % n;
    }
    focused_ = controls[static_cast<std::size_t>(index)].name;
}

// Goes through Press(), so a disabled control refuses and onPress is told.
bool ScreenStack::PressFocused() { return !focused_.empty() && Press(focused_); }
