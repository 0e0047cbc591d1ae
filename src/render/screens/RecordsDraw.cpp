// The records card: best and last values side by side, then the duel record.
#include <algorithm>
#include <string>

#include "game/screens/RecordsCard.h"
#include "progress/PlayerStatsPanel.h"
#include "render/screens/DrawScreen.h"
#include "render/screens/Palette.h"
#include "render/ui/ScreenRenderer.h"

namespace render::screens {

// The widths are measured before the card is drawn, since the captions' lengths depend on the
// language. After that y runs down the card as a cursor, and each block moves it on for the next.
void DrawRecords(ScreenRenderer& r, const RecordsCard& records) {
    using Align = ScreenRenderer::Align;
    const PlayerStatsPanel& p = records.Panel();
    const float u = r.Unit(), cx = r.Width() * 0.5f;
    const float small = r.Pixels(FontSize::Small), body = r.Pixels(FontSize::Body);
    // The larger of a fixed pitch and what the fonts need. With a small font of 20 pixels and a
    // body font of 30, a row takes at least 25 + 6 = 31 pixels, however small the unit is.
    const float row = std::max(8 * u, small * 1.25f + body * 0.2f);
    const float h = 30 * u + row * 4 + 14 * u;
    // The captions' column as wide as its longest caption, then a column each for the best and the
    // last values, as wide as a time.
    const char* const captions[] = {"records.score", "records.kills", "records.survival", "records.longest"};
    float captionWidth = 0;
    for (const char* key : captions) captionWidth = std::max(captionWidth, r.Measure(r.Tr(key), FontSize::Small).x);
    const float valueWidth = std::max(18 * u, r.Measure("00:00:00", FontSize::Body).x + 4 * u);
    // The window's limit is applied last, so on a narrow window the card stays one unit clear of
    // both sides even if the columns ask for more.
    const float w = std::min(r.Width() - 2 * u, std::max(80 * u, 10 * u + captionWidth + 2 * valueWidth));
    // Centred, but the top edge is held a unit inside the window, so a card that is too tall runs
    // over at the bottom and keeps its title in view.
    const ui::Rect card{cx - w * 0.5f, std::max(r.Height() * 0.5f - h * 0.5f, u), w, h};
    r.Card(card);
    r.Label({cx, card.y + 3.5f * u}, r.Tr("records.title"), FontSize::Title, kWhite, Align::Center);

    // Three columns: what, the best, the last match.
    const float labelX = card.x + 5 * u, lastX = card.x + card.w - 5 * u - valueWidth * 0.5f,
                bestX = lastX - valueWidth;
    float y = card.y + 17 * u;
    r.Label({bestX, y}, r.Tr("records.best"), FontSize::Small, kGold, Align::Center, false);
    r.Label({lastX, y}, r.Tr("records.last"), FontSize::Small, kSoft, Align::Center, false);
    y += small * 1.5f;
    r.DrawList().AddLine({card.x + 3 * u, y - 0.6f * u}, {card.x + card.w - 3 * u, y - 0.6f * u}, r.Faded(kPanelLine),
                         std::max(1.0f, 0.2f * u));
    // Shows the same keys as the captions measured above. A row added here needs its key there and
    // one more row in h.
    const struct {
        const char* key;
        const ::ui::Text& best;
        const ::ui::Text& last;
    } rows[] = {
        {"records.score", p._bestScore, p._lastScore},
        {"records.kills", p._bestKills, p._lastKills},
        {"records.survival", p._bestTime, p._lastTime},
        {"records.longest", p._bestTopOne, p._lastTopOne},
    };
    for (const auto& line : rows) {
        r.Label({labelX, y + (body - small) * 0.5f}, r.Tr(line.key), FontSize::Small, kSoft, Align::Left, false);
        // Values go through DataLabel because they are data, not texts from the string table.
        r.DataLabel({bestX, y}, line.best.text, FontSize::Body, kWhite, Align::Center);
        r.DataLabel({lastX, y}, line.last.text, FontSize::Body, kWhite, Align::Center);
        y += row;
    }
    y += 2 * u;
    r.Label({cx, y}, r.Tr("records.duel"), FontSize::Small, kSoft, Align::Center, false);
    y += small * 1.3f;
    r.Label({cx, y},
            r.Format("duelresult.record", {std::to_string(records.DuelWins()), std::to_string(records.DuelLosses())}),
            FontSize::Body, kWhite, Align::Center);
    // Placed from the card's bottom edge, not from y.
    r.Button(records.closeButton, {cx - 14 * u, card.y + card.h - 11 * u, 28 * u, 8 * u}, ScreenRenderer::Tone::Blue,
             "records.close", r.Tr("records.close"));
}

} // namespace render::screens
