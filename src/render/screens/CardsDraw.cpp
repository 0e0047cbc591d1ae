// The cards over the arena: the duel's preparation, the team window, the game-over card, the
// duel's result and the loading screen.
#include <algorithm>
#include <string>

#include "core/GameClock.h"
#include "game/DuelModeController.h"
#include "game/TeamModeWindow.h"
#include "game/screens/DuelPrepCard.h"
#include "game/screens/DuelResultCard.h"
#include "game/screens/GameOverCard.h"
#include "game/screens/LoadingCard.h"
#include "game/screens/TeamWindowCard.h"
#include "render/screens/DrawScreen.h"
#include "render/screens/Palette.h"
#include "render/ui/ScreenRenderer.h"

namespace render::screens {

using Align = ScreenRenderer::Align;
using Tone = ScreenRenderer::Tone;

// The card is unnamed because nothing is read from it: the picture is a title and a spinner.
void DrawDuelPrep(ScreenRenderer& r, const DuelPrepCard&) {
    const float u = r.Unit(), cx = r.Width() * 0.5f;
    const ui::Rect card{cx - 30 * u, r.Top() + 30 * u, 60 * u, 24 * u};
    r.Card(card, r.Tr("duelprep.title"), true);
    r.Spinner({cx, card.y + 15.5f * u}, 3.5f * u, IM_COL32(255, 140, 26, 255));
}

// Draws the team choice with the buttons that the TeamModeWindow itself owns, so a press reaches
// the window's own controls and no state is kept here.
void DrawTeamWindow(ScreenRenderer& r, const TeamWindowCard& teams) {
    const TeamModeWindow& window = teams.Window();
    const float u = r.Unit(), cx = r.Width() * 0.5f;
    const ui::Rect card{cx - 34 * u, r.Top() + 22 * u, 68 * u, 50 * u};
    r.Card(card, r.Tr("teams.title"), true);
    r.Label({cx, card.y + 11 * u}, r.Tr("teams.hint"), FontSize::Small, kSoft, Align::Center, false);
    // The two choices mirror each other about the middle, from 28 to 2 units left of it and from 2
    // to 28 right, which leaves a gap of 4.
    r.Button(window.play2x2Button, {cx - 28 * u, card.y + 20 * u, 26 * u, 12 * u}, Tone::Blue, "teams.two",
             r.Tr("teams.two"), FontSize::Big);
    r.Button(window.play3x3Button, {cx + 2 * u, card.y + 20 * u, 26 * u, 12 * u}, Tone::Orange, "teams.three",
             r.Tr("teams.three"), FontSize::Big);
    r.Button(window.closeButton, {cx - 12 * u, card.y + 37 * u, 24 * u, 8 * u}, Tone::Grey, "teams.close",
             r.Tr("teams.close"), FontSize::Small);
}

void DrawGameOver(ScreenRenderer& r, const GameOverCard& over) {
    const float u = r.Unit(), cx = r.Width() * 0.5f;
    const ui::Rect card{cx - 36 * u, r.Top() + 13 * u, 72 * u, 74 * u};
    r.Card(card);
    r.Label({cx, card.y + 3.5f * u}, r.Tr("gameover.title"), FontSize::Title, kWhite, Align::Center);
    r.Label({cx, card.y + 15 * u}, r.Tr("gameover.length"), FontSize::Small, kSoft, Align::Center, false);
    // Below its caption, however large the fonts' floor makes the caption on a small window.
    const float lengthY = std::max(card.y + 18.5f * u, card.y + 15 * u + r.Pixels(FontSize::Small) * 1.15f);
    r.DataLabel({cx, lengthY}, over.LengthText(), FontSize::Title, kGold, Align::Center);

    // The match in numbers, four columns under the length.
    const long long seconds = over.SurvivalTicks() / kTicksPerSecond;
    // The seconds get a leading zero and the minutes none: 125 seconds give "2" and "05".
    std::string twoDigits = std::to_string(seconds % 60);
    if (twoDigits.size() < 2) twoDigits.insert(0, 1, '0');
    // Pairs of caption and value, in column order. Each is held as a string of its own, because
    // the formatted values are temporaries that must last until the loop below has drawn them. A
    // rank of 0 or less means no place and shows the text for that.
    const std::string stats[][2] = {
        {std::string(r.Tr("gameover.place")),
         over.Rank() > 0 ? r.Format("gameover.rank", {std::to_string(over.Rank())}) : std::string(r.Tr("gameover.noRank"))},
        {std::string(r.Tr("gameover.kills")), std::to_string(over.Kills())},
        {std::string(r.Tr("gameover.time")), r.Format("gameover.duration", {std::to_string(seconds / 60), twoDigits})},
        {std::string(r.Tr("gameover.best")), std::to_string(over.Best())},
    };
    const float column = card.w / 4, top = card.y + 32 * u;
    r.DrawList().AddLine({card.x + 3 * u, top - 1.5f * u}, {card.x + card.w - 3 * u, top - 1.5f * u}, r.Faded(kPanelLine),
                         std::max(1.0f, 0.2f * u));
    // The bound matches the four rows of `stats` and the division of the width by four; a further
    // statistic needs all three changed.
    for (int i = 0; i < 4; ++i) {
        // The half puts the text in the middle of its column: with 18-unit columns the centres are
        // at 9, 27, 45 and 63 units.
        const float x = card.x + column * (static_cast<float>(i) + 0.5f);
        r.Label({x, top}, stats[i][0], FontSize::Small, kSoft, Align::Center, false);
        // The value's offset is measured from the caption's pixel height, so it stays below a
        // caption that the font's minimum size has enlarged.
        r.DataLabel({x, top + r.Pixels(FontSize::Small) * 1.2f}, stats[i][1], FontSize::Body, kWhite, Align::Center);
    }
    r.Button(over.replayButton, {cx - 26 * u, card.y + 48 * u, 52 * u, 11 * u}, Tone::Green, "gameover.replay",
             r.Tr("gameover.replay"), FontSize::Big);
    r.Button(over.homeButton, {cx - 16 * u, card.y + 62 * u, 32 * u, 8 * u}, Tone::Blue, "gameover.home",
             r.Tr("gameover.home"));
}

void DrawDuelResult(ScreenRenderer& r, const DuelResultCard& result) {
    const DuelModeController& duel = result.Duel();
    const float u = r.Unit(), cx = r.Width() * 0.5f;
    // Read once, so that the card's height, the extra button and the replay button's tone agree.
    const bool offerContinue = result.OffersContinue();
    // The 14 units of difference are what the continue button adds to `y` below, so 9 units stay
    // free under the home button either way: 68 - 59 and 54 - 45.
    const float h = offerContinue ? 68 * u : 54 * u;
    const ui::Rect card{cx - 36 * u, r.Height() * 0.5f - h * 0.5f, 72 * u, h};
    r.Card(card);
    const bool won = result.Won();
    // The outcome picks the words as well as the colour, so it can be read without telling the
    // colours apart.
    r.Label({cx, card.y + 4 * u}, r.Tr(won ? "duelresult.won" : "duelresult.lost"), FontSize::Title,
            won ? kGold : kLoss, Align::Center);
    if (result.ShowsEgg())
        r.Label({card.x + card.w - 3 * u, card.y + 2.5f * u}, r.Tr("duelresult.egg"), FontSize::Body, kGold, Align::Right);
    r.Label({cx, card.y + 16 * u},
            r.Format("duelresult.record", {std::to_string(result.Wins()), std::to_string(result.Losses())}),
            FontSize::Body, kSoft, Align::Center);
    float y = card.y + 25 * u;
    if (offerContinue) {
        r.Button(duel.continueBtnDuelMode, {cx - 27 * u, y, 54 * u, 11 * u}, Tone::Green, "duelresult.continue",
                 r.Tr("duelresult.continue"), FontSize::Big);
        y += 14 * u;
    }
    // Replay is green only when continue is not offered, which leaves one green button on the card
    // as the main choice.
    r.Button(duel.replayBtnDuelMode, {cx - 22 * u, y, 44 * u, 9 * u}, offerContinue ? Tone::Orange : Tone::Green,
             "duelresult.replay", r.Tr("duelresult.replay"));
    // Placed from `y`, so it moves down together with the replay button.
    r.Button(duel.homeBtnDuelMode, {cx - 16 * u, y + 12 * u, 32 * u, 8 * u}, Tone::Blue, "duelresult.home",
             r.Tr("duelresult.home"));
}

void DrawLoading(ScreenRenderer& r, const LoadingCard&) {
    const float u = r.Unit(), cx = r.Width() * 0.5f, cy = r.Height() * 0.5f;
    // Covers the whole window, not a panel. It has to come first: a draw list paints in call
    // order, and the spinner and text must lie on top.
    r.DrawList().AddRectFilled({0, 0}, {r.Width(), r.Height()}, r.Faded(IM_COL32(7, 10, 20, 235)));
    r.Block({0, 0, r.Width(), r.Height()});
    r.Spinner({cx, cy - 3 * u}, 5 * u, IM_COL32(61, 139, 255, 255));
    r.Label({cx, cy + 6 * u}, r.Tr("loading.text"), FontSize::Body, kSoft, Align::Center);
}

} // namespace render::screens
