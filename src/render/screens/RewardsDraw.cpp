// The rewards over the menu: the egg balance, the daily button and the free gift on the home
// screen; the daily panel and the message box as cards.
#include <algorithm>
#include <cmath>
#include <string>

#include "game/screens/DailyCard.h"
#include "game/screens/HomeScreen.h"
#include "game/screens/MessageCard.h"
#include "rewards/DailyReward.h"
#include "rewards/DailyTimer.h"
#include "rewards/EggsManager.h"
#include "rewards/FreeDaily.h"
#include "render/screens/DrawScreen.h"
#include "render/screens/Palette.h"
#include "render/ui/ScreenRenderer.h"

namespace render::screens {

using Align = ScreenRenderer::Align;
using Tone = ScreenRenderer::Tone;

namespace {

// A countdown under a button: a bar of the share still to wait and its text.
void Countdown(ScreenRenderer& r, const ui::Rect& under, float fill, std::string_view text) {
    const float u = r.Unit();
    // Takes the button's left edge and width, so a button that grows takes its countdown with it.
    const ui::Rect pill{under.x, under.y + under.h + 1.8f * u, under.w, 5.5f * u};
    r.Pill(pill, IM_COL32(14, 20, 38, 200), IM_COL32(120, 160, 255, 90));
    // A fill of 0 leaves the pill with its text alone, which is how the gift's countdown is drawn.
    if (fill > 0) {
        const float inset = 0.7f * u;
        // Expects fill between 0 and 1. At 1 the bar still keeps the inset at both ends, and at
        // 0.5 it covers the left half of the inner width.
        const ui::Rect bar{pill.x + inset, pill.y + inset, (pill.w - 2 * inset) * fill, pill.h - 2 * inset};
        r.Pill(bar, IM_COL32(255, 140, 26, 120));
    }
    r.DataLabel({pill.x + pill.w * 0.5f, pill.y + (pill.h - r.Pixels(FontSize::Small)) * 0.5f}, text, FontSize::Small,
                kWhite, Align::Center);
}

} // namespace

// Each of the three parts is drawn on its own condition: a missing manager drops its part, and so
// does a place of zero width for the two buttons.
void DrawHomeRewards(ScreenRenderer& r, const HomeScreen& home, const HomeRewardPlaces& places) {
    const float u = r.Unit();
    if (const EggsManager* eggs = home.Eggs()) {
        const std::string_view icon = r.Tr("home.eggIcon");
        const std::string& count = eggs->eggNumber.text;
        // The 6 units are 2.5 of padding at each end and 1 between the icon and the count. The
        // pill is anchored at its right edge, so a longer count makes it grow to the left.
        const float w = r.Measure(icon, FontSize::Body).x + r.Measure(count, FontSize::Body).x + 6 * u;
        const ui::Rect pill{places.eggsRight - w, places.eggsTop, w, 7 * u};
        r.Pill(pill, IM_COL32(14, 20, 38, 200), WithAlpha(kGold, 0.6f));
        const float textY = pill.y + (pill.h - r.Pixels(FontSize::Body)) * 0.5f;
        r.Label({pill.x + 2.5f * u, textY}, icon, FontSize::Body, kWhite);
        r.DataLabel({pill.x + pill.w - 2.5f * u, textY}, count, FontSize::Body, kGold, Align::Right);
    }
    if (const DailyTimer* daily = home.Daily(); daily != nullptr && places.daily.w > 0) {
        ui::Rect button = places.daily;
        // While a claim waits the button glows, and pulses when the menu showed it pressable.
        if (daily->shiny.active) {
            // In six steps, so the glow and the button take a few kept pictures as they pulse.
            const float beat = std::round((0.5f + 0.5f * static_cast<float>(std::sin(r.Clock() * 4.0))) * 6) / 6;
            if (daily->Pulse) {
                // Grows about the centre: at the peak 0.6 units on the left and right and 0.3
                // above and below. The glow and the countdown use the grown rectangle too.
                const float grow = 0.6f * u * beat;
                button = {button.x - grow, button.y - grow * 0.5f, button.w + 2 * grow, button.h + grow};
            }
            // Drawn before the button so that it lies beneath. It reaches 1.2 units above but 2
            // below, where Button paints its edge and shadow outside its rectangle.
            const ui::Rect glow{button.x - 1.2f * u, button.y - 1.2f * u, button.w + 2.4f * u, button.h + 3.2f * u};
            r.Pill(glow, WithAlpha(kGold, 0.18f + 0.22f * beat), WithAlpha(kGold, 0.5f + 0.4f * beat));
        }
        r.Button(daily->btn, button, Tone::Orange, "home.daily", r.Tr("home.daily"));
        if (daily->timer.active) Countdown(r, button, daily->timeSlider.fillAmount, daily->timer.text);
    }
    // The countdown hangs on the button as well: with the gift's button inactive neither is drawn.
    if (const FreeDaily* gift = home.Gift(); gift != nullptr && gift->btn.active && places.gift.w > 0) {
        const ui::Rect button = places.gift;
        r.Button(gift->btn, button, Tone::Green, "home.gift", r.Tr("home.gift"));
        if (gift->TxtTimer.active) Countdown(r, button, 0, gift->TxtTimer.text);
    }
}

// The tiles are placed from the panel's top, the switch and the buttons from its bottom. In units
// from the top, the tiles end at 53.5, the switch starts at 58 and the buttons at 68, so a taller
// tile soon meets the switch.
void DrawDaily(ScreenRenderer& r, const DailyCard& card) {
    const DailyReward& daily = card.Daily();
    const float u = r.Unit(), cx = r.Width() * 0.5f;
    const ui::Rect panel{cx - 46 * u, r.Top() + 8 * u, 92 * u, 84 * u};
    r.Card(panel, r.Tr("daily.title"), true);
    r.Label({cx, panel.y + 10 * u}, r.Tr("daily.hint"), FontSize::Small, kSoft, Align::Center, false);

    // Four days on the first row, three on the second.
    const int taken = daily.DaysTaken();
    const float tileW = 19 * u, tileH = 18 * u, gap = 2.5f * u;
    for (int i = 0; i < DailyReward::kDays; ++i) {
        // The rows' lengths are fixed at 4 and 3, so another number of days needs another split.
        // Each row is centred by its own width: i = 5 gives row 1, column 1 and a row of 3 * 19 +
        // 2 * 2.5 = 62 units, which puts the tile at cx - 31 + 21.5 = cx - 9.5, exactly in the
        // middle.
        const int row = i < 4 ? 0 : 1, col = i < 4 ? i : i - 4, inRow = row == 0 ? 4 : 3;
        const float rowW = static_cast<float>(inRow) * tileW + static_cast<float>(inRow - 1) * gap;
        const ui::Rect tile{cx - rowW * 0.5f + static_cast<float>(col) * (tileW + gap),
                            panel.y + 15 * u + static_cast<float>(row) * (tileH + gap), tileW, tileH};
        const ::ui::Picture& picture = daily.dailyRewards[static_cast<std::size_t>(i)];
        // Days below taken have been claimed, so the index equal to it is the next one. It gets
        // the gold outline only while the claim can be pressed.
        const bool next = i == taken && daily.claimButton.interactable;
        // Direct draw-list calls bypass the fading that Label and Button apply, so their colours
        // go through Faded here. Without it the tiles would stand at full strength while the panel
        // fades.
        r.DrawList().AddRectFilled(tile.Min(), tile.Max(), r.Faded(ToImColor(picture.tint)), 1.6f * u);
        r.DrawList().AddRect(tile.Min(), tile.Max(), r.Faded(next ? kGold : kPanelLine), 1.6f * u, 0,
                             next ? 0.5f * u : std::max(1.0f, 0.2f * u));
        r.Label({tile.x + tile.w * 0.5f, tile.y + 1.2f * u}, r.Format("daily.day", {std::to_string(i + 1)}),
                FontSize::Small, kWhite, Align::Center, false);
        r.Label({tile.x + tile.w * 0.5f, tile.y + 5.2f * u}, r.Tr(i < taken ? "daily.taken" : "home.eggIcon"),
                FontSize::Big, kWhite, Align::Center, false);
        r.Label({tile.x + tile.w * 0.5f, tile.y + tile.h - 1.2f * u - r.Pixels(FontSize::Body)},
                r.Format("daily.eggs", {std::to_string(DailyReward::kLadder[static_cast<std::size_t>(i)])}),
                FontSize::Body, kGold, Align::Center);
    }

    // The double switch, where a rewarded video can be shown.
    if (daily.Toggle.active) {
        const float rowY = panel.y + panel.h - 26 * u;
        const std::string_view label = r.Tr("daily.double");
        // The 18 units are the switch's 14 and a gap of 4, so the label and the switch are centred
        // as one group.
        const float w = r.Measure(label, FontSize::Body).x + 18 * u;
        const float x = cx - w * 0.5f;
        r.Label({x, rowY + (6.5f * u - r.Pixels(FontSize::Body)) * 0.5f}, label, FontSize::Body,
                daily.IsDouble ? kGold : kSoft);
        r.Toggle(daily.Toggle, {x + w - 14 * u, rowY, 14 * u, 6.5f * u}, "daily.double");
    }
    const float buttonsY = panel.y + panel.h - 16 * u;
    // Both are needed: the double flag alone does not change the caption while the switch is
    // hidden.
    const bool doubled = daily.IsDouble && daily.Toggle.active;
    // The control keeps the name "daily.claim" under either caption, because presses are delivered
    // by name. The two buttons span cx - 30 to cx + 30 with 4 units between them.
    r.Button(daily.claimButton, {cx - 30 * u, buttonsY, 36 * u, 11 * u}, Tone::Green, "daily.claim",
             r.Tr(doubled ? "daily.claimDouble" : "daily.claim"), FontSize::Big);
    r.Button(daily.closeButton, {cx + 10 * u, buttonsY + 1.5f * u, 20 * u, 8 * u}, Tone::Grey, "daily.close",
             r.Tr("daily.close"));
}

void DrawMessage(ScreenRenderer& r, const MessageCard& card) {
    const float u = r.Unit(), cx = r.Width() * 0.5f;
    // A message of several lines (a locked mask's) makes the box taller; a wide one, smaller text.
    const std::string& message = card.Message();
    // The 62 units leave 3 on each side of the 68 wide box.
    const FontSize size = r.Measure(message, FontSize::Big).x <= 62 * u ? FontSize::Big : FontSize::Body;
    // Measure reports one line's height whatever the text holds, so the height of a longer message
    // comes from its line breaks: two breaks give 3 lines of 1.2 font heights.
    const auto lines = static_cast<float>(1 + std::count(message.begin(), message.end(), '\n'));
    const float textH = std::max(r.Measure(message, size).y, lines * r.Pixels(size) * 1.2f);
    // From the top: 6 units, the text, 4 units, the button's 8 and 4 below it. The minimum of 30
    // applies while the text is no taller than 8 units.
    const float h = std::max(30 * u, 6 * u + textH + 4 * u + 8 * u + 4 * u);
    // The middle stays 49 units below the top, so a taller message grows the box evenly up and
    // down.
    const ui::Rect box{cx - 34 * u, r.Top() + 49 * u - h * 0.5f, 68 * u, h};
    r.Card(box);
    r.Label({cx, box.y + 6 * u}, message, size, kWhite, Align::Center);
    r.Button(card.okButton, {cx - 10 * u, box.y + h - 12 * u, 20 * u, 8 * u}, Tone::Blue, "message.ok", r.Tr("message.ok"));
}

} // namespace render::screens
