#pragma once
// Draws the match screens with Dear ImGui over the arena: the home screen, the in-match layer
// (length, scoreboards, sprint indicator, home button, baby badge, steering and sprint controls),
// the game-over and duel result panels, the duel's preparation, count and clock, the team window,
// the loading screen and the stand-in cards. It reads the game's screens and never changes them:
// a pressed button is remembered and its handler runs in RunClicks(), after the frame is drawn.
//
// The game's objects are found through their `instance` pointers (GameManager, MatchUi,
// Population, JoyStickManager, SnakeSpawner), so one renderer serves whichever Game is current.
//
//   render::ui::ScreenRenderer screens(renderer);
//   screens.Draw(width, height, dt, &input.uiPointer);   // after the arena
//   SDL_RenderPresent(renderer);
//   screens.RunClicks();
#include <SDL.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <imgui.h>

#include "engine/Math.h"
#include "render/ui/EmojiCache.h"
#include "game/MatchUi.h"
#include "render/ui/UiBackend.h"
#include "render/ui/UiFonts.h"

struct UiPointer;
namespace ui {
struct Button;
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

class ScreenRenderer {
public:
    // `renderer` outlives the screens. Makes the one ImGui context.
    explicit ScreenRenderer(SDL_Renderer* renderer);
    ~ScreenRenderer();
    ScreenRenderer(const ScreenRenderer&) = delete;
    ScreenRenderer& operator=(const ScreenRenderer&) = delete;

    // Draws one frame of every screen that is up, for a window of `width` × `height` pixels,
    // `deltaSeconds` after the last. `pointer` (may be null: no input) is what the widgets see;
    // its next button change is taken.
    void Draw(int width, int height, float deltaSeconds, UiPointer* pointer);
    // Runs the handlers of the buttons pressed in the last Draw.
    void RunClicks();

    // Whether a window point lies on a widget or card of the last frame (a press there is the
    // screens', not the steering's).
    [[nodiscard]] bool IsOverWidget(engine::float2 windowPosition) const;
    [[nodiscard]] const std::vector<DrawnButton>& Buttons() const { return buttons_; }
    [[nodiscard]] const ScreenPlan& LastPlan() const { return plan_; }

private:
    enum class Align { Left, Center, Right };
    enum class Tone { Green, Orange, Blue, Red, Grey };

    // Drawing primitives (ScreenRenderer.cpp).
    [[nodiscard]] ImVec2 Measure(std::string_view text, FontSize size);
    void Label(ImVec2 at, std::string_view text, FontSize size, ImU32 color, Align align = Align::Left,
               bool outline = true, float scale = 1);
    // A name in small text, cut off at `right`.
    void NameLabel(ImVec2 at, float right, std::string_view name, ImU32 color);
    void Card(const Rect& r, std::string_view title = {}, bool blocksPointer = true);
    // True when pressed this frame; the handler is queued for RunClicks. `label` is shown when the
    // button has no text of its own.
    bool Button(::ui::Button& button, const Rect& r, Tone tone, std::string_view name,
                FontSize size = FontSize::Body, std::string_view label = {});
    void Pill(const Rect& r, ImU32 fill, ImU32 border = 0);
    void Spinner(ImVec2 center, float radius, ImU32 color);
    // Eases a layer in and out; the layer is drawn while the result is above 0.
    float Fade(std::string_view layer, bool shown, float seconds = 0.2f);
    [[nodiscard]] ImU32 Faded(ImU32 color) const;
    void Block(const Rect& r) { blockers_.push_back(r); }
    // Where a screen laid out on 100 units of height starts, so it stands in the middle of a window
    // taller than that.
    [[nodiscard]] float Top() const { return (height_ - 100 * unit_) * 0.5f; }

    // The screens (ScreenRenderer_screens.cpp), each on its own.
    void DrawHome();
    void DrawLength();
    void DrawSpeed();
    void DrawScoreboard();
    void DrawTeamTotals();
    void DrawDuelBoard();
    void DrawHomeButton();
    void DrawBabyBox();
    void DrawControls();
    void DrawLookingForPlayers();
    void DrawReadyCount();
    void DrawClock();
    void DrawGameOver();
    void DrawDuelResult();
    void DrawTeamWindow();
    void DrawBundleOffer();
    void DrawFreeSkin();
    void DrawLoading();

    UiBackend backend_;
    UiFonts fonts_;
    EmojiCache emoji_;
    ImDrawList* draw_ = nullptr;
    // Below this height-to-width ratio the layout is sized from the width instead of the height.
    static constexpr float kNarrowest = 0.8f;

    float width_ = 1280, height_ = 720;
    float unit_ = 7.2f;  // a hundredth of the height the layout is sized for
    float alpha_ = 1;     // the opacity of the layer being drawn
    bool inert_ = false;  // the layer being drawn is under a card or on its way out: no presses
    double clock_ = 0;  // seconds of drawing, for the animations
    ScreenPlan plan_;
    std::map<std::string, float, std::less<>> fades_;
    std::vector<::ui::Button*> clicked_;
    std::vector<DrawnButton> buttons_, drawingButtons_;
    std::vector<Rect> blockers_, lastBlockers_;
};

// The screens of the current Game onto `screens`' renderer for a `width` × `height` picture with
// no input: what a screenshot shows over the arena.
void DrawScreens(ScreenRenderer& screens, int width, int height);

} // namespace render::ui
