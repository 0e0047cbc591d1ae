// The two leaderboards over the menu: the local one with its rivals, and the game service's
// classic and duel boards.
#include <string>

#include "game/screens/LeaderBoardCard.h"
#include "game/screens/ServiceBoardsCard.h"
#include "progress/LeaderBoard.h"
#include "progress/LocalGameService.h"
#include "render/screens/DrawScreen.h"
#include "render/screens/Palette.h"
#include "render/ui/ScreenRenderer.h"

namespace render::screens {
namespace {

using Align = ScreenRenderer::Align;
using Tone = ScreenRenderer::Tone;

// The player's gold and the alternate rows' faint white are translucent, the alpha being the
// fourth number, so the panel shows through both.
constexpr ImU32 kPlayerRow = IM_COL32(255, 206, 64, 46);
constexpr ImU32 kPlayerRowLine = IM_COL32(255, 206, 64, 170);
constexpr ImU32 kRowShade = IM_COL32(255, 255, 255, 10);

// One ranked row: place, name and score; the player's row is marked by a band and an outline,
// not by its colour alone. `name` is a table text when `nameIsData` is false.
void Row(ScreenRenderer& r, const ui::Rect& row, int place, std::string_view name, bool nameIsData,
         std::string_view score, bool player) {
    // Positions are offsets in units from the row's own edges, so both boards can pass rows of
    // their own width.
    const float u = r.Unit();
    // The player's band replaces the shading: a player in place 4 gets the gold band only, while a
    // rival there gets the faint one that even places have.
    if (player) r.Pill(row, r.Faded(kPlayerRow), r.Faded(kPlayerRowLine));
    else if (place % 2 == 0) r.Pill(row, r.Faded(kRowShade));
    // Centres the text by the font's real pixel height, which need not keep step with the unit.
    const float y = row.y + (row.h - r.Pixels(FontSize::Body)) * 0.5f;
    const ImU32 tone = player ? kGold : kWhite;
    // Right-aligned at a fixed edge, so that the last digits of 9 and 10 stand under each other
    // and the name can start 3 units further on, whatever the place.
    r.DataLabel({row.x + 5 * u, y}, std::to_string(place), FontSize::Body, place <= 3 ? kGold : kSoft, Align::Right);
    if (nameIsData) r.DataLabel({row.x + 8 * u, y}, name, FontSize::Body, tone);
    else r.Label({row.x + 8 * u, y}, name, FontSize::Body, tone);
    r.DataLabel({row.x + row.w - 2.5f * u, y}, score, FontSize::Body, tone, Align::Right);
}

} // namespace

// Draws the local board from its item slots. The slot number gives both the place and the height
// of a row, so this relies on the items standing in rank order already; nothing is sorted here.
void DrawLeaderBoard(ScreenRenderer& r, const LeaderBoardCard& card) {
    const LeaderBoard& board = card.Board();
    const float u = r.Unit(), cx = r.Width() * 0.5f;
    const ui::Rect panel{cx - 34 * u, r.Top() + 4 * u, 68 * u, 92 * u};
    r.Card(panel, r.Tr("leaderboard.title"), true);
    // Rows start 12 units down the panel and the close button at 81, so twelve rows fit: the
    // twelfth ends at 12 + 12 * 5.6 - 0.6 = 78.6.
    const float rowH = 5.6f * u, top = panel.y + 12 * u;
    for (std::size_t i = 0; i < board.items.size(); ++i) {
        const LeaderboardItem& item = board.items[i];
        // A skipped slot leaves its row empty and the later ones keep their places: with slot 1
        // inactive, slots 0 and 2 show as places 1 and 3.
        if (!item.active) continue;
        const ui::Rect row{panel.x + 3 * u, top + static_cast<float>(i) * rowH, panel.w - 6 * u, rowH - 0.6f * u};
        // The range is tested before Index is used as a subscript; an item with an index outside
        // Characters is drawn as a rival's row.
        const bool player = item.Index >= 0 && item.Index < static_cast<int>(board.Characters.size()) &&
                            board.Characters[static_cast<std::size_t>(item.Index)].Id == LeaderBoard::kPlayerId;
        if (player) Row(r, row, static_cast<int>(i) + 1, r.Tr("leaderboard.player"), false, item.m_txtScore.text, true);
        else Row(r, row, static_cast<int>(i) + 1, item.m_txtName.text, true, item.m_txtScore.text, false);
    }
    r.Button(board.btn, {cx - 12 * u, panel.y + panel.h - 11 * u, 24 * u, 8 * u}, Tone::Grey, "leaderboard.close",
             r.Tr("leaderboard.close"), FontSize::Small);
}

void DrawServiceBoards(ScreenRenderer& r, const ServiceBoardsCard& card) {
    const LocalGameService& service = card.Service();
    const float u = r.Unit(), cx = r.Width() * 0.5f;
    const ui::Rect panel{cx - 36 * u, r.Top() + 6 * u, 72 * u, 88 * u};
    r.Card(panel, r.Tr("boards.title"), true);
    // One tab a board; the board shown is the green one.
    const int tabs = static_cast<int>(service.boardTabs.size());
    const char* const names[] = {"boards.classic", "boards.duel"};
    const float tabW = 26 * u, gap = 2 * u;
    // Centres the whole row of tabs: two take 2 * 26 + 2 = 54 units, so the first starts 27 units
    // left of the middle.
    float x = cx - (tabs * tabW + (tabs - 1) * gap) * 0.5f;
    // The second bound keeps i inside `names`, which has two entries, whatever the service holds.
    for (int i = 0; i < tabs && i < 2; ++i, x += tabW + gap)
        r.Button(service.boardTabs[static_cast<std::size_t>(i)], {x, panel.y + 10 * u, tabW, 7 * u},
                 i == service.shownBoard ? Tone::Green : Tone::Grey, names[i], r.Tr(ServiceBoardsCard::TabKey(i)),
                 FontSize::Small);

    const float top = panel.y + 20 * u, rowH = 5.6f * u;
    // A shown board outside the list gives no scores, and so ends in the same message as a board
    // without any.
    const std::vector<long long> scores =
        service.shownBoard >= 0 && service.shownBoard < static_cast<int>(service.boards.size())
            ? service.Scores(service.boards[static_cast<std::size_t>(service.shownBoard)])
            : std::vector<long long>{};
    if (scores.empty()) {
        r.Label({cx, top + 12 * u}, r.Tr("boards.empty"), FontSize::Body, kSoft, Align::Center, false);
    } else {
        const std::string name = card.PlayerName();
        // The rows follow the order Scores returns. They all carry the player's name, and only the
        // first is marked, as the top result. Nine rows end at 69.8 units, just above the note at
        // 71.
        for (std::size_t i = 0; i < scores.size(); ++i) {
            const ui::Rect row{panel.x + 3 * u, top + static_cast<float>(i) * rowH, panel.w - 6 * u, rowH - 0.6f * u};
            Row(r, row, static_cast<int>(i) + 1, name, true, std::to_string(scores[i]), i == 0);
        }
    }
    r.Label({cx, panel.y + panel.h - 17 * u}, r.Tr("boards.note"), FontSize::Small, kSoft, Align::Center, false);
    r.Button(service.closeButton, {cx - 12 * u, panel.y + panel.h - 11 * u, 24 * u, 8 * u}, Tone::Grey, "boards.close",
             r.Tr("boards.close"), FontSize::Small);
}

} // namespace render::screens
