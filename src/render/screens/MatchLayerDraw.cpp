// The in-match layer, part by part: each part eases in and out on its own.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "bots/Population.h"
#include "controls/JoyStickManager.h"
#include "controls/ScreenSpace.h"
#include "game/screens/MatchLayer.h"
#include "render/screens/DrawScreen.h"
#include "render/screens/HudLayout.h"
#include "render/screens/Palette.h"
#include "render/ui/ScreenRenderer.h"

namespace render::screens {
namespace {

using Align = ScreenRenderer::Align;
using Tone = ScreenRenderer::Tone;
using ui::Rect;

// The card ends 2.5 units above the window's bottom. The number is placed one small-text height
// below the caption, so it follows the real font size and not only the layout unit.
void DrawLength(ScreenRenderer& r, const MatchLayer& layer) {
    const float u = r.Unit(), cx = r.Width() * 0.5f;
    const Rect card{cx - 13 * u, r.Height() - 13 * u, 26 * u, 10.5f * u};
    r.Card(card, {}, false);
    r.Label({cx, card.y + 1.2f * u}, r.Tr("match.length"), FontSize::Small, kSoft, Align::Center, false);
    r.DataLabel({cx, card.y + 1.2f * u + r.Pixels(FontSize::Small)}, layer.LengthText(), FontSize::Big, kWhite,
                Align::Center);
}

void DrawSpeed(ScreenRenderer& r, const MatchLayer&) {
    const float u = r.Unit(), cx = r.Width() * 0.5f;
    // The pulse swings between 0.5 and 1, which takes the fill's alpha from 110 to 220. It is
    // computed from the renderer's clock, so no animation state is kept.
    const float pulse = 0.75f + 0.25f * std::sin(static_cast<float>(r.Clock()) * 10);
    // The pill ends 14.5 units above the bottom, which leaves 1.5 units to the length card below
    // it. Moving either one means checking the other.
    const Rect pill{cx - 10 * u, r.Height() - 19.5f * u, 20 * u, 5 * u};
    r.Pill(pill, IM_COL32(255, 140, 26, static_cast<int>(220 * pulse)), IM_COL32(255, 220, 160, 200));
    r.Label({cx, pill.y + (pill.h - r.Pixels(FontSize::Small)) * 0.5f}, r.Tr("match.sprint"), FontSize::Small, kWhite,
            Align::Center);
}

// One ranked line: the player's line differs by a marker and an outline, not only by its colour.
void DrawRow(ImDrawList& draw, const Rect& row, bool player) {
    // Other rows get no background here; their text is drawn by the caller, after this call, so
    // that the highlight lies beneath it.
    if (!player) return;
    draw.AddRectFilled(row.Min(), row.Max(), IM_COL32(255, 206, 64, 60), row.h * 0.3f);
    draw.AddRect(row.Min(), row.Max(), IM_COL32(255, 206, 64, 230), row.h * 0.3f, 0, std::max(1.5f, row.h * 0.08f));
}

// Draws the top places and, when the player ranks below them, one more line with the player's own
// place. The card's height is settled before the rows are drawn, so the extra line has to be known
// at the start.
void DrawScoreboard(ScreenRenderer& r, const MatchLayer& layer) {
    const float u = r.Unit();
    const Population* pop = layer.Board();
    const int rows = Population::kScoreRows;
    // Rank 0 stands for no board. It matches no row, since places start at 1, and it never asks
    // for the extra row.
    const int playerRank = pop != nullptr ? pop->PlayerRank() : 0;
    const bool extraRow = playerRank > rows;
    const float rowH = std::max(r.Pixels(FontSize::Small) * 1.3f, 3.3f * u);
    const float titleH = r.Pixels(FontSize::Body) * 1.6f;
    // Names keep their room where the fonts' floor makes the text large for the window.
    const float width = 40 * u * r.TextScale();
    // The extra line needs 1.3 rows: 0.3 for the gap that holds the separator and 1 for the line
    // itself. The row drawing below uses the same 0.3.
    const Rect card{r.Width() - 2 * u - width, 2 * u, width, titleH + rowH * (rows + (extraRow ? 1.3f : 0)) + 1.5f * u};
    r.Card(card, {}, true);
    r.Label({card.x + card.w * 0.5f, card.y + 0.9f * u}, r.Tr("match.leaderboard"), FontSize::Body, kWhite,
            Align::Center);
    const float textDrop = (rowH - r.Pixels(FontSize::Small)) * 0.5f;
    // The name column starts after room for the marker and two digits, measured once, so names
    // line up whether or not a row carries the marker. The literal is split because a hex escape
    // would otherwise take the digits after it as part of itself.
    const float nameX = card.x + 2 * u + r.Measure("\xE2\x96\xB6" "88", FontSize::Small).x + 0.8f * u;
    const auto row = [&](float y, int place, std::string_view name, std::string_view score, bool player) {
        const Rect line{card.x + 1 * u, y, card.w - 2 * u, rowH};
        DrawRow(r.DrawList(), line, player);
        const ImU32 color = player ? kGold : kWhite;
        const std::string placeText = player ? "\xE2\x96\xB6" + std::to_string(place) : std::to_string(place);
        r.DataLabel({line.x + 1 * u, y + textDrop}, placeText, FontSize::Small, color, Align::Left);
        // First place gets the crowned form of the name, but not when the row only holds the dash
        // of an empty place.
        const std::string shown = place == 1 && name != "-" ? r.Format("match.crowned", {name}) : std::string(name);
        const float scoreWidth = r.Measure(score, FontSize::Small).x;
        // The name must end before the score. The score is right-aligned 1 unit inside the line,
        // so stopping at 1.8 units plus the score's width leaves a gap of 0.8 units.
        r.NameLabel({nameX, y + textDrop}, line.x + line.w - 1.8f * u - scoreWidth, shown, color);
        r.DataLabel({line.x + line.w - 1 * u, y + textDrop}, score, FontSize::Small, color, Align::Right);
    };
    float y = card.y + titleH;
    for (int i = 0; i < rows; ++i, y += rowH) {
        // Without a board the rows are still drawn, filled with dashes, so the card keeps its
        // size. A board whose texts are empty gives the same dashes in the call below.
        const std::string_view name = pop != nullptr ? std::string_view(pop->nameText[i].text) : "-";
        const std::string_view score = pop != nullptr ? std::string_view(pop->scoreText[i].text) : "-";
        row(y, i + 1, name.empty() ? "-" : name, score.empty() ? "-" : score, playerRank == i + 1);
    }
    if (extraRow) {
        r.DrawList().AddLine({card.x + 2 * u, y + 0.15f * rowH}, {card.x + card.w - 2 * u, y + 0.15f * rowH},
                             r.Faded(kPanelLine), 1.5f);
        // The player's place lies beyond the rows filled from the board's text fields, so name and
        // points come from the ranking itself. Ranks start at 1, hence the minus one. The board
        // cannot be null here, because the rank would then be 0.
        const ScoreEntry& me = pop->Ranking()[playerRank - 1];
        row(y + 0.3f * rowH, playerRank, me.name, std::to_string(me.points), true);
    }
}

// Draws one box for each team in play. The teams are counted first because the card behind them is
// drawn before the boxes and needs its full height.
void DrawTeamTotals(ScreenRenderer& r, const MatchLayer& layer) {
    const float u = r.Unit();
    const Population* pop = layer.Board();
    ImDrawList& draw = r.DrawList();
    int teams = 0;
    // Without a board two teams are assumed. The drawing loop skips by the exact opposite of this
    // condition; if the two differ, the card no longer fits its boxes.
    for (int k = 0; k < Population::kTeamCount; ++k)
        if (pop == nullptr ? k < 2 : pop->teamsScoreObj[k].active) ++teams;
    const float boxH = 7.5f * u;
    const float titleH = r.Pixels(FontSize::Body) * 1.6f;
    const float width = 38 * u * r.TextScale();
    // Each team takes its 7.5-unit box and 1 unit of space. Two teams therefore need the title
    // height plus 2 * 8.5 + 1 = 18 units.
    const Rect card{r.Width() - 2 * u - width, 2 * u, width, titleH + teams * (boxH + 1 * u) + 1 * u};
    r.Card(card, {}, true);
    r.Label({card.x + card.w * 0.5f, card.y + 0.9f * u}, r.Tr("match.teams"), FontSize::Body, kWhite, Align::Center);
    float y = card.y + titleH;
    for (int k = 0; k < Population::kTeamCount; ++k) {
        if (pop == nullptr ? k >= 2 : !pop->teamsScoreObj[k].active) continue;
        const Rect box{card.x + 1.5f * u, y, card.w - 3 * u, boxH};
        const ImU32 teamColor = pop != nullptr ? ToImColor(pop->teamsLabels[k].color) : kWhite;
        draw.AddRectFilled(box.Min(), box.Max(), r.Faded(IM_COL32(255, 255, 255, 18)), boxH * 0.3f);
        // The player is always in team A: its box carries a tag and an outline.
        if (k == 0) draw.AddRect(box.Min(), box.Max(), r.Faded(kGold), boxH * 0.3f, 0, std::max(1.5f, u * 0.3f));
        draw.AddRectFilled({box.x, box.y}, {box.x + 1.2f * u, box.y + box.h}, r.Faded(teamColor), boxH * 0.3f,
                           ImDrawFlags_RoundCornersLeft);
        const float mid = box.y + (box.h - r.Pixels(FontSize::Body)) * 0.5f;
        // Without a board the label is built from the index: 0 gives A and 1 gives B.
        const std::string label = pop != nullptr ? pop->teamsLabels[k].text : std::string(1, static_cast<char>('A' + k));
        const std::string caption = r.Format("match.team", {label});
        // The team's badge, as it stands beside every name over the snakes: its letter on its colour.
        const float badge = r.Pixels(FontSize::Small) * 1.25f;
        const ImVec2 badgeAt{box.x + 2.2f * u + badge * 0.5f, box.y + box.h * 0.5f};
        ui::FillCircle(draw, badgeAt, badge * 0.5f, r.Faded(teamColor), 24);
        draw.AddCircle(badgeAt, badge * 0.5f, r.Faded(IM_COL32(255, 255, 255, 150)), 24, std::max(1.0f, 0.2f * u));
        // Taking one character at position 0 is valid even for an empty label, which then leaves
        // the badge blank.
        r.DataLabel({badgeAt.x, badgeAt.y - r.Pixels(FontSize::Small) * 0.5f}, label.substr(0, 1), FontSize::Small, kWhite,
                    Align::Center);
        const float captionX = box.x + 2.2f * u + badge + 0.8f * u;
        r.Label({captionX, mid}, caption, FontSize::Body, teamColor, Align::Left);
        if (k == 0) {
            // The tag follows the caption's measured width, so it moves with longer translations.
            // Lowering it by 0.6 of the difference in text size brings the smaller letters near
            // the foot of the caption.
            const float after = captionX + 0.8f * u + r.Measure(caption, FontSize::Body).x;
            r.Label({after, mid + (r.Pixels(FontSize::Body) - r.Pixels(FontSize::Small)) * 0.6f}, r.Tr("match.you"),
                    FontSize::Small, kGold, Align::Left);
        }
        const std::string total = pop != nullptr && !pop->teamsScore[k].text.empty() ? pop->teamsScore[k].text : "0";
        r.DataLabel({box.x + box.w - 1.5f * u, mid}, total, FontSize::Body, kWhite, Align::Right);
        // Only drawn teams reach this step, so a team that is out of play leaves no hole in the
        // list.
        y += boxH + 1 * u;
    }
}

// Fills the card whose size comes from DuelBoardRect, which counts the same number of rows.
// Missing or empty names and scores become dashes, so the rows keep their places before any result
// is known.
void DrawDuelBoard(ScreenRenderer& r, const MatchLayer& layer) {
    const float u = r.Unit();
    const Population* pop = layer.Board();
    const int rows = Population::kDuelScoreRows;
    const int playerRank = pop != nullptr ? pop->PlayerRank() : 0;
    const float rowH = std::max(r.Pixels(FontSize::Small) * 1.3f, 3.6f * u);
    const float titleH = r.Pixels(FontSize::Body) * 1.6f;
    // The duel's field keeps clear of this card.
    const Rect card = DuelBoardRect(r.Width(), r.Height());
    r.Card(card, {}, true);
    r.Label({card.x + card.w * 0.5f, card.y + 0.9f * u}, r.Tr("match.duelBoard"), FontSize::Body, kWhite,
            Align::Center);
    const float textDrop = (rowH - r.Pixels(FontSize::Small)) * 0.5f;
    float y = card.y + titleH;
    for (int i = 0; i < rows; ++i, y += rowH) {
        const Rect line{card.x + 1 * u, y, card.w - 2 * u, rowH};
        // Without a board the rank is 0, which equals no row's place, so no line is highlighted.
        const bool player = playerRank == i + 1;
        DrawRow(r.DrawList(), line, player);
        const ImU32 color = player ? kGold : kWhite;
        const std::string name = pop != nullptr && !pop->nameTextDuel[i].text.empty() ? pop->nameTextDuel[i].text : "-";
        const std::string score = pop != nullptr && !pop->scoreTextDuel[i].text.empty() ? pop->scoreTextDuel[i].text : "-";
        r.DataLabel({line.x + 1 * u, y + textDrop}, player ? "\xE2\x96\xB6" + std::to_string(i + 1) : std::to_string(i + 1),
                    FontSize::Small, color);
        // Reserves room for the marker and a single digit in every row, marked or not, to keep the
        // names in one column.
        const float nameX = line.x + 1 * u + r.Measure("\xE2\x96\xB6" "8", FontSize::Small).x + 0.8f * u;
        r.NameLabel({nameX, y + textDrop}, line.x + line.w - 1.8f * u - r.Measure(score, FontSize::Small).x, name, color);
        r.DataLabel({line.x + line.w - 1 * u, y + textDrop}, score, FontSize::Small, color, Align::Right);
    }
}

void DrawHomeButton(ScreenRenderer& r, const MatchLayer& layer) {
    const float u = r.Unit();
    r.Button(layer.homeButton, {2 * u, 2 * u, 17 * u, 7.5f * u}, Tone::Blue, "match.home", r.Tr("match.home"),
             FontSize::Small);
}

void DrawBabyBox(ScreenRenderer& r, const MatchLayer& layer) {
    const float u = r.Unit();
    // The home button ends 9.5 units from the top, so the pill goes to 12 when the button is shown
    // and takes the button's place at 2 when it is not.
    const float top = layer.Shown().homeButton ? 12 * u : 2 * u;
    const Rect pill{2 * u, top, 17 * u, 5 * u};
    r.Pill(pill, IM_COL32(14, 20, 38, 200), IM_COL32(255, 206, 64, 120));
    r.Label({pill.x + pill.w * 0.5f, pill.y + (pill.h - r.Pixels(FontSize::Small)) * 0.5f}, r.Tr("match.baby"),
            FontSize::Small, kWhite, Align::Center);
}

// Draws the arrow, the fixed joystick and the sprint control from the positions the controls hold.
// Sizes such as a joystick's range are used as they are; only positions go through the conversion
// below.
void DrawControls(ScreenRenderer& r, const MatchLayer& layer) {
    const JoyStickManager* controls = layer.SteeringControls();
    if (controls == nullptr) return;
    ImDrawList& draw = r.DrawList();
    const float u = r.Unit();
    // The controls measure height from the bottom of the window and drawing measures it from the
    // top, so each position must pass through here before use.
    const auto window = [&](engine::float2 p) {
        const engine::float2 w = ToWindow(p, r.Height());
        return ImVec2{w.x, w.y};
    };

    // The arrow around the player's snake.
    if (const ArrowPicture& arrow = controls->arrowImage; arrow.Visible()) {
        const ImVec2 at = window(arrow.position);
        const float a = arrow.rotationDegrees * engine::kDeg2Rad;
        // The sine is negated because y grows downwards on the window. At 90 degrees `d` is (0,
        // -1), which points up, and `side` is (1, 0), a quarter turn from it.
        const ImVec2 d{std::cos(a), -std::sin(a)}, side{-d.y, d.x};
        const float s = 2.6f * u;
        // Places a point in the arrow's own frame, forwards and sideways in steps of 2.6 units, so
        // the shape below is written once and turns with `d`.
        const auto pt = [&](float along, float across) {
            return ImVec2{at.x + d.x * along * s + side.x * across * s, at.y + d.y * along * s + side.y * across * s};
        };
        // The arrow's own alpha is multiplied by the layer's, so it fades with either. With both
        // at 0.5 it is drawn at 0.25.
        const float opacity = r.Alpha() * arrow.alpha;
        const ImU32 fill = WithAlpha(kWhite, opacity), rim = WithAlpha(IM_COL32(6, 10, 22, 200), opacity);
        const ImVec2 tip = pt(1, 0), left = pt(-0.6f, 0.8f), notch = pt(-0.2f, 0), right = pt(-0.6f, -0.8f);
        // The notch makes the outline concave, so the arrow is filled as two triangles that share
        // the line from tip to notch. A convex fill of the four points would not keep the notch.
        draw.AddTriangleFilled(tip, left, notch, fill);
        draw.AddTriangleFilled(tip, notch, right, fill);
        const ImVec2 outline[] = {tip, left, notch, right};
        draw.AddPolyline(outline, 4, rim, ImDrawFlags_Closed, std::max(1.5f, 0.25f * u));
    }

    // The fixed joystick of the chosen hand.
    for (const FixedJoystick* stick : {controls->leftJoyStick, controls->rightJoyStick}) {
        // Either stick may be absent or hidden, and only a visible one is drawn.
        if (stick == nullptr || !stick->Visible()) continue;
        const ImVec2 base = window(stick->basePosition), knob = window(stick->stickPosition);
        const float range = stick->movementRange;
        // The base is wider than the knob's travel by the same scale that DuelFieldArea uses to
        // reserve the corner, so the drawn base and the reserved space stay in step.
        const float baseRadius = range * JoyStickManager::kJoystickBaseScale;
        ui::FillCircle(draw, base, baseRadius, r.Faded(IM_COL32(14, 20, 38, 120)), 48);
        draw.AddCircle(base, baseRadius, r.Faded(IM_COL32(255, 255, 255, 110)), 48, std::max(2.0f, 0.3f * u));
        ui::FillCircle(draw, knob, range * 0.55f, r.Faded(IM_COL32(255, 255, 255, stick->held ? 220 : 160)), 40);
        draw.AddCircle(knob, range * 0.55f, r.Faded(IM_COL32(6, 10, 22, 160)), 40, std::max(1.5f, 0.25f * u));
    }

    // The sprint control, on the side the steering hand leaves free.
    const SprintButton& sprint = controls->sprintButton;
    const ImVec2 c = window(sprint.center);
    // The control lights up when the layer reports sprinting, even if the button itself is not
    // pressed. Only a real press shrinks it, to 94 percent.
    const bool on = layer.Sprinting() || sprint.pressed;
    const float radius = sprint.radius * (sprint.pressed ? 0.94f : 1.0f);
    // This darker disc goes first and 0.6 units lower, so the face drawn over it leaves an edge
    // showing below.
    ui::FillCircle(draw, {c.x, c.y + 0.6f * u}, radius, r.Faded(IM_COL32(120, 60, 6, 200)), 48);
    ui::FillCircle(draw, c, radius, r.Faded(on ? IM_COL32(255, 160, 50, 235) : IM_COL32(255, 140, 26, 150)), 48);
    draw.AddCircle(c, radius, r.Faded(IM_COL32(255, 230, 190, 200)), 48, std::max(2.0f, 0.3f * u));
    const float small = r.Pixels(FontSize::Small), icon = r.Pixels(FontSize::Big);
    r.Label({c.x, c.y - icon * 0.95f}, r.Tr("match.sprintIcon"), FontSize::Big, kWhite, Align::Center, false);
    r.Label({c.x, c.y + small * 0.25f}, r.Tr("match.sprintButton"), FontSize::Small, kWhite, Align::Center);
}

void DrawReadyCount(ScreenRenderer& r, const MatchLayer& layer) {
    const float u = r.Unit(), cx = r.Width() * 0.5f;
    r.Label({cx, 12 * u}, r.Tr("match.getReady"), FontSize::Big, kGold, Align::Center);
    // The count beats once a second: each new number starts large and settles.
    const float beat = 1.0f + 0.25f * std::max(0.0f, 1.0f - static_cast<float>(std::fmod(r.Clock(), 1.0)) * 4);
    r.DataLabel({cx, 19 * u}, layer.ReadyCountText(), FontSize::Title, kWhite, Align::Center, true, beat);
}

void DrawClock(ScreenRenderer& r, const MatchLayer& layer) {
    const float cx = r.Width() * 0.5f;
    // DuelFieldArea keeps the field clear of this same rectangle, so the pill's size should be
    // changed in DuelClockRect and not here.
    const Rect pill = DuelClockRect(r.Width(), r.Height());
    r.Pill(pill, IM_COL32(14, 20, 38, 210), IM_COL32(255, 206, 64, 140));
    const std::string left(layer.ClockText());
    // The length check comes before the number is read: atoi stops at the first character that is
    // not a digit, so a text such as "1:05" would count as 1. "10" turns the colour, "11" does
    // not, and an empty text never does.
    const bool hurry = !left.empty() && left.size() <= 2 && std::atoi(left.c_str()) <= 10;
    r.Label({cx, pill.y + (pill.h - r.Pixels(FontSize::Body)) * 0.5f}, r.Format("match.clock", {left}), FontSize::Body,
            hurry ? kLoss : kWhite, Align::Center);
}

void DrawKillNotice(ScreenRenderer& r, const MatchLayer& layer) {
    const float u = r.Unit(), cx = r.Width() * 0.5f;
    // A short pop: the notice starts a little large and settles.
    const std::string text = r.Format("match.killNotice", {layer.LastKillName()});
    const ImVec2 size = r.Measure(text, FontSize::Body);
    // The pill grows with the text, with 2.5 units of padding at each side and 1 above and below.
    // Its top at 11 units clears the clock, which ends at 8.5.
    const ui::Rect pill{cx - size.x * 0.5f - 2.5f * u, 11 * u, size.x + 5 * u, size.y + 2 * u};
    r.Pill(pill, IM_COL32(14, 20, 38, 215), IM_COL32(255, 206, 64, 200));
    r.Label({cx, pill.y + u}, text, FontSize::Body, kGold, Align::Center);
}

// The kill text: big, gold, shaking about its middle above the player.
void DrawKillText(ScreenRenderer& r, const MatchLayer& layer) {
    const float u = r.Unit(), cx = r.Width() * 0.5f;
    ImDrawList& list = r.DrawList();
    // Remembers where this text's vertices will begin. It must be read before the label is drawn,
    // because the loop below turns everything added after it and must leave earlier parts of the
    // layer alone.
    const int first = list.VtxBuffer.Size;
    const std::string_view text = r.Tr(layer.KillTextKey());
    const ImVec2 size = r.Measure(text, FontSize::Title);
    const ImVec2 center{cx, r.Top() + 30 * u};
    // The label is raised by half its height so that its middle falls on `center`, the point it is
    // turned about. Otherwise the text would swing instead of shaking in place.
    r.Label({center.x, center.y - size.y * 0.5f}, text, FontSize::Title, kGold, Align::Center);
    const float angle = layer.KillTextRotation() * 3.14159265f / 180.0f;
    const float c = std::cos(angle), s = std::sin(angle);
    for (int i = first; i < list.VtxBuffer.Size; ++i) {
        ImVec2& p = list.VtxBuffer[i].pos;
        const float x = p.x - center.x, y = p.y - center.y;
        // Both offsets are taken before the vertex is overwritten, since each new coordinate needs
        // both old ones. With y growing downwards, a positive angle turns the text clockwise.
        p = {center.x + x * c - y * s, center.y + x * s + y * c};
    }
}

// The first match's note on how to steer, above the length, fading as the controls let it go.
void DrawSteeringHint(ScreenRenderer& r, const MatchLayer& layer) {
    // Without controls there is no hint to read, so the function leaves before it touches the
    // renderer's alpha.
    const JoyStickManager* controls = layer.SteeringControls();
    if (controls == nullptr) return;
    const float u = r.Unit(), cx = r.Width() * 0.5f;
    const float layerAlpha = r.Alpha();
    // The hint's own fade is multiplied into the alpha this part was given, which is put back at
    // the end. Every draw call between the two is affected.
    r.SetAlpha(layerAlpha * controls->steeringHint.Alpha());
    const std::string_view line = r.Tr(controls->steeringHint.TextKey());
    const std::string_view keys = r.Tr("steer.keys");
    // The line drops to the small font when it and its padding would fill more than nine tenths of
    // the window's width. The size is settled first because the pill's width and height are
    // measured from it.
    const FontSize size = r.Measure(line, FontSize::Body).x + 6 * u <= r.Width() * 0.9f ? FontSize::Body : FontSize::Small;
    const ImVec2 first = r.Measure(line, size), second = r.Measure(keys, FontSize::Small);
    // The height holds both lines plus 1 unit above, 0.6 between and 1 below.
    const float w = std::max(first.x, second.x) + 6 * u, h = first.y + second.y + 2.6f * u;
    // Above the length, and above the on-screen controls (they stand tall in a portrait window).
    float bottom = r.Height() - 24 * u;
    const auto keepAbove = [&](engine::float2 center, float radius) {
        // Only a control that reaches under the pill sideways matters. Its height is measured from
        // the bottom, so it is turned round here. In a window 1000 high with a 10-pixel unit, a
        // centre at 200 and a radius of 60 give 1000 - 260 - 10 = 730, which is above the starting
        // 760.
        if (std::fabs(center.x - cx) < w * 0.5f + radius) bottom = std::min(bottom, r.Height() - (center.y + radius) - u);
    };
    keepAbove(controls->sprintButton.center, controls->sprintButton.radius);
    for (const FixedJoystick* stick : {controls->leftJoyStick, controls->rightJoyStick})
        if (stick != nullptr && stick->Visible()) keepAbove(stick->basePosition, stick->movementRange * 1.35f);
    const Rect pill{cx - w * 0.5f, bottom - h, w, h};
    r.Pill(pill, IM_COL32(14, 20, 38, 215), IM_COL32(255, 206, 64, 200));
    r.Label({cx, pill.y + u}, line, size, kWhite, Align::Center);
    r.Label({cx, pill.y + 1.6f * u + first.y}, keys, FontSize::Small, kSoft, Align::Center);
    r.SetAlpha(layerAlpha);
}

} // namespace

// Runs through a table of parts, each with a name, a flag and a drawing function. All the
// functions share one signature so they fit the table, which is why DrawSpeed takes a layer it
// does not use.
void DrawMatchLayer(ScreenRenderer& r, const MatchLayer& layer) {
    const MatchLayer::Parts p = layer.Shown();
    struct Part {
        // The key under which the renderer looks up this part's fade, so it must differ from part
        // to part and stay the same between frames.
        const char* name;
        bool shown;
        void (*draw)(ScreenRenderer&, const MatchLayer&);
    };
    // Back to front.
    const Part parts[] = {
        {"match.controls", p.controls, DrawControls},
        {"match.length", p.length, DrawLength},
        {"match.speed", p.speed, DrawSpeed},
        {"match.scoreboard", p.scoreboard, DrawScoreboard},
        {"match.teamTotals", p.teamTotals, DrawTeamTotals},
        {"match.duelBoard", p.duelBoard, DrawDuelBoard},
        {"match.homeButton", p.homeButton, DrawHomeButton},
        {"match.babyBox", p.babyBox, DrawBabyBox},
        {"match.clock", p.clock, DrawClock},
        {"match.readyCount", p.readyCount, DrawReadyCount},
        {"match.killNotice", p.killNotice, DrawKillNotice},
        {"match.steeringHint", p.steeringHint, DrawSteeringHint},
        {"match.killText", p.killText, DrawKillText},
    };
    // Read once before the loop, because SetAlpha replaces the value for each part. Reading it
    // again inside would multiply every part by the fade of the one before.
    const float layerAlpha = r.Alpha();
    for (const Part& part : parts) {
        // Fade is called for every part, hidden ones included, before the decision to skip. A part
        // half faded in on a layer at 0.5 is drawn at 0.25.
        const float alpha = r.Fade(part.name, part.shown) * layerAlpha;
        if (alpha <= 0 || !part.shown) continue;
        r.SetAlpha(alpha);
        part.draw(r, layer);
    }
    // Gives the caller back the alpha it had, whichever part was drawn last.
    r.SetAlpha(layerAlpha);
}

} // namespace render::screens
