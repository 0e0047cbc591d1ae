// The match screens, one function each. Sizes are in hundredths of the window's height (`u`), so
// every screen keeps its proportions on any window.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "bots/Population.h"
#include "controls/JoyStickManager.h"
#include "controls/ScreenSpace.h"
#include "game/GameManager.h"
#include "render/ui/ScreenRenderer.h"

namespace render::ui {
namespace {

constexpr ImU32 kWhite = IM_COL32(255, 255, 255, 255);
constexpr ImU32 kSoft = IM_COL32(190, 206, 255, 255);
constexpr ImU32 kGold = IM_COL32(255, 206, 64, 255);
constexpr ImU32 kPanelLine = IM_COL32(120, 160, 255, 40);

// Scales the colour's own alpha instead of replacing it, so a half-clear colour stays half as
// strong: alpha 200 at 0.5 gives 100. The clamp keeps the result within 0 to 255, so the shift
// cannot spill into another channel.
ImU32 WithAlpha(ImU32 color, float alpha) {
    const auto a = static_cast<unsigned>(((color >> IM_COL32_A_SHIFT) & 0xFF) * std::clamp(alpha, 0.0f, 1.0f));
    return (color & ~IM_COL32_A_MASK) | (a << IM_COL32_A_SHIFT);
}

// Adding 0.5 before the cast rounds to the nearest step instead of down: 0.5 becomes 128, not 127.
// The clamp catches channels outside 0 to 1. The source's own alpha is dropped, so fading is left
// to the caller.
ImU32 ToImColor(const Color& c) {
    const auto channel = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return IM_COL32(channel(c.r), channel(c.g), channel(c.b), 255);
}

// The match controller's screens; the drawing only runs while the controller exists.
const GameManager& Manager() { return *GameManager::instance; }

} // namespace

// Needs a live MatchUi, since the instance is used unchecked. Title and buttons hang from Top(),
// so the block stays centred in a tall window, while the key help hangs from the window's bottom
// edge.
void ScreenRenderer::DrawHome() {
    MatchUi& m = *MatchUi::instance;
    const float u = unit_, cx = width_ * 0.5f, top = Top();
    Label({cx, top + 11 * u}, "\xF0\x9F\x90\x8D Quillorn", FontSize::Title, kWhite, Align::Center);
    // The offset counts in title font pixels, not units: on a small window the fonts' floor can
    // make the title taller than its share of the layout, and a fixed number of units would let
    // the two lines overlap.
    Label({cx, top + 11 * u + fonts_.Pixels(FontSize::Title) * 1.25f}, "Eat the orbs, grow long, outlast everyone",
          FontSize::Small, kSoft, Align::Center);
    Button(m.classicButton, {cx - 23 * u, top + 42 * u, 46 * u, 13 * u}, Tone::Green, "classic", FontSize::Big);
    Button(m.duelButton, {cx - 19 * u, top + 60 * u, 38 * u, 10 * u}, Tone::Orange, "duel");
    Button(m.teamButton, {cx - 19 * u, top + 74 * u, 38 * u, 10 * u}, Tone::Blue, "team");
    Label({cx, height_ - 7 * u}, "Arrows or WASD steer  \xC2\xB7  Space sprints  \xC2\xB7  F11 full screen  \xC2\xB7  Esc quits",
          FontSize::Small, IM_COL32(190, 206, 255, 150), Align::Center, false);
}

void ScreenRenderer::DrawLength() {
    const float u = unit_, cx = width_ * 0.5f;
    // Ends 2.5u above the window's bottom edge (13u less 10.5u). DrawSpeed places its pill by this
    // panel's top, so moving one means checking the other.
    const Rect r{cx - 13 * u, height_ - 13 * u, 26 * u, 10.5f * u};
    // The last argument leaves the pointer alone: the panel lies over the arena and has no
    // control, so a press on it can still steer.
    Card(r, {}, false);
    Label({cx, r.y + 1.2f * u}, "LENGTH", FontSize::Small, kSoft, Align::Center, false);
    Label({cx, r.y + 1.2f * u + fonts_.Pixels(FontSize::Small)}, Manager().screens.InGameLenghtText.text, FontSize::Big, kWhite,
          Align::Center);
}

void ScreenRenderer::DrawSpeed() {
    const float u = unit_, cx = width_ * 0.5f;
    // Swings between 0.5 and 1, about once every 0.63 seconds (2π / 10), which takes the fill's
    // alpha from 110 to 220.
    const float pulse = 0.75f + 0.25f * std::sin(static_cast<float>(clock_) * 10);
    // The pill spans 19.5u to 14.5u above the bottom edge, which leaves 1.5u of air over the
    // length panel that starts at 13u.
    const Rect r{cx - 10 * u, height_ - 19.5f * u, 20 * u, 5 * u};
    Pill(r, IM_COL32(255, 140, 26, static_cast<int>(220 * pulse)), IM_COL32(255, 220, 160, 200));
    Label({cx, r.y + (r.h - fonts_.Pixels(FontSize::Small)) * 0.5f}, "\xF0\x9F\x9A\x80 SPRINT", FontSize::Small, kWhite,
          Align::Center);
}

// One ranked line: place, name, length; the player's line differs by a marker and an outline, not
// only by its colour.
static void DrawRow(ImDrawList* draw, const Rect& row, bool player) {
    if (player) {
        draw->AddRectFilled(row.Min(), row.Max(), IM_COL32(255, 206, 64, 60), row.h * 0.3f);
        // The outline is 8 % of the row's height but at least 1.5 pixels, so it stays visible on
        // small windows: a 30 pixel row gets 2.4, a 15 pixel row gets 1.5.
        draw->AddRect(row.Min(), row.Max(), IM_COL32(255, 206, 64, 230), row.h * 0.3f, 0, std::max(1.5f, row.h * 0.08f));
    }
}

// The clip rectangle reaches 2 pixels past the text's left and top so the outline is not shaved
// off. Its right edge never falls left of `at.x`: a score that leaves no room hides the name
// rather than turning the rectangle inside out.
void ScreenRenderer::NameLabel(ImVec2 at, float right, std::string_view name, ImU32 color) {
    // A long name is cut at the score's column rather than running into it.
    draw_->PushClipRect({at.x - 2, at.y - 2}, {std::max(at.x, right), at.y + fonts_.Pixels(FontSize::Small) + 4}, true);
    Label(at, name, FontSize::Small, color, Align::Left);
    // Must pair with the push above, or all that is drawn later into this list stays cut to the
    // name's column.
    draw_->PopClipRect();
}

// Draws the top rows and, when the player ranks below them, one more row for the player under a
// line. Without a Population it still draws the full card, with dashes for names and scores.
void ScreenRenderer::DrawScoreboard() {
    const float u = unit_;
    const Population* pop = Population::instance;
    const int rows = Population::kScoreRows;
    // Ranks count from 1. The 0 used without a Population matches no row and can never ask for the
    // extra one.
    const int playerRank = pop != nullptr ? pop->PlayerRank() : 0;
    const bool extraRow = playerRank > rows;
    // The larger of the two wins, so rows never get tighter than their text: with 24 pixel text
    // and u = 7.2, the text asks for 31.2 pixels and the layout for 23.8, so rows are 31.2 high.
    const float rowH = std::max(fonts_.Pixels(FontSize::Small) * 1.3f, 3.3f * u);
    const float titleH = fonts_.Pixels(FontSize::Body) * 1.6f;
    // The extra 1.3 rows are the player's own row plus the 0.3 row gap that holds the dividing
    // line; the offsets used for that row further down must add up to the same.
    const Rect card{width_ - 42 * u, 2 * u, 40 * u, titleH + rowH * (rows + (extraRow ? 1.3f : 0)) + 1.5f * u};
    Card(card, {}, true);
    Label({card.x + card.w * 0.5f, card.y + 0.9f * u}, "Leaderboard", FontSize::Body, kWhite, Align::Center);
    const float textDrop = (rowH - fonts_.Pixels(FontSize::Small)) * 0.5f;
    // Measures the marker with two wide digits, so names start in one column whether the place is
    // 1 or 10 and marked or not. The literal is split in two because a hex escape takes in every
    // hex digit that follows, and the 88 would become part of it.
    const float nameX = card.x + 2 * u + Measure("\xE2\x96\xB6" "88", FontSize::Small).x + 0.8f * u;
    const auto row = [&](float y, int place, std::string_view name, std::string_view score, bool player) {
        const Rect r{card.x + 1 * u, y, card.w - 2 * u, rowH};
        // The highlight goes down before the texts, as later shapes in the list cover earlier
        // ones.
        DrawRow(draw_, {r.x, r.y, r.w, r.h}, player);
        const ImU32 color = player ? kGold : kWhite;
        const std::string placeText = player ? "\xE2\x96\xB6" + std::to_string(place) : std::to_string(place);
        Label({r.x + 1 * u, y + textDrop}, placeText, FontSize::Small, color, Align::Left);
        std::string shown(name);
        // The crown goes to a real leader only; the dash standing for an empty slot gets none. It
        // sits at the end of the name, so a long name loses it first when cut.
        if (place == 1 && name != "-") shown += " \xF0\x9F\x91\x91";
        const float scoreWidth = Measure(score, FontSize::Small).x;
        // The score ends 1u inside the row and the name must stop 1.8u plus the score's width
        // inside it, which keeps 0.8u between them however long the score is.
        NameLabel({nameX, y + textDrop}, r.x + r.w - 1.8f * u - scoreWidth, shown, color);
        Label({r.x + r.w - 1 * u, y + textDrop}, score, FontSize::Small, color, Align::Right);
    };
    float y = card.y + titleH;
    // `y` moves on with the index and is left at the bottom of the table, where the extra row
    // starts.
    for (int i = 0; i < rows; ++i, y += rowH) {
        const std::string_view name = pop != nullptr ? std::string_view(pop->nameText[i].text) : "-";
        const std::string_view score = pop != nullptr ? std::string_view(pop->scoreText[i].text) : "-";
        // Empty names and scores turn into dashes here, and the crown test in `row` relies on that
        // same dash.
        row(y, i + 1, name.empty() ? "-" : name, score.empty() ? "-" : score, playerRank == i + 1);
    }
    // `pop` cannot be null in here, because without it the rank is 0 and `extraRow` is false.
    if (extraRow) {
        draw_->AddLine({card.x + 2 * u, y + 0.15f * rowH}, {card.x + card.w - 2 * u, y + 0.15f * rowH},
                       Faded(kPanelLine), 1.5f);
        // Turns the rank into an index: rank 14 is entry 13. This relies on Ranking() holding at
        // least as many entries as the player's rank.
        const ScoreEntry& me = pop->Ranking()[playerRank - 1];
        row(y + 0.3f * rowH, playerRank, me.name, std::to_string(me.points), true);
    }
}

void ScreenRenderer::DrawTeamTotals() {
    const float u = unit_;
    const Population* pop = Population::instance;
    int teams = 0;
    // Counts the boxes before the card is drawn, since its height depends on them. Without a
    // Population the first two teams stand in. The test must stay the exact opposite of the skip
    // in the drawing loop, or card and boxes no longer fit.
    for (int k = 0; k < Population::kTeamCount; ++k)
        if (pop == nullptr ? k < 2 : pop->teamsScoreObj[k].active) ++teams;
    const float boxH = 7.5f * u;
    const float titleH = fonts_.Pixels(FontSize::Body) * 1.6f;
    // Each team takes its 7.5u box and a 1u gap, so three teams need 25.5u, plus the title and 1u
    // of margin at the bottom.
    const Rect card{width_ - 40 * u, 2 * u, 38 * u, titleH + teams * (boxH + 1 * u) + 1 * u};
    Card(card, {}, true);
    Label({card.x + card.w * 0.5f, card.y + 0.9f * u}, "Teams", FontSize::Body, kWhite, Align::Center);
    float y = card.y + titleH;
    for (int k = 0; k < Population::kTeamCount; ++k) {
        // A skipped team leaves `y` where it is, so the active teams close up without a hole.
        if (pop == nullptr ? k >= 2 : !pop->teamsScoreObj[k].active) continue;
        const Rect box{card.x + 1.5f * u, y, card.w - 3 * u, boxH};
        const ImU32 teamColor = pop != nullptr ? ToImColor(pop->teamsLabels[k].color) : kWhite;
        draw_->AddRectFilled(box.Min(), box.Max(), Faded(IM_COL32(255, 255, 255, 18)), boxH * 0.3f);
        // The player is always in team A: its box carries a tag and an outline.
        if (k == 0)
            draw_->AddRect(box.Min(), box.Max(), Faded(kGold), boxH * 0.3f, 0, std::max(1.5f, u * 0.3f));
        // The colour strip is rounded on its left side only, to follow the box's corners and end
        // in a straight edge.
        draw_->AddRectFilled({box.x, box.y}, {box.x + 1.2f * u, box.y + box.h}, Faded(teamColor), boxH * 0.3f,
                             ImDrawFlags_RoundCornersLeft);
        const float mid = box.y + (box.h - fonts_.Pixels(FontSize::Body)) * 0.5f;
        // Without a Population the letter comes from the index: 0 gives A, 1 gives B.
        const std::string label = pop != nullptr ? pop->teamsLabels[k].text : std::string(1, static_cast<char>('A' + k));
        const std::string caption = "Team " + label;
        Label({box.x + 2.5f * u, mid}, caption, FontSize::Body, teamColor, Align::Left);
        if (k == 0) {
            // The caption starts at 2.5u, so 3.3u plus its measured width puts the tag 0.8u behind
            // it, whatever the label's length.
            const float after = box.x + 3.3f * u + Measure(caption, FontSize::Body).x;
            // Six tenths of the height difference, not half, sets the small tag slightly below the
            // middle, nearer the foot of the larger caption: sizes 30 and 20 drop it by 6 pixels.
            Label({after, mid + (fonts_.Pixels(FontSize::Body) - fonts_.Pixels(FontSize::Small)) * 0.6f}, "YOU",
                  FontSize::Small, kGold, Align::Left);
        }
        const std::string total = pop != nullptr && !pop->teamsScore[k].text.empty() ? pop->teamsScore[k].text : "0";
        Label({box.x + box.w - 1.5f * u, mid}, total, FontSize::Body, kWhite, Align::Right);
        y += boxH + 1 * u;
    }
}

// Built like the leaderboard but without an extra row: a player ranked below the last row is
// simply not marked. Missing or empty entries show as dashes.
void ScreenRenderer::DrawDuelBoard() {
    const float u = unit_;
    const Population* pop = Population::instance;
    const int rows = Population::kDuelScoreRows;
    const int playerRank = pop != nullptr ? pop->PlayerRank() : 0;
    const float rowH = std::max(fonts_.Pixels(FontSize::Small) * 1.3f, 3.6f * u);
    const float titleH = fonts_.Pixels(FontSize::Body) * 1.6f;
    const Rect card{width_ - 38 * u, 2 * u, 36 * u, titleH + rowH * rows + 1.5f * u};
    Card(card, {}, true);
    Label({card.x + card.w * 0.5f, card.y + 0.9f * u}, "Duel", FontSize::Body, kWhite, Align::Center);
    const float textDrop = (rowH - fonts_.Pixels(FontSize::Small)) * 0.5f;
    float y = card.y + titleH;
    for (int i = 0; i < rows; ++i, y += rowH) {
        const Rect r{card.x + 1 * u, y, card.w - 2 * u, rowH};
        const bool player = playerRank == i + 1;
        DrawRow(draw_, r, player);
        const ImU32 color = player ? kGold : kWhite;
        const std::string name = pop != nullptr && !pop->nameTextDuel[i].text.empty() ? pop->nameTextDuel[i].text : "-";
        const std::string score = pop != nullptr && !pop->scoreTextDuel[i].text.empty() ? pop->scoreTextDuel[i].text : "-";
        Label({r.x + 1 * u, y + textDrop}, player ? "\xE2\x96\xB6" + std::to_string(i + 1) : std::to_string(i + 1),
              FontSize::Small, color);
        // One digit is enough for the place column here. The literal is split for the same reason
        // as in the leaderboard: the 8 would otherwise join the hex escape.
        const float nameX = r.x + 1 * u + Measure("\xE2\x96\xB6" "8", FontSize::Small).x + 0.8f * u;
        NameLabel({nameX, y + textDrop}, r.x + r.w - 1.8f * u - Measure(score, FontSize::Small).x, name, color);
        Label({r.x + r.w - 1 * u, y + textDrop}, score, FontSize::Small, color, Align::Right);
    }
}

void ScreenRenderer::DrawHomeButton() {
    const float u = unit_;
    Button(MatchUi::instance->homeButton, {2 * u, 2 * u, 17 * u, 7.5f * u}, Tone::Blue, "home", FontSize::Small);
}

void ScreenRenderer::DrawBabyBox() {
    const float u = unit_;
    // With the home button up, the box goes below it, 2.5u under its lower edge at 9.5u; otherwise
    // it takes the button's place in the corner.
    const float top = plan_.homeButton ? 12 * u : 2 * u;
    const Rect r{2 * u, top, 17 * u, 5 * u};
    Pill(r, IM_COL32(14, 20, 38, 200), IM_COL32(255, 206, 64, 120));
    Label({r.x + r.w * 0.5f, r.y + (r.h - fonts_.Pixels(FontSize::Small)) * 0.5f}, "\xF0\x9F\x90\xA3 Baby",
          FontSize::Small, kWhite, Align::Center);
}

// Pictures the state held by the joystick layer and changes nothing in it. Without a layer there
// is nothing to draw.
void ScreenRenderer::DrawControls() {
    const JoyStickManager* layer = JoyStickManager::instance;
    if (layer == nullptr) return;
    const float u = unit_;
    // The layer's positions pass through here before they are drawn, because ImGui wants window
    // pixels with y pointing down.
    const auto window = [&](engine::float2 p) {
        const engine::float2 w = ToWindow(p, height_);
        return ImVec2{w.x, w.y};
    };

    // The arrow around the player's snake.
    if (const ArrowPicture& arrow = layer->arrowImage; arrow.Visible()) {
        const ImVec2 at = window(arrow.position);
        const float a = arrow.rotationDegrees * engine::kDeg2Rad;
        // The sine is negated because y points down in the window: at 90 degrees `d` is (0, -1),
        // which is up. `side` is `d` turned by a quarter, so the two span the arrow's own axes.
        const ImVec2 d{std::cos(a), -std::sin(a)}, side{-d.y, d.x};
        const float s = 2.6f * u;
        // Maps a point given in the arrow's own axes to the window, in steps of 2.6u: (1, 0) is
        // the tip, 2.6u ahead of the arrow's position.
        const auto pt = [&](float along, float across) {
            return ImVec2{at.x + d.x * along * s + side.x * across * s, at.y + d.y * along * s + side.y * across * s};
        };
        // The arrow has an opacity of its own besides the layer's, so the two are multiplied here
        // and passed to WithAlpha: 0.5 and 0.8 leave 0.4, and white ends at alpha 102.
        const float opacity = alpha_ * arrow.alpha;
        const ImU32 fill = WithAlpha(kWhite, opacity), rim = WithAlpha(IM_COL32(6, 10, 22, 200), opacity);
        const ImVec2 tip = pt(1, 0), left = pt(-0.6f, 0.8f), notch = pt(-0.2f, 0), right = pt(-0.6f, -0.8f);
        // The notch makes the shape concave, which ImGui's convex fill does not handle, so it is
        // cut along the line from tip to notch into two triangles.
        draw_->AddTriangleFilled(tip, left, notch, fill);
        draw_->AddTriangleFilled(tip, notch, right, fill);
        const ImVec2 outline[] = {tip, left, notch, right};
        draw_->AddPolyline(outline, 4, rim, ImDrawFlags_Closed, std::max(1.5f, 0.25f * u));
    }

    // The fixed joystick of the chosen hand.
    for (const FixedJoystick* stick : {layer->leftJoyStick, layer->rightJoyStick}) {
        if (stick == nullptr || !stick->Visible()) continue;
        const ImVec2 base = window(stick->basePosition), knob = window(stick->stickPosition);
        // Both circles scale with the stick's range: the base is 1.35 of it, the knob 0.55. A knob
        // pushed a full range out reaches 1.55 and so stands a little over the rim.
        const float range = stick->movementRange;
        draw_->AddCircleFilled(base, range * 1.35f, Faded(IM_COL32(14, 20, 38, 120)), 48);
        draw_->AddCircle(base, range * 1.35f, Faded(IM_COL32(255, 255, 255, 110)), 48, std::max(2.0f, 0.3f * u));
        draw_->AddCircleFilled(knob, range * 0.55f, Faded(IM_COL32(255, 255, 255, stick->held ? 220 : 160)), 40);
        draw_->AddCircle(knob, range * 0.55f, Faded(IM_COL32(6, 10, 22, 160)), 40, std::max(1.5f, 0.25f * u));
    }

    // The sprint control, on the side the steering hand leaves free.
    const SprintButton& sprint = layer->sprintButton;
    const ImVec2 c = window(sprint.center);
    // The face lights up for the manager's speed-up flag as well as for a press on the control, so
    // it also shows a sprint that was not started here.
    const bool on = Manager().dev_SpeedUp || sprint.pressed;
    // Only a press on the control itself shrinks it, to 94 %: a radius of 50 becomes 47.
    const float r = sprint.radius * (sprint.pressed ? 0.94f : 1.0f);
    // Goes first and slightly lower, so that the face drawn over it leaves a dark lower edge that
    // makes the button look raised.
    draw_->AddCircleFilled({c.x, c.y + 0.6f * u}, r, Faded(IM_COL32(120, 60, 6, 200)), 48);
    draw_->AddCircleFilled(c, r, Faded(on ? IM_COL32(255, 160, 50, 235) : IM_COL32(255, 140, 26, 150)), 48);
    draw_->AddCircle(c, r, Faded(IM_COL32(255, 230, 190, 200)), 48, std::max(2.0f, 0.3f * u));
    const float small = fonts_.Pixels(FontSize::Small), icon = fonts_.Pixels(FontSize::Big);
    // The icon stands almost wholly above the centre and the word starts just below it: with sizes
    // 40 and 20 the icon runs from 38 pixels above to 2 below, and the word begins at 5 below.
    Label({c.x, c.y - icon * 0.95f}, "\xF0\x9F\x9A\x80", FontSize::Big, kWhite, Align::Center, false);
    Label({c.x, c.y + small * 0.25f}, "SPRINT", FontSize::Small, kWhite, Align::Center);
}

void ScreenRenderer::DrawLookingForPlayers() {
    const float u = unit_, cx = width_ * 0.5f;
    const Rect r{cx - 30 * u, Top() + 30 * u, 60 * u, 24 * u};
    Card(r, "Looking for players", true);
    Spinner({cx, r.y + 15.5f * u}, 3.5f * u, IM_COL32(255, 140, 26, 255));
}

void ScreenRenderer::DrawReadyCount() {
    const float u = unit_, cx = width_ * 0.5f;
    Label({cx, 12 * u}, "Get ready!", FontSize::Big, kGold, Align::Center);
    const std::string count = MatchUi::instance->ReadyCountText();
    // The count beats once a second: each new number starts large and settles.
    const float beat = 1.0f + 0.25f * std::max(0.0f, 1.0f - static_cast<float>(std::fmod(clock_, 1.0)) * 4);
    Label({cx, 19 * u}, count, FontSize::Title, kWhite, Align::Center, true, beat);
}

void ScreenRenderer::DrawClock() {
    const float u = unit_, cx = width_ * 0.5f;
    const Rect r{cx - 9 * u, 2 * u, 18 * u, 6.5f * u};
    Pill(r, IM_COL32(14, 20, 38, 210), IM_COL32(255, 206, 64, 140));
    const std::string left = MatchUi::instance->ClockText();
    // The length test comes before the number is read because atoi stops at a colon: "1:05" would
    // read as 1 and look urgent. So "10" and "9" turn red, "11" and "1:05" do not.
    const bool hurry = !left.empty() && left.size() <= 2 && std::atoi(left.c_str()) <= 10;
    Label({cx, r.y + (r.h - fonts_.Pixels(FontSize::Body)) * 0.5f}, "\xE2\x8F\xB1\xEF\xB8\x8F " + left, FontSize::Body,
          hurry ? IM_COL32(255, 120, 130, 255) : kWhite, Align::Center);
}

void ScreenRenderer::DrawGameOver() {
    MatchUi& m = *MatchUi::instance;
    const float u = unit_, cx = width_ * 0.5f;
    // From 20u to 80u of the 100u layout, so the card stands in the middle of the window.
    const Rect r{cx - 34 * u, Top() + 20 * u, 68 * u, 60 * u};
    Card(r);
    Label({cx, r.y + 4 * u}, "Game over", FontSize::Title, kWhite, Align::Center);
    Label({cx, r.y + 17 * u}, "YOUR LENGTH", FontSize::Small, kSoft, Align::Center, false);
    Label({cx, r.y + 20.5f * u}, Manager().screens.GameOverLenghtText.text, FontSize::Title, kGold, Align::Center);
    Button(m.replayButton, {cx - 26 * u, r.y + 35 * u, 52 * u, 11 * u}, Tone::Green, "replay", FontSize::Big);
    Button(m.gameOverHomeButton, {cx - 16 * u, r.y + 48 * u, 32 * u, 8 * u}, Tone::Blue, "gameOverHome");
}

void ScreenRenderer::DrawDuelResult() {
    MatchUi& m = *MatchUi::instance;
    const GameManager& gm = Manager();
    const float u = unit_, cx = width_ * 0.5f;
    // Needs both the plan's offer and an existing button. The card's height and the button row
    // both follow this one flag, so they cannot disagree.
    const bool offerContinue = plan_.duelContinue && m.DuelContinueButton() != nullptr;
    // The 14u difference is the continue button's 11u plus a 3u gap, the same step `y` takes after
    // drawing it. Either way 9u stays free under the home button.
    const float h = offerContinue ? 68 * u : 54 * u;
    const Rect r{cx - 36 * u, height_ * 0.5f - h * 0.5f, 72 * u, h};
    Card(r);
    const bool won = plan_.duelWon;
    Label({cx, r.y + 4 * u}, won ? "\xF0\x9F\x8F\x86 You won!" : "\xF0\x9F\x92\x80 You lost", FontSize::Title,
          won ? kGold : IM_COL32(255, 120, 130, 255), Align::Center);
    std::string record;
    if (!gm.screens.duelModeWinText.text.empty()) record += "Wins " + gm.screens.duelModeWinText.text;
    // The dot goes in only when wins are already there, so a record with losses alone does not
    // begin with a separator.
    if (!gm.screens.duelModeLooseText.text.empty()) record += (record.empty() ? "" : "   \xC2\xB7   ") + ("Losses " + gm.screens.duelModeLooseText.text);
    Label({cx, r.y + 16 * u}, record, FontSize::Body, kSoft, Align::Center);
    float y = r.y + 25 * u;
    // The condition is `offerContinue`, not the pointer; that flag already includes the null
    // check, so `resume` can be dereferenced.
    if (::ui::Button* resume = m.DuelContinueButton(); offerContinue) {
        Button(*resume, {cx - 27 * u, y, 54 * u, 11 * u}, Tone::Green, "continue", FontSize::Big,
               "Continue");
        y += 14 * u;
    }
    // Green marks the leading choice, so playing again is green only when the plan has no
    // continue, and orange beside it.
    if (::ui::Button* replay = m.DuelReplayButton())
        Button(*replay, {cx - 22 * u, y, 44 * u, 9 * u}, plan_.duelContinue ? Tone::Orange : Tone::Green, "duelReplay", FontSize::Body,
               "Play again");
    // The place counts from `y`, which the replay button does not move, so home stays put even
    // when there is no replay button.
    if (::ui::Button* home = m.DuelHomeButton())
        Button(*home, {cx - 16 * u, y + 12 * u, 32 * u, 8 * u}, Tone::Blue, "duelHome", FontSize::Body, "Home");
}

void ScreenRenderer::DrawTeamWindow() {
    MatchUi& m = *MatchUi::instance;
    const float u = unit_, cx = width_ * 0.5f;
    const Rect r{cx - 34 * u, Top() + 22 * u, 68 * u, 50 * u};
    Card(r, "Team match", true);
    Label({cx, r.y + 11 * u}, "Your team is A: team mates cannot bite you", FontSize::Small, kSoft, Align::Center, false);
    // Each button of this window may be absent and is then left out; the others keep their places.
    // The two choices are 26u wide and stand 2u either side of the centre line.
    if (::ui::Button* two = m.Team2x2Button())
        Button(*two, {cx - 28 * u, r.y + 20 * u, 26 * u, 12 * u}, Tone::Blue, "team2x2", FontSize::Big, "2 teams");
    if (::ui::Button* three = m.Team3x3Button())
        Button(*three, {cx + 2 * u, r.y + 20 * u, 26 * u, 12 * u}, Tone::Orange, "team3x3", FontSize::Big, "3 teams");
    if (::ui::Button* close = m.TeamCloseButton())
        Button(*close, {cx - 12 * u, r.y + 37 * u, 24 * u, 8 * u}, Tone::Grey, "teamClose", FontSize::Small, "Close");
}

void ScreenRenderer::DrawBundleOffer() {
    MatchUi& m = *MatchUi::instance;
    const float u = unit_, cx = width_ * 0.5f;
    const Rect r{cx - 32 * u, Top() + 24 * u, 64 * u, 46 * u};
    Card(r, "\xF0\x9F\x8E\x81 Bundle offer", true);
    Label({cx, r.y + 13 * u}, "Offers will show here.", FontSize::Body, kSoft, Align::Center, false);
    Button(m.bundleCloseButton, {cx - 16 * u, r.y + 30 * u, 32 * u, 9 * u}, Tone::Blue, "bundleClose");
}

// Like the bundle offer, a card of fixed texts whose one control closes it; no game data is read
// for it.
void ScreenRenderer::DrawFreeSkin() {
    MatchUi& m = *MatchUi::instance;
    const float u = unit_, cx = width_ * 0.5f;
    const Rect r{cx - 34 * u, Top() + 26 * u, 68 * u, 48 * u};
    Card(r, "\xF0\x9F\x8E\xA8 Free skin", true);
    Label({cx, r.y + 13 * u}, "A free skin to try will show here.", FontSize::Body, kSoft, Align::Center, false);
    Button(m.freeSkinCloseButton, {cx - 18 * u, r.y + 29 * u, 36 * u, 10 * u}, Tone::Green, "freeSkinClose",
           FontSize::Big);
}

void ScreenRenderer::DrawLoading() {
    const float u = unit_, cx = width_ * 0.5f, cy = height_ * 0.5f;
    // At alpha 235 of 255 about 8 % of what lies beneath still shows through, and more while the
    // layer is fading.
    draw_->AddRectFilled({0, 0}, {width_, height_}, Faded(IM_COL32(7, 10, 20, 235)));
    // The cover is a bare rectangle in the draw list, which takes no presses by itself; adding the
    // whole window to the blockers keeps a press during loading from steering.
    Block({0, 0, width_, height_});
    // The spinner reaches from 8u above the centre to 2u below it, which leaves 4u before the text
    // at 6u.
    Spinner({cx, cy - 3 * u}, 5 * u, IM_COL32(61, 139, 255, 255));
    Label({cx, cy + 6 * u}, "Loading\xE2\x80\xA6", FontSize::Body, kSoft, Align::Center);
}

} // namespace render::ui
