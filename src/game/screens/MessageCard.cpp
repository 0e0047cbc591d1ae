/*
 * Reads visibility and text straight from the shared dialog box and keeps no copy, so OK and going
 * back both just hide that box.
 */
#include "game/screens/MessageCard.h"

#include "core/Screens.h"

MessageCard::MessageCard(MatchScreens& screens) : Screen("message", 55, true), screens_(screens) {
    okButton.onClick = [this] { screens_.dialogBox.Hide(); };
}

bool MessageCard::IsUp() const { return screens_.dialogBox.active; }

void MessageCard::Controls(std::vector<ScreenControl>& out) { Add(out, "ok", okButton); }

BackResult MessageCard::Back() {
    screens_.dialogBox.Hide();
    return BackResult::Closed;
}

const std::string& MessageCard::Message() const { return screens_.dialogMessage.text; }
