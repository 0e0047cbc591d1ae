#pragma once
// Draws a game's screens with Dear ImGui over the arena, walking its screen stack back to front:
// each screen by its own drawing function (src/render/screens/), the layers under a card dimmed
// and inert, every screen eased in and out. It reads the screens through const references and
// never changes them: a pressed control is remembered by name and pressed through the stack in
// RunClicks(), after the frame is drawn.
//
//   render::ui::ScreenRenderer screens(renderer);
//   screens.Draw(game, width, height, dt, &input.uiPointer);   // after the arena
//   SDL_RenderPresent(renderer);
//   screens.RunClicks(game.screenStack);
#include <SDL.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <imgui.h>

#include "engine/Math.h"
#include "render/MaskCatalog.h"
#include "render/ui/EmojiCache.h"
#include "render/ui/UiBackend.h"
#include "render/ui/UiFonts.h"
#include "render/ui/UiPictures.h"

class GameContext;
class Strings;
class ScreenStack;
struct UiPointer;
namespace ui {
struct Button;
class PagedScroll;
struct Pad;
struct Slider;
struct Toggle;
class TextInput;
}

namespace render::ui {

// A rectangle in window pixels (y down).
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    [[nodiscard]] bool Contains(engine::float2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
    [[nodiscard]] ImVec2 Min() const { return {x, y}; }
    [[nodiscard]] ImVec2 Max() const { return {x + w, y + h}; }
    [[nodiscard]] ImVec2 Center() const { return {x + w * 0.5f, y + h * 0.5f}; }
};

// A button as drawn in the last frame, by name ("classic", "replay", ...).
struct DrawnButton {
    std::string name;
    Rect rect;
    bool enabled = true;
};

// A text as drawn in the last frame: where, by which screen, and whether it was cut short.
struct DrawnText {
    std::string text;
    std::string screen;
    Rect rect;
    bool cut = false;
};

class ScreenRenderer {
public:
    enum class Align { Left, Center, Right };
    enum class Tone { Green, Orange, Blue, Red, Grey };
    // Below this height-to-width ratio the layout is sized from the width instead of the height.
    static constexpr float kNarrowest = 0.8f;

    // `renderer` outlives the screens. Makes the one ImGui context.
    explicit ScreenRenderer(SDL_Renderer* renderer);
    ~ScreenRenderer();
    ScreenRenderer(const ScreenRenderer&) = delete;
    ScreenRenderer& operator=(const ScreenRenderer&) = delete;

    // Draws one frame of `game`'s screens that are up, back to front, for a window of `width` ×
    // `height` pixels, `deltaSeconds` after the last. `pointer` (may be null: no input) is what the
    // widgets see; its next button change is taken.
    void Draw(const GameContext& game, int width, int height, float deltaSeconds, UiPointer* pointer);
    // Presses, by name, the controls pressed in the last Draw.
    void RunClicks(ScreenStack& stack);

    // Whether a window point lies on a widget or card of the last frame (a press there is the
    // screens', not the steering's).
    [[nodiscard]] bool IsOverWidget(engine::float2 windowPosition) const;
    [[nodiscard]] const std::vector<DrawnButton>& Buttons() const { return buttons_; }
    // Every text the screens that are up drew in the last frame.
    [[nodiscard]] const std::vector<DrawnText>& Texts() const { return texts_; }
    // While set, every text drawn by Label that the string table does not produce is added to
    // `unlisted` (for the tests that keep every drawn text in the table).
    void AuditTexts(std::vector<std::string>* unlisted) { unlisted_ = unlisted; }
    // The pictures kept of what the screens draw the same way frame after frame.
    [[nodiscard]] const UiPictures& Pictures() const { return pictures_; }
    // Whether to keep pictures at all (on by default); off, every frame is drawn directly.
    void KeepPictures(bool keep) { pictures_.SetEnabled(keep); }
    // The names of the screens drawn in the last frame, back to front.
    [[nodiscard]] const std::vector<std::string>& DrawnScreens() const { return drawnScreens_; }

    // The height a `width` x `height` window's layout is sized for: the height, unless the window
    // is so narrow that its width must set the sizes.
    [[nodiscard]] static float LayoutHeightFor(float width, float height) {
        return std::min(std::max(height, 1.0f), std::max(width, 1.0f) * kNarrowest);
    }

    // How much larger than its share of the layout the small text is drawn on a `width` x `height`
    // window (at least 1): on a small window the fonts' floor makes texts larger than the layout
    // around them, and the boxes that hold names grow by this much to keep them whole.
    [[nodiscard]] static float TextScaleFor(float width, float height);
    [[nodiscard]] float TextScale() const { return TextScaleFor(width_, height_); }

    // ---- For the screens' drawing functions (src/render/screens/) ----
    // Sizes are in hundredths of the layout height (`Unit()`), so every screen keeps its
    // proportions on any window.
    [[nodiscard]] float Unit() const { return unit_; }
    [[nodiscard]] float Width() const { return width_; }
    [[nodiscard]] float Height() const { return height_; }
    // Where a screen laid out on 100 units of height starts, so it stands in the middle of a window
    // taller than that.
    [[nodiscard]] float Top() const { return (height_ - 100 * unit_) * 0.5f; }
    [[nodiscard]] double Clock() const { return clock_; }
    [[nodiscard]] float Pixels(FontSize size) const { return fonts_.Pixels(size); }
    // How often the fonts were built: each build after the first leaves the old texture and the
    // builder's working memory freed in the heap.
    [[nodiscard]] int FontBuilds() const { return fontBuilds_; }
    [[nodiscard]] ImDrawList& DrawList() const { return *draw_; }
    // The text of `key` in the game's string table; Format fills its numbered places.
    [[nodiscard]] std::string_view Tr(std::string_view key) const;
    [[nodiscard]] std::string Format(std::string_view key, std::initializer_list<std::string_view> args) const;
    [[nodiscard]] ImVec2 Measure(std::string_view text, FontSize size);
    // Draws a text of the string table (see Tr); DataLabel draws what the game holds (a name, a
    // score), which no table has.
    void DataLabel(ImVec2 at, std::string_view text, FontSize size, ImU32 color, Align align = Align::Left,
                   bool outline = true, float scale = 1);
    void Label(ImVec2 at, std::string_view text, FontSize size, ImU32 color, Align align = Align::Left,
               bool outline = true, float scale = 1);
    // One line of `whole`, a text of the string table broken into lines by the caller; the table
    // is asked for `whole`, as Label asks for its text.
    void LabelLine(ImVec2 at, std::string_view whole, std::string_view line, FontSize size, ImU32 color,
                   Align align = Align::Left, bool outline = true, float scale = 1);
    // A name in small text, cut off at `right`.
    void NameLabel(ImVec2 at, float right, std::string_view name, ImU32 color);
    void Card(const Rect& r, std::string_view title = {}, bool blocksPointer = true);
    // The ground of a card that covers the whole window in `fill` (nearly opaque): over other
    // screens it takes their shade into its own colour, one layer instead of two, and what they
    // drew under it, which would show through at under 2 %, is left out.
    void Ground(ImU32 fill);
    // Draws `button` labelled `label` and, when pressed this frame, queues the control `name`
    // ("home.classic") for RunClicks. True when pressed.
    bool Button(const ::ui::Button& button, const Rect& r, Tone tone, std::string_view name, std::string_view label,
                FontSize size = FontSize::Body);
    // A switch that slides on and off; a press queues the control `name`. True when pressed.
    bool Toggle(const ::ui::Toggle& toggle, const Rect& r, std::string_view name);
    // A track with a knob, filled up to it in `fill`; a press or a drag on it queues the slider
    // `name` to that place.
    void Slider(const ::ui::Slider& slider, const Rect& r, std::string_view name, ImU32 fill = IM_COL32(61, 139, 255, 255));
    // A button of a choice: filled when `selected`, outlined when not.
    bool Option(const ::ui::Button& button, const Rect& r, bool selected, std::string_view name, std::string_view label,
                FontSize size = FontSize::Body);
    // Draws text field `input` showing `placeholder` (a table text) while it is empty and not being
    // edited, with a caret while it is; a press queues the control `name` ("home.name").
    bool Field(const ::ui::TextInput& input, const Rect& r, std::string_view name, std::string_view placeholder);
    void Pill(const Rect& r, ImU32 fill, ImU32 border = 0);
    // A press on `r` that the caller draws itself: queues the control `name` for RunClicks like
    // Button does. True while the pointer hovers it.
    bool Hit(const ::ui::Button& button, const Rect& r, std::string_view name);
    // While the pointer is held on `r`, hands the control `name` where it is (see ui::Pad).
    void Pad(const ::ui::Pad& pad, const Rect& r, std::string_view name);
    // Pages that the pointer drags sideways: a press on `r` that moves drags the control `name` by
    // the distance over `pageWidth` pixels, and letting go settles it (see ui::PagedScroll).
    void Pages(const ::ui::PagedScroll& pages, const Rect& r, float pageWidth, std::string_view name);
    // A picture made by the game (a colour plate) stretched over `r`.
    void SurfacePicture(const SDL_Surface* surface, const Rect& r, ImU32 tint = IM_COL32_WHITE);
    // One emoji sequence fitted into `r`.
    void Emoji(std::string_view emoji, const Rect& r, ImU32 tint = IM_COL32_WHITE);
    // The emoji of a mask picture (category, number), or "".
    [[nodiscard]] std::string_view MaskEmoji(int category, int number) const { return masks_.Emoji(category, number); }
    void Spinner(ImVec2 center, float radius, ImU32 color);
    // Draws what `paint` draws (through DrawList() and the calls above, at full opacity) as one
    // kept picture, laid over the layer at its opacity: `what` and `r` must name everything the
    // drawing shows (its state, texts, colours), since the picture of the same name is reused as
    // long as it is asked for. `paint` runs every frame (the texts it draws are noted as ever);
    // presses and blocks belong outside it. A picture not kept (yet) is drawn as `paint` drew it.
    // A `movable` picture is the same wherever `r` stands (by whole pixels): it names only its size.
    void Kept(std::string_view what, const Rect& r, const std::function<void()>& paint, bool movable = false);
    // Eases a layer in and out; the layer is drawn while the result is above 0.
    float Fade(std::string_view layer, bool shown, float seconds = 0.2f);
    [[nodiscard]] ImU32 Faded(ImU32 color) const;
    [[nodiscard]] float Alpha() const { return alpha_; }
    void SetAlpha(float alpha) { alpha_ = alpha; }
    void Block(const Rect& r) { blockers_.push_back(r); }
    // For a layer that stands behind another in the stack, so that its controls take a press
    // before those of the layer in front, but must be seen in front of it: while set, and while no
    // card is up, what it draws goes over everything drawn after it. Each screen starts unset.
    void DrawInFront(bool inFront);

private:
    UiBackend backend_;
    UiFonts fonts_;
    int fontBuilds_ = 0;
    EmojiCache emoji_;
    // Labels and scaled emoji kept as ready pictures, and the list a label's picture is laid out in.
    UiPictures pictures_;
    std::unique_ptr<ImDrawList> scratch_, group_;
    bool keeping_ = false;  // drawing into the group of a kept picture
    MaskCatalog masks_;
    std::map<const SDL_Surface*, TexturePtr> surfaces_;
    // Pad points of the last Draw, for RunClicks: the control and where.
    struct PointedAt {
        std::string name;
        float u = 0, v = 0;
    };
    std::vector<PointedAt> pointed_;
    // Paged scrolls moved by the pointer in the last Draw, for RunClicks: by how many pages, or let go.
    struct PagesMoved {
        std::string name;
        float delta = 0;
        bool release = false;
    };
    std::vector<PagesMoved> paged_;
    std::string pagesHeld_;  // the paged scroll the pointer is dragging, if any
    float pagesLastX_ = 0;
    ImDrawList* draw_ = nullptr;
    ImDrawList* windowDraw_ = nullptr;  // the screens' own list, under the one in front

    float width_ = 1280, height_ = 720;
    float unit_ = 7.2f;  // a hundredth of the height the layout is sized for
    float alpha_ = 1;     // the opacity of the layer being drawn
    bool inert_ = false;  // the layer being drawn is under a card or on its way out: no presses
    double clock_ = 0;  // seconds of drawing, for the animations
    std::map<std::string, float, std::less<>> fades_;
    std::vector<std::string> clicked_;
    std::vector<std::pair<std::string, float>> slid_;  // sliders moved by the pointer, and where to
    std::vector<DrawnButton> buttons_, drawingButtons_;
    std::vector<DrawnText> texts_, drawingTexts_;
    std::string drawingScreen_;
    std::vector<Rect> blockers_, lastBlockers_;
    std::vector<std::string> drawnScreens_;
    // A card over other screens dims them with a shade. It is drawn once the card's panel is known,
    // into the channel under the card, around the panel rather than under it: the panel's body takes
    // the shade into its own colour. What the layers under a card drew inside the panel's body, where
    // it would show through at under 2 %, is dropped before drawing (`hidden_`, triangles of the draw
    // list before index `hiddenEnd_`).
    ImU32 pendingShade_ = 0;
    std::vector<Rect> hidden_;
    int hiddenEnd_ = 0, shadeStart_ = 0;
    void ShadeAround(ImVec2 a, ImVec2 b, float r, ImU32 shade);
    // The glyphs (with their outline, `o` pixels out) and emoji of the visual-order text `shown`
    // into `list`, from `at`.
    void EmitLabel(ImDrawList& list, std::string_view shown, ImFont* font, float px, ImVec2 at, ImU32 main, ImU32 shade,
                   bool outline, float o);
    // Lays `list`'s drawing onto the current list at the layer's opacity.
    void AppendFaded(const ImDrawList& list);
    // Draws the label as a kept picture; false when it is not kept (yet).
    bool DrawKeptLabel(std::string_view shown, ImFont* font, float px, ImVec2 at, ImU32 color, bool outline, float o);
    void DropHidden();
    const Strings* strings_ = nullptr;  // the table of the game being drawn, during Draw
    std::vector<std::string>* unlisted_ = nullptr;
    bool drawingData_ = false;
};

// A filled circle with a soft edge one pixel wide, as ImGui's own fill draws it (the same outline
// of `segments` sides, 0 for as many as its size wants), cut into triangles from the centre: ImGui
// fans its triangles out from one point on the rim, and the software renderer fills each of those
// long triangles over its whole bounding box, several times the circle's area.
void FillCircle(ImDrawList& draw, ImVec2 center, float radius, ImU32 color, int segments = 0);
// A filled rectangle rounded at every corner, on whole pixels: three rectangles and four small
// corner fans, which the software renderer fills far quicker than ImGui's one rounded polygon.
void FillRoundedRect(ImDrawList& draw, ImVec2 a, ImVec2 b, ImU32 color, float rounding);

// `game`'s screens onto `screens`' renderer for a `width` × `height` picture with no input: what a
// screenshot shows over the arena.
void DrawScreens(ScreenRenderer& screens, const GameContext& game, int width, int height);

} // namespace render::ui
