/*
 * Draws the screens through ImGui once a frame and gathers what the pointer does to them. Draw
 * settles the layout unit and the fonts, runs the screens back to front, removes triangles hidden
 * by a card and hands the result to the backend. The drawing methods apply the current screen's
 * fade, and the controls also record their name and area. Presses, slides, drags and points wait
 * in queues until RunClicks passes them to the screen stack, so drawing itself does not run the
 * game's handlers. Repeated labels and controls are painted into pictures and then copied.
 */
#include "render/ui/ScreenRenderer.h"

#include <algorithm>
#include <cmath>
#include <climits>

#include "controls/ControlsInput.h"
#include "core/GameContext.h"
#include "core/Strings.h"
#include "core/Widgets.h"
#include "render/screens/DrawScreen.h"
#include "render/ui/UiText.h"

namespace render::ui {
namespace {

constexpr ImU32 kWhite = IM_COL32(255, 255, 255, 255);
constexpr ImU32 kOutline = IM_COL32(6, 10, 22, 220);
// A card's fill with its shadow folded in: the shadow lay under the whole card but its top strip,
// and showed only through the card's translucency. One layer of the two, composed, looks the same
// and blends the card's area once instead of twice.
constexpr ImU32 kCardFill = IM_COL32(14, 19, 37, 243);
constexpr ImU32 kCardBorder = IM_COL32(120, 160, 255, 70);

struct ToneColors {
    ImU32 fill, edge, hover;
};

// Takes the Tone values cast to int by Button, so the enumerators' order and these cases must
// agree. The default has the same fill and hover colour, so a grey button does not light up under
// the pointer.
ToneColors ColorsOf(int tone) {
    switch (tone) {
        case 0: return {IM_COL32(46, 204, 113, 255), IM_COL32(24, 130, 70, 255), IM_COL32(80, 226, 142, 255)};
        case 1: return {IM_COL32(255, 140, 26, 255), IM_COL32(178, 86, 8, 255), IM_COL32(255, 170, 80, 255)};
        case 2: return {IM_COL32(61, 139, 255, 255), IM_COL32(30, 82, 180, 255), IM_COL32(104, 166, 255, 255)};
        case 3: return {IM_COL32(235, 72, 88, 255), IM_COL32(150, 34, 48, 255), IM_COL32(250, 110, 124, 255)};
        default: return {IM_COL32(96, 104, 122, 255), IM_COL32(58, 62, 76, 255), IM_COL32(96, 104, 122, 255)};
    }
}

// Scales the alpha the colour already has instead of replacing it: 128 at 0.5 becomes 64. Fades
// can therefore be applied to translucent colours.
ImU32 WithAlpha(ImU32 color, float alpha) {
    const auto a = static_cast<unsigned>(((color >> IM_COL32_A_SHIFT) & 0xFF) * std::clamp(alpha, 0.0f, 1.0f));
    return (color & ~IM_COL32_A_MASK) | (a << IM_COL32_A_SHIFT);
}

// A filled rounded rectangle as the software renderer fills it quickly: its body as three
// rectangles (filled as plain spans) and only the rounded corners as triangles, each a small fan
// with a soft edge one pixel wide along its arc. ImGui's own rounded fill is one polygon, whose
// long thin triangles the software renderer fills pixel by pixel over their whole bounding boxes:
// a card filled that way cost about 5 ms. `corners` takes the top or all corners.
// `body`, when given, fills the three rectangles instead of `color` (the corners keep `color`).
void FillRounded(ImDrawList* draw, ImVec2 a, ImVec2 b, ImU32 color, float rounding,
                 ImDrawFlags corners = ImDrawFlags_RoundCornersAll, ImU32 body = 0) {
    // Whole pixels, so the pieces meet without a seam or an overlap.
    a = {std::round(a.x), std::round(a.y)};
    b = {std::round(b.x), std::round(b.y)};
    // Nothing is drawn for a rectangle that rounding has made empty or for a fully transparent
    // colour. A given body does not change that, since the test looks at color.
    if (b.x <= a.x || b.y <= a.y || (color & IM_COL32_A_MASK) == 0) return;
    const bool roundTop = (corners & ImDrawFlags_RoundCornersTop) != 0;
    const bool roundBottom = (corners & ImDrawFlags_RoundCornersBottom) != 0;
    // Rounded at one end only, a corner may take the whole height, as in ImGui's own fill.
    const float r = std::round(
        std::min({rounding, (b.x - a.x) * 0.5f, (b.y - a.y) * (roundTop && roundBottom ? 0.5f : 1.0f) - 1}));
    const ImU32 fill = body != 0 ? body : color;
    // A radius below one pixel leaves nothing to round, so one rectangle does.
    if (r < 1 || (!roundTop && !roundBottom)) {
        draw->AddRectFilled(a, b, fill);
        return;
    }
    const float top = roundTop ? r : 0;
    const float bottom = roundBottom ? r : 0;
    if (top > 0) draw->AddRectFilled({a.x + r, a.y}, {b.x - r, a.y + r}, fill);
    // The limit on r keeps this middle band at least a pixel high: with both ends rounded, a
    // height of 20 allows a radius of 9 and leaves 2 pixels.
    draw->AddRectFilled({a.x, a.y + top}, {b.x, b.y - bottom}, fill);
    if (bottom > 0) draw->AddRectFilled({a.x + r, b.y - r}, {b.x - r, b.y}, fill);

    const ImVec2 uv = ImGui::GetFontTexUvWhitePixel();
    // The same red, green and blue with no alpha, so the edge fades out without shifting towards
    // black.
    const ImU32 clear = color & ~IM_COL32_A_MASK;
    // A radius of 16 gets 8 steps. Small corners keep at least 3, and from 24 pixels on the count
    // stays at 12.
    const int steps = std::clamp(static_cast<int>(r * 0.5f), 3, 12);
    const auto corner = [&](ImVec2 center, float start) {
        // Must match what is written below exactly: one centre and two vertices per angle, and
        // three triangles per step. ImGui does not check the counts.
        draw->PrimReserve(9 * steps, 1 + 2 * (steps + 1));
        // Read after PrimReserve, which may start a new vertex range and set the current index
        // back to zero.
        const auto first = static_cast<ImDrawIdx>(draw->_VtxCurrentIdx);
        draw->PrimWriteVtx(center, uv, color);
        for (int i = 0; i <= steps; ++i) {
            const float angle = start + engine::kPi * 0.5f * static_cast<float>(i) / static_cast<float>(steps);
            const ImVec2 d{std::cos(angle), std::sin(angle)};
            draw->PrimWriteVtx({center.x + d.x * (r - 0.5f), center.y + d.y * (r - 0.5f)}, uv, color);
            draw->PrimWriteVtx({center.x + d.x * (r + 0.5f), center.y + d.y * (r + 0.5f)}, uv, clear);
        }
        for (int i = 0; i < steps; ++i) {
            const auto in0 = static_cast<ImDrawIdx>(first + 1 + 2 * i), out0 = static_cast<ImDrawIdx>(in0 + 1);
            const auto in1 = static_cast<ImDrawIdx>(in0 + 2), out1 = static_cast<ImDrawIdx>(in0 + 3);
            // One solid triangle from the centre to the inner arc, then two that join the inner
            // arc to the transparent outer one.
            for (const ImDrawIdx k : {first, in0, in1, in0, out0, out1, in0, out1, in1}) draw->PrimWriteIdx(k);
        }
    };
    if (top > 0) {
        // With y pointing down, the quarter that starts at pi is the top left one, and the angles
        // go on clockwise.
        corner({a.x + r, a.y + r}, engine::kPi);
        corner({b.x - r, a.y + r}, engine::kPi * 1.5f);
    }
    if (bottom > 0) {
        corner({b.x - r, b.y - r}, 0);
        corner({a.x + r, b.y - r}, engine::kPi * 0.5f);
    }
}

// The corner radius FillRounded gives a rectangle rounded at every corner (0: square corners).
float CornerRadius(ImVec2 a, ImVec2 b, float rounding) {
    // Must stay the same formula as in FillRounded with both ends rounded. Card uses the result to
    // shade the corner squares and to tell which areas its body covers.
    const float r = std::round(std::min({rounding, (b.x - a.x) * 0.5f, (b.y - a.y) * 0.5f - 1}));
    return r < 1 ? 0 : r;
}

// One layer of `over` laid on one of `under`, as one colour: what the two give over any pixel.
ImU32 Composed(ImU32 over, ImU32 under) {
    const auto channel = [](ImU32 c, int shift) { return static_cast<float>((c >> shift) & 0xFF) / 255.0f; };
    const float ao = channel(over, IM_COL32_A_SHIFT), au = channel(under, IM_COL32_A_SHIFT);
    const float a = 1 - (1 - ao) * (1 - au);
    // Two fully transparent layers have no colour, and the division below would be by zero.
    if (a <= 0) return 0;
    const auto mix = [&](int shift) {
        // Each colour counts by its share of the visible result. White at alpha 0.5 over black at
        // 0.5 gives alpha 0.75 and a channel of 0.5 / 0.75, about 170 of 255.
        const float v = (channel(over, shift) * ao + channel(under, shift) * au * (1 - ao)) / a;
        return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    return IM_COL32(mix(IM_COL32_R_SHIFT), mix(IM_COL32_G_SHIFT), mix(IM_COL32_B_SHIFT),
                    static_cast<int>(std::lround(a * 255)));
}

constexpr ImGuiWindowFlags kLayerFlags =
    ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoMove |
    ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoFocusOnAppearing |
    ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoScrollWithMouse;

} // namespace

ScreenRenderer::ScreenRenderer(SDL_Renderer* renderer)
    : backend_(renderer), emoji_(renderer), pictures_(renderer), masks_(MaskCatalog::LoadDefault()) {
    // Needs a current ImGui context. With padding, border and spacing at zero the window adds no
    // offsets of its own around the controls.
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowPadding = {0, 0};
    style.WindowBorderSize = 0;
    style.WindowRounding = 0;
    style.ItemSpacing = {0, 0};
    // Texts the screens are sure to show, so the first frames need no rebuild.
    fonts_.Require("玩家");
}

ScreenRenderer::~ScreenRenderer() = default;

// One whole frame. Controls, texts and blocking areas are collected in working lists and published
// at the end, so a question asked between frames sees the last finished frame. The string table
// and the draw list are set only while this runs.
void ScreenRenderer::Draw(const GameContext& game, int width, int height, float deltaSeconds, UiPointer* pointer) {
    // At least one pixel each way, so a minimised window gives no zero sizes to divide by.
    width_ = static_cast<float>(std::max(width, 1));
    height_ = static_cast<float>(std::max(height, 1));
    // Sizes follow the height, unless the window is so narrow that the width must set them.
    const float layoutHeight = LayoutHeightFor(width_, height_);
    // The unit of all the screens' layouts: a hundredth of the layout height.
    unit_ = layoutHeight / 100;
    ImGuiIO& io = ImGui::GetIO();
    pictures_.NextFrame();
    // Done before NewFrame, because the font atlas must not change within a frame. The backend
    // lets go of the old atlas before the build and receives the new one after it.
    if (fonts_.NeedsBuild(layoutHeight)) {
        backend_.DropFonts();
        fonts_.Build(*io.Fonts, layoutHeight);
        backend_.UploadFonts();
        // Labels kept from the old atlas may show characters it lacked.
        pictures_.Clear();
        ++fontBuilds_;
    }
    io.DisplaySize = {width_, height_};
    // ImGui requires a time step above zero, which two frames within the same clock tick would
    // break.
    io.DeltaTime = std::max(deltaSeconds, 1e-3f);
    clock_ += io.DeltaTime;
    if (pointer != nullptr) {
        pointer->NextFrame();
        io.MousePos = {pointer->position.x, pointer->position.y};
        io.MouseDown[0] = pointer->down;
    } else {
        // ImGui's own value for having no mouse, so nothing is hovered.
        io.MousePos = {-FLT_MAX, -FLT_MAX};
        io.MouseDown[0] = false;
    }

    ImGui::NewFrame();
    ImGui::SetNextWindowPos({0, 0});
    ImGui::SetNextWindowSize({width_, height_});
    ImGui::Begin("##screens", nullptr, kLayerFlags);
    // The window's list is remembered separately, because draw_ is pointed elsewhere while a group
    // is kept or something is drawn in front.
    draw_ = windowDraw_ = ImGui::GetWindowDrawList();
    ImGui::PushFont(fonts_.Get(FontSize::Body));
    drawingButtons_.clear();
    drawingTexts_.clear();
    blockers_.clear();

    strings_ = &game.strings;
    // Back to front: every screen fades in and out on its own; a card that is not on top fades out.
    const ScreenStack& stack = game.screenStack;
    const std::vector<const Screen*> drawn = stack.Drawn();
    const Screen* topCard = stack.TopCard();
    drawnScreens_.clear();
    // Goes through the whole stack and not just the drawn screens, since one that has been closed
    // must still be drawn while it fades out.
    for (const Screen* screen : stack.All()) {
        const bool shown = std::find(drawn.begin(), drawn.end(), screen) != drawn.end();
        // Called before the test below, so the fade of a hidden screen moves on as well.
        alpha_ = Fade(screen->Name(), shown);
        if (alpha_ <= 0) continue;
        // Under the top card, and on its way out, a screen is drawn without taking presses.
        inert_ = !shown || (topCard != nullptr && screen != topCard);
        // A card over other screens dims them: the shade goes into the channel under the card,
        // drawn by the card's panel (Card) or, for a card without one, over the whole window.
        const bool shaded = screen->IsCard() && screen->Name() != "loading";
        if (shaded) {
            pendingShade_ = Faded(IM_COL32(4, 6, 14, 165));
            // The number of indices drawn before this card. DropHidden takes the triangles before
            // this mark as lying under the card.
            shadeStart_ = draw_->IdxBuffer.Size;
            // The card draws into channel 1 while the shade goes into channel 0, so the shade can
            // be shaped after the panel's place is known and still lie beneath it.
            draw_->ChannelsSplit(2);
            draw_->ChannelsSetCurrent(1);
        }
        const std::size_t buttonsBefore = drawingButtons_.size();
        const std::size_t blockersBefore = blockers_.size();
        const std::size_t textsBefore = drawingTexts_.size();
        drawingScreen_ = screen->Name();
        screens::DrawScreen(*this, *screen);
        // Undoes a DrawInFront the screen left on. The channels belong to the window's list and
        // have to be merged there.
        draw_ = windowDraw_;
        if (shaded) {
            draw_->ChannelsSetCurrent(0);
            // Card and Ground set the shade to 0 when they have drawn it, so what is left here
            // comes from a screen that used neither.
            if (pendingShade_ != 0) draw_->AddRectFilled({0, 0}, {width_, height_}, pendingShade_);
            pendingShade_ = 0;
            draw_->ChannelsMerge();
        }
        if (shown) drawnScreens_.push_back(screen->Name());
        // A screen on its way out is still painted, but its texts and controls are not reported as
        // present.
        if (!shown) {
            drawingButtons_.resize(buttonsBefore);
            blockers_.resize(blockersBefore);
            drawingTexts_.resize(textsBefore);
        }
    }
    alpha_ = 1;
    inert_ = false;

    ImGui::PopFont();
    ImGui::End();
    ImGui::Render();
    // Between Render, which finishes the lists, and RenderDrawData, which reads them. The draw
    // data points at the same list, so the shortened index buffer is what gets drawn.
    DropHidden();
    hidden_.clear();
    backend_.RenderDrawData(ImGui::GetDrawData());
    draw_ = nullptr;
    strings_ = nullptr;
    buttons_ = drawingButtons_;
    texts_ = drawingTexts_;
    lastBlockers_ = blockers_;
}

float ScreenRenderer::TextScaleFor(float width, float height) {
    const float layout = LayoutHeightFor(width, height);
    // How far the small font exceeds its plain share of the layout height, and never less than 1.
    // A result of 1.5 means it came out half as large again.
    return std::max(1.0f, UiFonts::SizesFor(layout)[static_cast<int>(FontSize::Small)] / (layout * UiFonts::kSmallShare));
}

void ScreenRenderer::RunClicks(ScreenStack& stack) {
    std::vector<std::string> pressed;
    // The queue is emptied before any handler runs, so each press is delivered once and the list
    // being walked cannot change.
    pressed.swap(clicked_);
    for (const std::string& name : pressed) stack.Press(name);
    std::vector<std::pair<std::string, float>> slid;
    slid.swap(slid_);
    for (const auto& [name, fraction] : slid) stack.Slide(name, fraction);
    std::vector<PointedAt> pointed;
    pointed.swap(pointed_);
    std::vector<PagesMoved> paged;
    paged.swap(paged_);
    if (pointed.empty() && paged.empty()) return;
    // Fetched after the presses and slides, which may have opened or closed screens. A drag or
    // point whose control is gone by now finds no match and is dropped.
    const std::vector<ScreenControl> controls = stack.Controls();
    for (const PagesMoved& m : paged) {
        for (const ScreenControl& c : controls) {
            if (c.name != m.name || c.pages == nullptr) continue;
            if (m.release) c.pages->Release();
            else c.pages->Drag(m.delta);
        }
    }
    for (const PointedAt& p : pointed) {
        for (const ScreenControl& c : controls)
            if (c.name == p.name && c.pad != nullptr) c.pad->Point(p.u, p.v);
    }
}

// Follows a drag by the raw mouse state without making an ImGui item, so the controls lying on the
// pages keep their own presses. The drag must begin inside r but goes on outside it, since it is
// remembered by name.
void ScreenRenderer::Pages(const ::ui::PagedScroll& pages, const Rect& r, float pageWidth, std::string_view name) {
    if (inert_ || !pages.active || !pages.interactable) {
        if (pagesHeld_ == name) pagesHeld_.clear();
        return;
    }
    const ImGuiIO& io = ImGui::GetIO();
    const ImVec2 m = io.MousePos;
    if (pagesHeld_.empty() && ImGui::IsMouseClicked(0) && r.Contains({m.x, m.y})) {
        pagesHeld_ = name;
        pagesLastX_ = m.x;
    }
    if (pagesHeld_ != name) return;
    if (io.MouseDown[0]) {
        // Dragging the pages to the right brings the earlier ones into view.
        const float delta = -(m.x - pagesLastX_) / std::max(pageWidth, 1.0f);
        // Each frame reports the movement since the last one, in pages: with pages 400 pixels
        // wide, 40 pixels to the right give -0.1.
        pagesLastX_ = m.x;
        if (delta != 0) paged_.push_back({std::string(name), delta, false});
    } else {
        // Queued after the deltas of the same drag, and RunClicks keeps that order, so the release
        // comes last.
        paged_.push_back({std::string(name), 0, true});
        pagesHeld_.clear();
    }
}

bool ScreenRenderer::IsOverWidget(engine::float2 p) const {
    // Asks about the last finished frame, because the list of the current one fills up while it is
    // drawn.
    return std::any_of(lastBlockers_.begin(), lastBlockers_.end(), [&](const Rect& r) { return r.Contains(p); });
}

float ScreenRenderer::Fade(std::string_view layer, bool shown, float seconds) {
    auto it = fades_.find(layer);
    // A layer seen for the first time starts at its goal, so a screen that is shown from the
    // beginning appears at once instead of fading in.
    if (it == fades_.end()) it = fades_.emplace(std::string(layer), shown ? 1.0f : 0.0f).first;
    const float step = ImGui::GetIO().DeltaTime / seconds;
    // The stored value moves evenly and the easing is applied only to the result: at 1/60 of a
    // second and a fade of 0.25 seconds it moves by 1/15, and a stored 0.25 is returned as about
    // 0.16. Turning back halfway goes on from the same point.
    it->second = std::clamp(it->second + (shown ? step : -step), 0.0f, 1.0f);
    const float t = it->second;
    return t * t * (3 - 2 * t);  // smooth in and out
}

// Code that calls the draw list directly must pass its colours through here to fade with its
// screen.
ImU32 ScreenRenderer::Faded(ImU32 color) const { return WithAlpha(color, alpha_); }

// The height is one line of the font even if the text has line breaks. The width is for a scale of
// 1. Characters are asked for with Require, and a rebuild waits until the start of a frame.
ImVec2 ScreenRenderer::Measure(std::string_view logical, FontSize size) {
    const std::string shown = VisualOrder(logical);
    const std::string_view text = shown;
    fonts_.Require(text);
    ImFont* font = fonts_.Get(size);
    const float px = fonts_.Pixels(size);
    ImVec2 total{0, px};
    for (const TextRun& run : SplitEmoji(text)) {
        if (run.emoji) {
            // The factor of 1.05 leaves a small gap after an emoji. EmitLabel advances by the same
            // amount, and centred or right-aligned texts would shift if the two differed.
            total.x += px * emoji_.Get(run.text).aspect * 1.05f;
        } else {
            total.x += font->CalcTextSizeA(px, FLT_MAX, 0, run.text.data(), run.text.data() + run.text.size()).x;
        }
    }
    return total;
}

std::string_view ScreenRenderer::Tr(std::string_view key) const {
    // Outside Draw there is no string table, and the key itself comes back.
    return strings_ != nullptr ? strings_->Get(key) : key;
}

std::string ScreenRenderer::Format(std::string_view key, std::initializer_list<std::string_view> args) const {
    return strings_ != nullptr ? strings_->Format(key, args) : std::string(key);
}

void ScreenRenderer::DataLabel(ImVec2 at, std::string_view text, FontSize size, ImU32 color, Align align, bool outline,
                               float scale) {
    // Marks the text as data for the length of the call, so Label does not list it as missing from
    // the string table.
    drawingData_ = true;
    Label(at, text, size, color, align, outline, scale);
    drawingData_ = false;
}

void ScreenRenderer::LabelLine(ImVec2 at, std::string_view whole, std::string_view line, FontSize size, ImU32 color,
                              Align align, bool outline, float scale) {
    // The whole text is checked, because one line cut out of it would not be found in the table.
    // The line is then drawn as data to avoid a second check.
    if (unlisted_ != nullptr && (strings_ == nullptr || !strings_->Produces(whole))) unlisted_->emplace_back(whole);
    DataLabel(at, line, size, color, align, outline, scale);
}

void ScreenRenderer::Label(ImVec2 at, std::string_view text, FontSize size, ImU32 color, Align align, bool outline,
                           float scale) {
    // An empty text leaves no entry in the list of drawn texts, which NameLabel relies on.
    if (text.empty()) return;
    if (unlisted_ != nullptr && !drawingData_ && (strings_ == nullptr || !strings_->Produces(text)))
        unlisted_->emplace_back(text);
    const ImVec2 extent = Measure(text, size);
    // Right-to-left texts are drawn in their visual order, Arabic joined.
    const std::string shown = VisualOrder(text);
    ImFont* font = fonts_.Get(size);
    // Measure knows nothing of scale, so the font size and the measured width are both multiplied
    // by it.
    const float px = fonts_.Pixels(size) * scale;
    float x = at.x;
    // For a width of 100 at x = 300, a centred text starts at 250 and a right-aligned one at 200.
    if (align == Align::Center) x -= extent.x * scale * 0.5f;
    if (align == Align::Right) x -= extent.x * scale;
    // Recorded in its logical order and before the kept picture may end the method, so the list is
    // the same whichever way the text is drawn.
    drawingTexts_.push_back({std::string(text), drawingScreen_, Rect{x, at.y, extent.x * scale, px}, false});
    const float o = std::max(1.0f, px * 0.07f);
    // Inside a kept group the group's picture holds the label.
    if (!keeping_ && DrawKeptLabel(shown, font, px, {x, at.y}, color, outline, o)) return;
    // The outline takes on the text's own transparency: a colour with alpha 128 brings the outline
    // from 220 down to 110. Otherwise a faint text would stand in a strong border.
    const ImU32 shade = WithAlpha(kOutline, ((color >> IM_COL32_A_SHIFT) & 0xFF) / 255.0f);
    EmitLabel(*draw_, shown, font, px, {x, at.y}, Faded(color), Faded(shade), outline, o);
}

void ScreenRenderer::EmitLabel(ImDrawList& list, std::string_view shown, ImFont* font, float px, ImVec2 at, ImU32 main,
                               ImU32 shade, bool outline, float o) {
    float x = at.x;
    for (const TextRun& run : SplitEmoji(shown)) {
        if (run.emoji) {
            const EmojiCache::Picture pic = emoji_.Get(run.text);
            const float w = px * pic.aspect;
            // An emoji without a picture still takes up its width, in agreement with Measure.
            if (pic.texture != nullptr)
                list.AddImage(pic.texture, {x, at.y}, {x + w, at.y + px}, {0, 0}, {1, 1}, Faded(IM_COL32_WHITE));
            x += w * 1.05f;
            continue;
        }
        const char* begin = run.text.data();
        const char* end = begin + run.text.size();
        if (outline) {
            // The shifted copies go first so that the text itself covers their middle. The fifth
            // one, down and to the right, makes the outline heavier on that side.
            for (const ImVec2 d : {ImVec2{-o, 0}, ImVec2{o, 0}, ImVec2{0, -o}, ImVec2{0, o}, ImVec2{o, o}})
                list.AddText(font, px, {x + d.x, at.y + d.y}, shade, begin, end);
        }
        list.AddText(font, px, {x, at.y}, main, begin, end);
        x += font->CalcTextSizeA(px, FLT_MAX, 0, begin, end).x;
    }
}

// Returns false when there is no picture to copy, and Label then draws the glyphs itself. The fade
// is not part of the key, since it is applied when the picture is copied, so a fading label keeps
// using one picture.
bool ScreenRenderer::DrawKeptLabel(std::string_view shown, ImFont* font, float px, ImVec2 at, ImU32 color, bool outline,
                                   float o) {
    // The glyphs start on the whole pixel below `at` (ImGui rounds a text's start down), so a
    // picture laid out from the fraction alone holds every pass where it lands on the screen, and
    // is copied there by whole pixels.
    const ImVec2 whole{std::floor(at.x), std::floor(at.y)};
    const ImVec2 fraction{at.x - whole.x, at.y - whole.y};
    std::string key;
    key.reserve(shown.size() + 24);
    key.append(shown);
    const auto append = [&key](const auto& value) { key.append(reinterpret_cast<const char*>(&value), sizeof(value)); };
    // Whatever changes the pixels has to be in the key, as raw bytes: size, fraction, colour,
    // outline and font. Anything left out would bring back a picture made for another look.
    append(px);
    append(fraction.x);
    append(fraction.y);
    append(color);
    append(outline);
    append(static_cast<const void*>(font));

    UiPictures::Picture picture = pictures_.Find(key);
    if (picture.texture == nullptr && pictures_.WorthMaking(key)) {
        if (!scratch_) scratch_ = std::make_unique<ImDrawList>(ImGui::GetDrawListSharedData());
        ImDrawList& list = *scratch_;
        // The list is reused from label to label, so it is emptied and given a clip and a texture
        // again. The clip is wide enough to cut nothing, and AddText expects the font's atlas as
        // the current texture.
        list._ResetForNewFrame();
        list.PushClipRect({-1e5f, -1e5f}, {1e5f, 1e5f});
        list.PushTextureID(font->ContainerAtlas->TexID);
        const float saved = alpha_;
        // EmitLabel fades emoji by alpha_ itself. At 1 they enter the picture at full strength and
        // are not faded twice when it is copied.
        alpha_ = 1;
        // Laid out away from the origin: ImGui rounds a text's start toward zero, which is down
        // only for positive places, as on the screen.
        constexpr float kRoom = 64;
        EmitLabel(list, shown, font, px, {fraction.x + kRoom, fraction.y + kRoom}, color,
                  WithAlpha(kOutline, ((color >> IM_COL32_A_SHIFT) & 0xFF) / 255.0f), outline, o);
        alpha_ = saved;
        // A text of spaces leaves no vertices, hence no bounds to size a picture by.
        if (list.VtxBuffer.Size == 0) return false;
        ImVec2 lo{FLT_MAX, FLT_MAX}, hi{-FLT_MAX, -FLT_MAX};
        for (const ImDrawVert& v : list.VtxBuffer) {
            lo = {std::min(lo.x, v.pos.x), std::min(lo.y, v.pos.y)};
            hi = {std::max(hi.x, v.pos.x), std::max(hi.y, v.pos.y)};
        }
        // Moved by whole pixels into the picture, where the renderer rounds every glyph's place as
        // it does on the screen.
        const int shiftX = -static_cast<int>(std::floor(lo.x)), shiftY = -static_cast<int>(std::floor(lo.y));
        const int width = static_cast<int>(std::ceil(hi.x)) + shiftX + 1;
        const int height = static_cast<int>(std::ceil(hi.y)) + shiftY + 1;
        for (ImDrawVert& v : list.VtxBuffer)
            v.pos = {v.pos.x + static_cast<float>(shiftX), v.pos.y + static_cast<float>(shiftY)};
        // The wide clip from above is replaced by the picture's own bounds.
        for (ImDrawCmd& cmd : list.CmdBuffer) cmd.ClipRect = {0, 0, static_cast<float>(width), static_cast<float>(height)};
        const int room = static_cast<int>(kRoom);
        picture = pictures_.Make(key, {nullptr, width, height, -shiftX - room, -shiftY - room}, UiPictures::Pixels::Blended,
                                 [this, &list] { backend_.RenderList(list); });
    }
    if (picture.texture == nullptr) return false;
    const ImVec2 a{whole.x + static_cast<float>(picture.x), whole.y + static_cast<float>(picture.y)};
    draw_->AddImage(picture.texture, a, {a.x + static_cast<float>(picture.width), a.y + static_cast<float>(picture.height)},
                    {0, 0}, {1, 1}, Faded(IM_COL32_WHITE));
    return true;
}

// Runs paint every frame, even when a picture exists, because the labels inside still have to be
// recorded. What is saved is the filling of the triangles. Within another group it simply paints,
// so the outer picture takes in the inner one.
void ScreenRenderer::Kept(std::string_view what, const Rect& r, const std::function<void()>& paint, bool movable) {
    if (keeping_ || draw_ == nullptr) {
        paint();
        return;
    }
    if (!group_) group_ = std::make_unique<ImDrawList>(ImGui::GetDrawListSharedData());
    ImDrawList& list = *group_;
    list._ResetForNewFrame();
    const ImVec2 clipMin = draw_->GetClipRectMin(), clipMax = draw_->GetClipRectMax();
    // The group starts with the target's clip and texture, so its commands come out as if they had
    // been drawn there directly.
    list.PushClipRect(clipMin, clipMax);
    list.PushTextureID(draw_->_CmdHeader.TextureId);
    ImDrawList* const drawTo = draw_;
    const float alpha = alpha_;
    draw_ = &list;
    // Painted at full strength. The fade is applied later, either to the copied picture or to each
    // vertex by AppendFaded.
    alpha_ = 1;
    keeping_ = true;
    paint();
    keeping_ = false;
    alpha_ = alpha;
    draw_ = drawTo;
    if (list.VtxBuffer.Size == 0) return;

    std::string key("group\n");
    // The caller has to name everything the painting depends on besides the rectangle, such as
    // texts, colours and hover state. A state left out would show the picture of another one.
    key.append(what);
    const auto append = [&key](const auto& value) { key.append(reinterpret_cast<const char*>(&value), sizeof(value)); };
    // The picture stands from the whole pixel at the corner of `r`: what it shows depends on the
    // rest, and on that corner unless it is movable (the clip then too, unless it holds the picture).
    const ImVec2 anchor{std::floor(r.x), std::floor(r.y)};
    // The window's size is included because the unit and the fonts follow from it.
    for (const float v : {r.x - anchor.x, r.y - anchor.y, r.w, r.h, width_, height_}) append(v);
    if (!movable) {
        for (const float v : {anchor.x, anchor.y, clipMin.x, clipMin.y, clipMax.x, clipMax.y}) append(v);
    }
    UiPictures::Picture picture = pictures_.Find(key);
    if (picture.texture == nullptr && pictures_.WorthMaking(key)) {
        ImVec2 lo{FLT_MAX, FLT_MAX}, hi{-FLT_MAX, -FLT_MAX};
        for (const ImDrawVert& v : list.VtxBuffer) {
            lo = {std::min(lo.x, v.pos.x), std::min(lo.y, v.pos.y)};
            hi = {std::max(hi.x, v.pos.x), std::max(hi.y, v.pos.y)};
        }
        // Painted in a picture whose corner is a whole pixel, so that the renderer rounds every
        // place in it as it does on the screen (where all of it lies right and below the origin).
        // A movable picture is only made whole (inside its clip).
        const bool whole = lo.x >= clipMin.x && lo.y >= clipMin.y && hi.x <= clipMax.x && hi.y <= clipMax.y;
        // Cut to the clip, so no picture is made of parts that cannot be seen.
        lo = {std::max(lo.x, clipMin.x), std::max(lo.y, clipMin.y)};
        hi = {std::min(hi.x, clipMax.x), std::min(hi.y, clipMax.y)};
        // If this fails, no picture is made and the group is appended as triangles below.
        if (lo.x >= 0 && lo.y >= 0 && hi.x > lo.x && hi.y > lo.y && (!movable || whole)) {
            const float ox = std::floor(lo.x), oy = std::floor(lo.y);
            // A span from 10.4 to 50.2 starts at 10 and gets 51 - 10 + 1 = 42 pixels.
            const int width = static_cast<int>(std::ceil(hi.x) - ox) + 1, height = static_cast<int>(std::ceil(hi.y) - oy) + 1;
            const auto move = [&list](float dx, float dy) {
                for (ImDrawVert& v : list.VtxBuffer) v.pos = {v.pos.x + dx, v.pos.y + dy};
                for (ImDrawCmd& cmd : list.CmdBuffer) cmd.ClipRect = {cmd.ClipRect.x + dx, cmd.ClipRect.y + dy, cmd.ClipRect.z + dx, cmd.ClipRect.w + dy};
            };
            move(-ox, -oy);
            picture = pictures_.Make(key, {nullptr, width, height, static_cast<int>(ox - anchor.x), static_cast<int>(oy - anchor.y)},
                                     UiPictures::Pixels::Blended, [this, &list] { backend_.RenderList(list); });
            // Moved back, because the list is still needed at its place on the screen if no
            // picture could be made.
            move(ox, oy);
        }
    }
    if (picture.texture != nullptr) {
        const ImVec2 a{anchor.x + static_cast<float>(picture.x), anchor.y + static_cast<float>(picture.y)};
        draw_->AddImage(picture.texture, a, {a.x + static_cast<float>(picture.width), a.y + static_cast<float>(picture.height)},
                        {0, 0}, {1, 1}, Faded(IM_COL32_WHITE));
        return;
    }
    AppendFaded(list);
}

// Replays a list painted at full strength into the current one, with each vertex faded. Clip and
// texture are set for each command, as the source may change them midway.
void ScreenRenderer::AppendFaded(const ImDrawList& list) {
    for (const ImDrawCmd& cmd : list.CmdBuffer) {
        if (cmd.ElemCount == 0 || cmd.UserCallback != nullptr) continue;
        // Finds the range of vertices this command uses, so that no others are copied along with
        // it.
        unsigned lo = UINT_MAX, hi = 0;
        for (unsigned i = 0; i < cmd.ElemCount; ++i) {
            const unsigned k = list.IdxBuffer[static_cast<int>(cmd.IdxOffset + i)];
            lo = std::min(lo, k);
            hi = std::max(hi, k);
        }
        draw_->PushClipRect({cmd.ClipRect.x, cmd.ClipRect.y}, {cmd.ClipRect.z, cmd.ClipRect.w});
        draw_->PushTextureID(cmd.TextureId);
        const int count = static_cast<int>(hi - lo + 1);
        draw_->PrimReserve(static_cast<int>(cmd.ElemCount), count);
        // Read after PrimReserve, which may start a new range. Indices are moved from the source's
        // range to this one: with lo 40 and base 200, index 43 becomes 203.
        const unsigned base = draw_->_VtxCurrentIdx;
        for (unsigned k = lo; k <= hi; ++k) {
            const ImDrawVert& v = list.VtxBuffer[static_cast<int>(cmd.VtxOffset + k)];
            draw_->PrimWriteVtx(v.pos, v.uv, Faded(v.col));
        }
        for (unsigned i = 0; i < cmd.ElemCount; ++i)
            draw_->PrimWriteIdx(static_cast<ImDrawIdx>(base + list.IdxBuffer[static_cast<int>(cmd.IdxOffset + i)] - lo));
        draw_->PopTextureID();
        draw_->PopClipRect();
    }
}

void ScreenRenderer::NameLabel(ImVec2 at, float right, std::string_view name, ImU32 color) {
    // A long name is cut at the score's column rather than running into it.
    draw_->PushClipRect({at.x - 2, at.y - 2}, {std::max(at.x, right), at.y + fonts_.Pixels(FontSize::Small) + 4}, true);
    // Comparing the count tells whether the label was recorded at all. An empty name adds nothing,
    // and the entry at the back would then belong to another text.
    const std::size_t before = drawingTexts_.size();
    DataLabel(at, name, FontSize::Small, color, Align::Left);
    draw_->PopClipRect();
    if (drawingTexts_.size() > before) {
        DrawnText& drawn = drawingTexts_.back();
        const float shown = std::max(0.0f, right - drawn.rect.x);
        // The record is corrected to what can be seen: a name 120 pixels wide at x = 100 with
        // right at 180 is marked as cut, with a width of 80. Half a pixel of overlap is let pass.
        if (drawn.rect.w > shown + 0.5f) {
            drawn.cut = true;
            drawn.rect.w = shown;
        }
    }
}

void ScreenRenderer::Card(const Rect& r, std::string_view title, bool blocksPointer) {
    const float rounding = std::min(r.h, r.w) * 0.08f + unit_;
    if (pendingShade_ != 0) {
        // The panel of a card over other screens: the shade around it, its body in one layer that
        // looks as the card's fill over the shade does.
        const ImU32 shade = pendingShade_;
        // Cleared here to tell Draw that the shade has been dealt with, so both branches below
        // must draw it.
        pendingShade_ = 0;
        // Rounded just as FillRounded does it, so the shade ends exactly where the panel begins.
        const ImVec2 a{std::round(r.x), std::round(r.y)}, b{std::round(r.x + r.w), std::round(r.y + r.h)};
        if (b.x > a.x && b.y > a.y) {
            const float corner = CornerRadius(a, b, rounding);
            ShadeAround(a, b, corner, shade);
            const ImU32 fill = Faded(kCardFill);
            // The body takes the fill and the shade as one composed colour, while the corners keep
            // the plain fill because ShadeAround puts real shade under them.
            FillRounded(draw_, a, b, fill, rounding, ImDrawFlags_RoundCornersAll, Composed(fill, shade));
            // Fully faded in, the body hides what the layers under it drew.
            if (alpha_ >= 1) {
                hiddenEnd_ = shadeStart_;
                // The three rectangles of the rounded body. The corner squares are left out, since
                // the panel does not fill them completely and things beneath show through.
                hidden_ = {Rect{a.x + corner, a.y, b.x - a.x - 2 * corner, corner},
                           Rect{a.x, a.y + corner, b.x - a.x, b.y - a.y - 2 * corner},
                           Rect{a.x + corner, b.y - corner, b.x - a.x - 2 * corner, corner}};
            }
        } else {
            // A panel without area cannot hold the shade, so the whole window gets it in the
            // channel below, and drawing returns to the card's channel.
            draw_->ChannelsSetCurrent(0);
            draw_->AddRectFilled({0, 0}, {width_, height_}, shade);
            draw_->ChannelsSetCurrent(1);
        }
    } else {
        FillRounded(draw_, r.Min(), r.Max(), Faded(kCardFill), rounding);
    }
    draw_->AddRect(r.Min(), r.Max(), Faded(kCardBorder), rounding, 0, std::max(1.0f, unit_ * 0.2f));
    if (!title.empty())
        Label({r.x + r.w * 0.5f, r.y + unit_ * 2.5f}, title, FontSize::Big, kWhite, Align::Center);
    if (blocksPointer) Block(r);
}

// Fills the window for a screen without a panel. A waiting shade is mixed into the colour, which
// saves blending the whole window a second time.
void ScreenRenderer::Ground(ImU32 fill) {
    const ImU32 ground = Faded(fill);
    if (pendingShade_ == 0) {
        draw_->AddRectFilled({0, 0}, {width_, height_}, ground);
        return;
    }
    draw_->AddRectFilled({0, 0}, {width_, height_}, Composed(ground, pendingShade_));
    pendingShade_ = 0;
    if (alpha_ >= 1) {
        hiddenEnd_ = shadeStart_;
        // Once fully faded in, this one rectangle hides whatever was drawn before the screen.
        hidden_ = {Rect{0, 0, width_, height_}};
    }
}

void ScreenRenderer::ShadeAround(ImVec2 a, ImVec2 b, float r, ImU32 shade) {
    // May be called only while the list is split into two channels, and it leaves channel 1
    // current for the card.
    draw_->ChannelsSetCurrent(0);
    const auto Fill = [this](ImVec2 from, ImVec2 to, ImU32 color) {
        if (to.x > from.x && to.y > from.y) draw_->AddRectFilled(from, to, color);
    };
    // Above, below, left and right of the panel, then the squares of its rounded corners, under
    // the corners' own fill.
    Fill({0, 0}, {width_, a.y}, shade);
    Fill({0, b.y}, {width_, height_}, shade);
    Fill({0, a.y}, {a.x, b.y}, shade);
    Fill({b.x, a.y}, {width_, b.y}, shade);
    if (r > 0) {
        Fill(a, {a.x + r, a.y + r}, shade);
        Fill({b.x - r, a.y}, {b.x, a.y + r}, shade);
        Fill({a.x, b.y - r}, {a.x + r, b.y}, shade);
        Fill({b.x - r, b.y - r}, b, shade);
    }
    draw_->ChannelsSetCurrent(1);
}

// Runs while draw_ still points at the window's list, which is the one hidden_ and hiddenEnd_
// describe.
void ScreenRenderer::DropHidden() {
    if (hidden_.empty() || draw_ == nullptr) return;
    ImDrawList& list = *draw_;
    const auto Inside = [this](const ImVec2& lo, const ImVec2& hi) {
        // The triangle's bounding box must fit into a single rectangle. One that reaches across
        // two of them stays, which costs time but loses nothing visible.
        return std::any_of(hidden_.begin(), hidden_.end(), [&](const Rect& r) {
            return lo.x >= r.x && lo.y >= r.y && hi.x <= r.x + r.w && hi.y <= r.y + r.h;
        });
    };
    // Triangles drawn before the card that lie wholly inside its body are taken out of the index
    // buffer; every command's range moves down by what went before it.
    int kept = 0;
    for (ImDrawCmd& cmd : list.CmdBuffer) {
        const int begin = static_cast<int>(cmd.IdxOffset), end = begin + static_cast<int>(cmd.ElemCount);
        // Indices are packed to the front in place. The write position does not pass the read
        // position as long as the commands' ranges follow one another, so nothing unread is
        // overwritten.
        const int start = kept;
        for (int i = begin; i + 2 < end; i += 3) {
            const ImDrawIdx i0 = list.IdxBuffer[i], i1 = list.IdxBuffer[i + 1], i2 = list.IdxBuffer[i + 2];
            // Triangles from hiddenEnd_ on belong to the card or to something over it and must
            // stay.
            if (i < hiddenEnd_ && cmd.UserCallback == nullptr) {
                const ImVec2 p0 = list.VtxBuffer[static_cast<int>(cmd.VtxOffset + i0)].pos;
                const ImVec2 p1 = list.VtxBuffer[static_cast<int>(cmd.VtxOffset + i1)].pos;
                const ImVec2 p2 = list.VtxBuffer[static_cast<int>(cmd.VtxOffset + i2)].pos;
                const ImVec2 lo{std::min({p0.x, p1.x, p2.x}), std::min({p0.y, p1.y, p2.y})};
                const ImVec2 hi{std::max({p0.x, p1.x, p2.x}), std::max({p0.y, p1.y, p2.y})};
                if (Inside(lo, hi)) continue;
            }
            list.IdxBuffer[kept] = i0;
            list.IdxBuffer[kept + 1] = i1;
            list.IdxBuffer[kept + 2] = i2;
            kept += 3;
        }
        // A command at 600 with 300 indices, after 90 were dropped before it and 30 within it,
        // ends up at 510 with 270.
        cmd.IdxOffset = static_cast<unsigned int>(start);
        cmd.ElemCount = static_cast<unsigned int>(kept - start);
    }
    list.IdxBuffer.resize(kept);
}

void ScreenRenderer::Pill(const Rect& r, ImU32 fill, ImU32 border) {
    // Without a border there are only simple fills, which are drawn directly without a kept
    // picture.
    if (border == 0) {
        FillRounded(draw_, r.Min(), r.Max(), Faded(fill), r.h * 0.5f);
        return;
    }
    // The outline is a ring of thin triangles: kept as a picture with the fill.
    std::string what("pill\n");
    // The colours go into the key unfaded, so a fading pill uses one picture throughout.
    what.append(reinterpret_cast<const char*>(&fill), sizeof(fill)).append(reinterpret_cast<const char*>(&border), sizeof(border));
    Kept(what, r, [&] {
        // Inside a kept group alpha_ is 1 and Faded changes nothing. It is needed when Kept paints
        // straight into the target.
        FillRounded(draw_, r.Min(), r.Max(), Faded(fill), r.h * 0.5f);
        draw_->AddRect(r.Min(), r.Max(), Faded(border), r.h * 0.5f, 0, std::max(1.5f, r.h * 0.05f));
    });
}

bool ScreenRenderer::Button(const ::ui::Button& button, const Rect& r, Tone tone, std::string_view name,
                            std::string_view label, FontSize size) {
    if (!button.active) return false;
    // A button with no handler counts as disabled: it turns grey and its presses are ignored.
    const bool enabled = button.interactable && button.onClick;
    bool pressed = false, hovered = false, held = false;
    if (!inert_) {
        // The id comes from the button's address, so the object must stay in place from frame to
        // frame for a press to be followed to its release.
        ImGui::PushID(&button);
        ImGui::SetCursorScreenPos(r.Min());
        // At least one pixel each way, as ImGui does not accept an item of zero size.
        pressed = ImGui::InvisibleButton("##button", {std::max(r.w, 1.0f), std::max(r.h, 1.0f)}) && enabled;
        hovered = enabled && ImGui::IsItemHovered();
        held = enabled && ImGui::IsItemActive();
        ImGui::PopID();
    }

    // The button's own text goes before the caption given by the caller.
    const std::string_view text = button.text.empty() ? label : std::string_view(button.text);
    // Four layers and a label, the same frame after frame: kept as one picture.
    std::string what("button\n");
    // Each state that changes the look is in the key, so hovering and holding have pictures of
    // their own.
    what.append(text).append({static_cast<char>(tone), static_cast<char>(size), static_cast<char>(enabled),
                               static_cast<char>(hovered), static_cast<char>(held)});
    Kept(what, r, [&] {
        const ToneColors colors = ColorsOf(enabled ? static_cast<int>(tone) : static_cast<int>(Tone::Grey));
        // For a height of 80 the edge is 7.2 pixels, and a press moves the face down by 5.76.
        // Shadow and edge stay where they are, so the face seems to sink onto them.
        const float edge = std::max(3.0f, r.h * 0.09f);
        const float rounding = r.h * 0.3f;
        // The press sinks the face onto its darker bottom edge.
        const float sink = held ? edge * 0.8f : 0;
        FillRounded(draw_, {r.x, r.y + edge}, {r.x + r.w, r.y + r.h + edge}, Faded(IM_COL32(0, 0, 0, 70)), rounding);
        FillRounded(draw_, {r.x, r.y + edge * 0.5f}, {r.x + r.w, r.y + r.h + edge * 0.5f}, Faded(colors.edge), rounding);
        const ImVec2 faceMin{r.x, r.y + sink}, faceMax{r.x + r.w, r.y + r.h - edge * 0.5f + sink};
        FillRounded(draw_, faceMin, faceMax, Faded(hovered ? colors.hover : colors.fill), rounding);
        // A soft highlight on the upper half gives the face some depth.
        FillRounded(draw_, faceMin, {faceMax.x, faceMin.y + (faceMax.y - faceMin.y) * 0.45f},
                    Faded(IM_COL32(255, 255, 255, 34)), rounding, ImDrawFlags_RoundCornersTop);
        const float textHeight = fonts_.Pixels(size);
        Label({r.x + r.w * 0.5f, (faceMin.y + faceMax.y) * 0.5f - textHeight * 0.55f}, text, size,
              enabled ? kWhite : IM_COL32(210, 214, 224, 200), Align::Center);
    });

    if (inert_) return false;
    // A disabled button is recorded as well and still blocks the pointer, so a press on it does
    // not go through to what lies behind.
    drawingButtons_.push_back({std::string(name), r, enabled});
    Block(r);
    if (pressed) clicked_.emplace_back(name);
    return pressed;
}

// Shows isOn but does not change it. The press is queued by name, and the state follows when
// RunClicks has delivered it.
bool ScreenRenderer::Toggle(const ::ui::Toggle& toggle, const Rect& r, std::string_view name) {
    if (!toggle.active) return false;
    const bool enabled = toggle.interactable;
    bool pressed = false, hovered = false;
    if (!inert_) {
        ImGui::PushID(&toggle);
        ImGui::SetCursorScreenPos(r.Min());
        pressed = ImGui::InvisibleButton("##toggle", {std::max(r.w, 1.0f), std::max(r.h, 1.0f)}) && enabled;
        hovered = enabled && ImGui::IsItemHovered();
        ImGui::PopID();
    }
    const ImU32 on = IM_COL32(46, 204, 113, 255), off = IM_COL32(70, 78, 98, 255);
    ImU32 fill = toggle.isOn ? on : off;
    if (hovered) fill = WithAlpha(fill, 0.85f);
    Pill(r, fill, IM_COL32(255, 255, 255, toggle.isOn ? 60 : 30));
    // The knob sits right when on, left when off, with a mark so the state never rests on colour.
    const float radius = r.h * 0.38f;
    const ImVec2 knob{toggle.isOn ? r.x + r.w - r.h * 0.5f : r.x + r.h * 0.5f, r.y + r.h * 0.5f};
    FillCircle(*draw_, {knob.x, knob.y + radius * 0.12f}, radius, Faded(IM_COL32(0, 0, 0, 70)));
    FillCircle(*draw_, knob, radius, Faded(enabled ? kWhite : IM_COL32(200, 204, 214, 255)));
    const float m = radius * 0.45f;
    if (toggle.isOn) {
        // The two strokes of a tick, meeting at the lower point. When off, a small ring takes its
        // place.
        draw_->AddLine({knob.x - m, knob.y}, {knob.x - m * 0.2f, knob.y + m * 0.8f}, Faded(on), std::max(2.0f, r.h * 0.08f));
        draw_->AddLine({knob.x - m * 0.2f, knob.y + m * 0.8f}, {knob.x + m, knob.y - m * 0.7f}, Faded(on),
                       std::max(2.0f, r.h * 0.08f));
    } else {
        draw_->AddCircle(knob, m * 0.8f, Faded(off), 0, std::max(2.0f, r.h * 0.07f));
    }
    if (inert_) return false;
    drawingButtons_.push_back({std::string(name), r, enabled});
    Block(r);
    if (pressed) clicked_.emplace_back(name);
    return pressed;
}

// Registers an area whose picture the caller paints. Unlike Button it returns whether the pointer
// is over it, not whether it was pressed; the press goes to the queue.
bool ScreenRenderer::Hit(const ::ui::Button& button, const Rect& r, std::string_view name) {
    if (!button.active || inert_) return false;
    const bool enabled = button.interactable && button.onClick;
    ImGui::PushID(&button);
    ImGui::SetCursorScreenPos(r.Min());
    const bool pressed = ImGui::InvisibleButton("##hit", {std::max(r.w, 1.0f), std::max(r.h, 1.0f)}) && enabled;
    const bool hovered = enabled && ImGui::IsItemHovered();
    ImGui::PopID();
    drawingButtons_.push_back({std::string(name), r, enabled});
    Block(r);
    if (pressed) clicked_.emplace_back(name);
    return hovered;
}

void ScreenRenderer::Slider(const ::ui::Slider& slider, const Rect& r, std::string_view name, ImU32 fill) {
    if (!slider.active) return;
    const bool enabled = slider.interactable;
    bool held = false;
    if (!inert_) {
        ImGui::PushID(&slider);
        ImGui::SetCursorScreenPos(r.Min());
        ImGui::InvisibleButton("##slider", {std::max(r.w, 1.0f), std::max(r.h, 1.0f)});
        // Stays true from the press to the release even if the pointer leaves the track, which is
        // why the fraction is clamped: on a track from 100 to 300, a pointer at 150 gives 0.25 and
        // one at 350 gives 1.
        held = enabled && ImGui::IsItemActive();
        if (held) {
            const float fraction = (ImGui::GetIO().MousePos.x - r.x) / std::max(r.w, 1.0f);
            slid_.emplace_back(std::string(name), std::clamp(fraction, 0.0f, 1.0f));
        }
        ImGui::PopID();
    }
    const float trackH = r.h * 0.28f, cy = r.y + r.h * 0.5f;
    const Rect track{r.x, cy - trackH * 0.5f, r.w, trackH};
    Pill(track, IM_COL32(40, 48, 70, 255));
    // The knob stands at the slider's own value and not at the pointer, so it moves once RunClicks
    // has passed the new value on.
    const float at = r.x + r.w * slider.Fraction();
    if (!enabled) fill = IM_COL32(96, 104, 122, 255);
    if (at > r.x + 1) FillRounded(draw_, track.Min(), {at, track.y + track.h}, Faded(fill), track.h * 0.5f);
    const float radius = r.h * 0.42f * (held ? 1.1f : 1.0f);
    FillCircle(*draw_, {at, cy + radius * 0.12f}, radius, Faded(IM_COL32(0, 0, 0, 80)));
    FillCircle(*draw_, {at, cy}, radius, Faded(enabled ? kWhite : IM_COL32(170, 176, 190, 255)));
    draw_->AddCircle({at, cy}, radius, Faded(fill), 0, std::max(1.5f, r.h * 0.06f));
    if (inert_) return;
    drawingButtons_.push_back({std::string(name), r, enabled});
    Block(r);
}

bool ScreenRenderer::Option(const ::ui::Button& button, const Rect& r, bool selected, std::string_view name,
                            std::string_view label, FontSize size) {
    if (!button.active) return false;
    // The chosen option is an ordinary blue button, which also does the registering and the
    // queueing.
    if (selected) return Button(button, r, Tone::Blue, name, label, size);
    bool pressed = false, hovered = false;
    const bool enabled = button.interactable && button.onClick;
    if (!inert_) {
        ImGui::PushID(&button);
        ImGui::SetCursorScreenPos(r.Min());
        pressed = ImGui::InvisibleButton("##option", {std::max(r.w, 1.0f), std::max(r.h, 1.0f)}) && enabled;
        hovered = enabled && ImGui::IsItemHovered();
        ImGui::PopID();
    }
    // Not chosen: a dark face with a thin outline, so the chosen one stands out by more than colour.
    std::string what("option\n");
    // Whether the option is enabled is not in the key, because the face differs only by hover, and
    // hover already requires it to be enabled.
    what.append(label).append({static_cast<char>(size), static_cast<char>(hovered)});
    Kept(what, r, [&] {
        const float rounding = r.h * 0.3f;
        FillRounded(draw_, r.Min(), r.Max(), Faded(hovered ? IM_COL32(44, 54, 84, 255) : IM_COL32(28, 36, 60, 255)),
                    rounding);
        draw_->AddRect(r.Min(), r.Max(), Faded(IM_COL32(120, 160, 255, 110)), rounding, 0, std::max(1.0f, unit_ * 0.25f));
        const float textHeight = fonts_.Pixels(size);
        Label({r.x + r.w * 0.5f, r.y + r.h * 0.5f - textHeight * 0.55f}, label, size, IM_COL32(190, 206, 255, 255),
              Align::Center);
    });
    if (inert_) return false;
    drawingButtons_.push_back({std::string(name), r, enabled});
    Block(r);
    if (pressed) clicked_.emplace_back(name);
    return pressed;
}

// Paints the text and reports presses. The typing itself is not handled here, only shown through
// what the input returns.
bool ScreenRenderer::Field(const ::ui::TextInput& input, const Rect& r, std::string_view name,
                           std::string_view placeholder) {
    if (!input.active) return false;
    bool pressed = false, hovered = false;
    if (!inert_) {
        ImGui::PushID(&input);
        ImGui::SetCursorScreenPos(r.Min());
        pressed = ImGui::InvisibleButton("##field", {std::max(r.w, 1.0f), std::max(r.h, 1.0f)}) && input.interactable;
        hovered = input.interactable && ImGui::IsItemHovered();
        ImGui::PopID();
    }
    const bool editing = input.Focused();
    const float rounding = r.h * 0.3f;
    draw_->AddRectFilled(r.Min(), r.Max(), Faded(IM_COL32(10, 16, 34, hovered || editing ? 250 : 238)), rounding);
    draw_->AddRect(r.Min(), r.Max(), Faded(editing ? IM_COL32(255, 206, 64, 230) : IM_COL32(120, 160, 255, 120)), rounding, 0,
                   std::max(1.5f, r.h * 0.05f));
    const FontSize size = FontSize::Body;
    const float px = fonts_.Pixels(size);
    const float y = r.y + (r.h - px) * 0.5f;
    const std::string shown = input.Shown();
    // The placeholder gives way as soon as the field is being edited, even while it is empty, so
    // the caret stands alone.
    if (shown.empty() && !editing) {
        Label({r.x + r.w * 0.5f, y}, placeholder, size, IM_COL32(190, 206, 255, 150), Align::Center, false);
    } else {
        const float width = Measure(shown, size).x;
        // What the player typed is data, so it is not looked for in the string table.
        DataLabel({r.x + r.w * 0.5f, y}, shown, size, IM_COL32(255, 255, 255, 255), Align::Center);
        // The caret shows for the first 0.6 of each second. As the text is centred, its end lies
        // half its width to the right of the middle.
        if (editing && std::fmod(clock_, 1.0) < 0.6) {
            const float x = r.x + r.w * 0.5f + width * 0.5f + 2;
            draw_->AddLine({x, y + px * 0.1f}, {x, y + px * 0.95f}, Faded(IM_COL32(255, 206, 64, 255)), std::max(1.5f, px * 0.08f));
        }
    }
    if (inert_) return false;
    drawingButtons_.push_back({std::string(name), r, input.interactable});
    Block(r);
    if (pressed) clicked_.emplace_back(name);
    return pressed;
}

void ScreenRenderer::Pad(const ::ui::Pad& pad, const Rect& r, std::string_view name) {
    if (!pad.active || inert_) return;
    ImGui::PushID(&pad);
    ImGui::SetCursorScreenPos(r.Min());
    ImGui::InvisibleButton("##pad", {std::max(r.w, 1.0f), std::max(r.h, 1.0f)});
    const bool held = ImGui::IsItemActive() && pad.interactable;
    ImGui::PopID();
    drawingButtons_.push_back({std::string(name), r, pad.interactable});
    Block(r);
    if (!held) return;
    const ImVec2 m = ImGui::GetIO().MousePos;
    // Reported each frame while held, with v counted upward: in a pad from 100 to 300, a pointer
    // at y = 150 gives 0.75. The values are not clamped, so they leave 0..1 when the pointer is
    // dragged outside.
    pointed_.push_back({std::string(name), (m.x - r.x) / std::max(r.w, 1.0f), 1 - (m.y - r.y) / std::max(r.h, 1.0f)});
}

void ScreenRenderer::SurfacePicture(const SDL_Surface* surface, const Rect& r, ImU32 tint) {
    if (surface == nullptr) return;
    // Textures are stored by the surface's address and made on the first draw, so later changes to
    // its pixels do not show. A failed one is stored as null and not tried again.
    auto it = surfaces_.find(surface);
    if (it == surfaces_.end()) {
        TexturePtr texture(SDL_CreateTextureFromSurface(backend_.Renderer(), const_cast<SDL_Surface*>(surface)));
        if (texture) SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
        it = surfaces_.emplace(surface, std::move(texture)).first;
    }
    if (it->second) draw_->AddImage(it->second.get(), r.Min(), r.Max(), {0, 0}, {1, 1}, Faded(tint));
}

void ScreenRenderer::Emoji(std::string_view emoji, const Rect& r, ImU32 tint) {
    if (emoji.empty()) return;
    const EmojiCache::Picture pic = emoji_.Get(emoji);
    if (pic.texture == nullptr) return;
    // Fitted inside, keeping its proportions.
    float w = r.w, h = r.w / std::max(pic.aspect, 0.01f);
    // The width is fitted first and the height corrects it: in a rectangle of 40 by 20, a square
    // emoji goes from 40 by 40 to 20 by 20.
    if (h > r.h) {
        h = r.h;
        w = r.h * pic.aspect;
    }
    const ImVec2 c = r.Center();
    const ImVec2 a{c.x - w * 0.5f, c.y - h * 0.5f}, b{c.x + w * 0.5f, c.y + h * 0.5f};
    // Scaled from its one bitmap size once, at the whole pixels the renderer would scale it to,
    // and kept: the same pixels, copied instead of scaled every frame.
    const int width = static_cast<int>(b.x - a.x), height = static_cast<int>(b.y - a.y);
    // A picture is used only right and below the origin, where cutting off the fraction and
    // rounding down agree.
    if (a.x >= 0 && a.y >= 0 && width > 0 && height > 0) {
        // One picture for each emoji and size. The tint is left out because it is applied when the
        // picture is copied.
        std::string key(emoji);
        key.append("\n").append(std::to_string(width)).append("x").append(std::to_string(height));
        UiPictures::Picture picture = pictures_.Find(key);
        if (picture.texture == nullptr && pictures_.WorthMaking(key)) {
            SDL_Texture* source = pic.texture;
            picture = pictures_.Make(key, {nullptr, width, height, 0, 0}, UiPictures::Pixels::Copied, [&] {
                // The texture belongs to the emoji cache and is used elsewhere, so its blend mode
                // and colour settings are saved here and put back after the copy.
                SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
                SDL_GetTextureBlendMode(source, &blend);
                Uint8 red = 255, green = 255, blue = 255, alpha = 255;
                SDL_GetTextureColorMod(source, &red, &green, &blue);
                SDL_GetTextureAlphaMod(source, &alpha);
                // Without blending, the colours and alpha replace what is in the picture, so the
                // soft edges are blended once, on the screen.
                SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
                SDL_SetTextureColorMod(source, 255, 255, 255);
                SDL_SetTextureAlphaMod(source, 255);
                const SDL_Rect to{0, 0, width, height};
                SDL_RenderCopy(backend_.Renderer(), source, nullptr, &to);
                SDL_SetTextureBlendMode(source, blend);
                SDL_SetTextureColorMod(source, red, green, blue);
                SDL_SetTextureAlphaMod(source, alpha);
            });
        }
        if (picture.texture != nullptr) {
            const ImVec2 at{std::floor(a.x), std::floor(a.y)};
            draw_->AddImage(picture.texture, at, {at.x + static_cast<float>(width), at.y + static_cast<float>(height)},
                            {0, 0}, {1, 1}, Faded(tint));
            return;
        }
    }
    // The fallback when there is no kept picture: the renderer scales the original in this frame.
    draw_->AddImage(pic.texture, a, b, {0, 0}, {1, 1}, Faded(tint));
}

void ScreenRenderer::DrawInFront(bool inFront) {
    // A screen under another card, or one fading out, stays in the window's list. In the
    // foreground list it would appear on top of the card.
    draw_ = inFront && !inert_ ? ImGui::GetForegroundDrawList() : windowDraw_;
}

void ScreenRenderer::Spinner(ImVec2 center, float radius, ImU32 color) {
    // Five radians a second, about 1.26 seconds a turn. The arc covers 1.4 pi, or 252 degrees, and
    // the gap makes the turning visible.
    const float start = static_cast<float>(clock_ * 5.0);
    draw_->PathClear();
    draw_->PathArcTo(center, radius, start, start + engine::kPi * 1.4f, 32);
    draw_->PathStroke(Faded(color), 0, std::max(2.0f, radius * 0.22f));
}

void FillRoundedRect(ImDrawList& draw, ImVec2 a, ImVec2 b, ImU32 color, float rounding) {
    FillRounded(&draw, a, b, color, rounding);
}

void FillCircle(ImDrawList& draw, ImVec2 center, float radius, ImU32 color, int segments) {
    // The colour is used as given, so the caller applies the fade.
    if ((color & IM_COL32_A_MASK) == 0 || radius < 0.5f) return;
    // As many sides as ImGui gives a circle of this size: steps of its 48-point table.
    float turn = 2 * engine::kPi;
    if (segments <= 0) {
        // An automatic count of 20 gives steps of 2 and 24 sides. A count of 9 gives steps of 5
        // and 10 corners, at points 0 to 45, so the last side spans just the 3 points left.
        const int step = std::clamp(48 / std::max(draw._CalcCircleAutoSegmentCount(radius), 1), 1, 12);
        segments = (48 + step - 1) / step;
        turn = 2 * engine::kPi * static_cast<float>(step) / 48.0f * static_cast<float>(segments);
    }
    segments = std::max(segments, 3);
    const ImVec2 uv = ImGui::GetFontTexUvWhitePixel();
    const ImU32 clear = color & ~IM_COL32_A_MASK;
    // The soft edge straddles the outline by half a pixel along each corner's mitred normal.
    const float edge = 0.5f / std::cos(engine::kPi / static_cast<float>(segments));
    // The counts must match what is written: a centre and two vertices per corner, and three
    // triangles per side. The last side leads back to the first corner, so no corner is stored
    // twice.
    draw.PrimReserve(9 * segments, 1 + 2 * segments);
    const auto first = static_cast<ImDrawIdx>(draw._VtxCurrentIdx);
    draw.PrimWriteVtx(center, uv, color);
    for (int i = 0; i < segments; ++i) {
        const float angle = std::min(turn * static_cast<float>(i) / static_cast<float>(segments), 2 * engine::kPi);
        const ImVec2 d{std::cos(angle), std::sin(angle)};
        draw.PrimWriteVtx({center.x + d.x * (radius - edge), center.y + d.y * (radius - edge)}, uv, color);
        draw.PrimWriteVtx({center.x + d.x * (radius + edge), center.y + d.y * (radius + edge)}, uv, clear);
    }
    for (int i = 0; i < segments; ++i) {
        const int next = (i + 1) % segments;
        const auto in0 = static_cast<ImDrawIdx>(first + 1 + 2 * i), out0 = static_cast<ImDrawIdx>(in0 + 1);
        const auto in1 = static_cast<ImDrawIdx>(first + 1 + 2 * next), out1 = static_cast<ImDrawIdx>(in1 + 1);
        for (const ImDrawIdx k : {first, in0, in1, in0, out0, out1, in0, out1, in1}) draw.PrimWriteIdx(k);
    }
}

void DrawScreens(ScreenRenderer& screens, const GameContext& game, int width, int height) {
    // A fixed step of a sixtieth of a second, and no pointer, so nothing can be hovered or pressed
    // and the clock does not depend on real time.
    screens.Draw(game, width, height, 1.0f / 60.0f, nullptr);
}

} // namespace render::ui
