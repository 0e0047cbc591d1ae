// The screens drawn with Dear ImGui onto a software renderer: the buttons each screen shows, that
// a press of the pointer on a drawn button reaches its handler, and that the pictures hold what
// the buttons say. Set QUILLORN_UI_SHOTS to a folder to keep a picture of every screen.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "bots/Population.h"
#include "controls/ControlsInput.h"
#include "game/DuelModeController.h"
#include "core/EventManager.h"
#include "core/PrefKeys.h"
#include "render/ArenaRenderer.h"
#include "render/SdlHandles.h"
#include "render/ui/ScreenRenderer.h"
#include "render/ScreensFixture.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;

struct Canvas {
    Canvas()
        : surface(SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888)),
          renderer(SDL_CreateSoftwareRenderer(surface.get())) {}
    [[nodiscard]] SDL_Color At(float x, float y) const {
        const auto* row = static_cast<const Uint8*>(surface->pixels) + static_cast<int>(y) * surface->pitch;
        const Uint32 pixel = reinterpret_cast<const Uint32*>(row)[static_cast<int>(x)];
        SDL_Color c;
        SDL_GetRGBA(pixel, surface->format, &c.r, &c.g, &c.b, &c.a);
        return c;
    }
    render::SurfacePtr surface;
    render::RendererPtr renderer;
};

struct ScreenPicturesTest : ScreensTest {
    ScreenPicturesTest() { input.SetWindowSize(kWidth, kHeight); }

    // One drawn frame over the arena's floor; the handlers of what was pressed run after it.
    void Draw(UiPointer* pointer = nullptr) {
        render::View view;
        view.width = kWidth;
        view.height = kHeight;
        floor.DrawFloor(canvas.renderer.get(), view);
        // A twentieth of a second a frame: the layers are eased in after a handful of frames.
        screens.Draw(kWidth, kHeight, 1.0f / 20, pointer);
        screens.RunClicks();
    }
    [[nodiscard]] std::set<std::string> ButtonNames() const {
        std::set<std::string> names;
        for (const render::ui::DrawnButton& b : screens.Buttons()) names.insert(b.name);
        return names;
    }
    [[nodiscard]] const render::ui::DrawnButton* Find(const std::string& name) const {
        for (const render::ui::DrawnButton& b : screens.Buttons())
            if (b.name == name) return &b;
        return nullptr;
    }
    // A left click on the drawn button `name`, sent as the window's SDL events would be.
    void Click(const std::string& name) {
        const render::ui::DrawnButton* b = Find(name);
        ASSERT_NE(b, nullptr) << name << " is not on screen";
        ClickAt(b->rect.x + b->rect.w / 2, b->rect.y + b->rect.h / 2);
    }
    void ClickAt(float x, float y) {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<int>(x);
        e.button.y = static_cast<int>(y);
        input.HandleEvent(e);
        e.type = SDL_MOUSEBUTTONUP;
        input.HandleEvent(e);
        Draw(&input.uiPointer);  // pressed
        Draw(&input.uiPointer);  // released: the click
    }
    void Save(const std::string& name) {
        const char* dir = std::getenv("QUILLORN_UI_SHOTS");
        if (dir == nullptr || *dir == 0) return;
        std::filesystem::create_directories(dir);
        IMG_SavePNG(canvas.surface.get(), (std::filesystem::path(dir) / (name + ".png")).string().c_str());
    }

    Canvas canvas;
    render::ArenaRenderer floor;
    render::ui::ScreenRenderer screens{canvas.renderer.get()};
    ControlsInput input{layer};
};

TEST_F(ScreenPicturesTest, TheHomeButtonsAreDrawnWherePointerPressesFindThemAndStartAMatch) {
    ReachHome();
    input.isOverWidget = [this](engine::float2 p) { return screens.IsOverWidget(p); };
    Draw();
    EXPECT_EQ(ButtonNames(), (std::set<std::string>{"classic", "duel", "team"}));
    const render::ui::DrawnButton* classic = Find("classic");
    ASSERT_NE(classic, nullptr);
    const SDL_Color face = canvas.At(classic->rect.x + 8, classic->rect.y + classic->rect.h * 0.7f);
    EXPECT_GT(face.g, 150);
    EXPECT_GT(face.g, face.r + 60) << "the main button is a strong green";
    EXPECT_TRUE(screens.IsOverWidget({classic->rect.x + 1, classic->rect.y + 1}));
    EXPECT_FALSE(screens.IsOverWidget({5, 5}));
    Save("home");

    // Under a card the menu cannot be pressed.
    const render::ui::Rect classicRect = classic->rect;
    GlobalObject<EventManager>::Instance().DispatchClientEvent(ClientEventType::OpenFreeSkinPanel);
    Draw();
    ClickAt(classicRect.x + 4, classicRect.y + 4);
    EXPECT_FALSE(gm.isPlayerActive);
    ui.freeSkinPanel.Hide();
    for (int i = 0; i < 6; ++i) Draw();

    Click("classic");
    EXPECT_TRUE(gm.isPlayerActive) << "the click reached the classic button";
    EXPECT_FALSE(layer.leftArrowController->isArrowMoving) << "the press did not steer";
}

TEST_F(ScreenPicturesTest, EveryScreenDrawsItsButtons) {
    ReachHome();
    struct Screen {
        std::string name;
        std::function<void()> reach;
        std::set<std::string> buttons;
    };
    const std::vector<Screen> screensToDraw = {
        {"match",
         [this] {
             ui.classicButton.Click();
             Seconds(3.5f);
             gm.SnakeSpeedManager(true);
             Frames(1);
         },
         {"home"}},
        {"gameOver", [this] { KillPlayer(); }, {"replay", "gameOverHome"}},
        {"bundleOffer", [this] { gm.screens.BundleOfferPage.Show(); }, {"bundleClose"}},  // the panel under it is inert
        {"loading", [this] { ui.bundleCloseButton.Click(); }, {}},
        {"freeSkin",
         [this] {
             ASSERT_TRUE(RunUntil([this] { return ui.Plan().home && !ui.Plan().loading; }, 5));
             GlobalObject<EventManager>::Instance().DispatchClientEvent(ClientEventType::OpenFreeSkinPanel);
         },
         {"freeSkinClose"}},
        {"teamWindow",
         [this] {
             ui.freeSkinPanel.Hide();
             ui.teamButton.Click();
         },
         {"team2x2", "team3x3", "teamClose"}},
        {"lookingForPlayers",
         [this] {
             gm.screens.teamModeCanvas.Hide();
             ui.duelButton.Click();
         },
         {}},
        {"readyCount",
         [this] {
             ASSERT_TRUE(RunUntil([this] { return ui.Plan().readyCount; }, 5));
             Frames(2);
             EXPECT_FALSE(ui.ReadyCountText().empty());
         },
         {}},
        {"duelFight",
         [this] {
             ASSERT_TRUE(RunUntil([this] { return ui.Plan().clock; }, 6));
             Frames(2);
             EXPECT_FALSE(ui.ClockText().empty());
         },
         {}},
        {"duelLost", [this] { KillPlayer(); }, {"continue", "duelReplay", "duelHome"}},
        {"duelWon",
         [this] {
             ui.DuelContinueButton()->Click();
             ASSERT_TRUE(RunUntil([this] { return ui.Plan().clock; }, 6));
             for (const auto& s : spawner.snakes)
                 if (s && !s->isDestroyed && !s->isPlayerSnake) spawner.DestroySnake(*s);
             ASSERT_TRUE(RunUntil([this] { return ui.Plan().duelWon; }, 3));
         },
         {"duelReplay", "duelHome"}},
        {"teamMatch",
         [this] {
             ui.DuelHomeButton()->Click();
             ASSERT_TRUE(RunUntil([this] { return ui.Plan().home && !ui.Plan().loading; }, 5));
             game.prefs.Set(kSkinPanelCount, 0);  // no free-skin panel this time
             ui.teamButton.Click();
             ui.Team3x3Button()->Click();
             ASSERT_TRUE(RunUntil([this] { return ui.Plan().inMatch && !ui.Plan().loading; }, 4));
             Seconds(4);
         },
         {"home"}},
    };
    for (const Screen& s : screensToDraw) {
        s.reach();
        if (HasFatalFailure()) return;
        // Layers ease in over a few frames, and a text with new glyphs rebuilds the fonts.
        for (int i = 0; i < 6; ++i) Draw();
        EXPECT_EQ(ButtonNames(), s.buttons) << s.name;
        Save(s.name);
    }
}

TEST_F(ScreenPicturesTest, ChineseNamesGetTheirGlyphsAndTheScreensFollowTheWindowSize) {
    game.prefs.Set(kPlayerName, std::string("\xE7\x8E\xA9\xE5\xAE\xB6"));  // 玩家
    ReachHome();
    ui.classicButton.Click();
    // Long enough for the board to fill; then the player's row carries the name.
    ASSERT_TRUE(RunUntil([this] { return Population::instance->PlayerRank() > 0; }, 10));
    const int row = Population::instance->PlayerRank() - 1;
    if (row < Population::kScoreRows) {
        EXPECT_EQ(Population::instance->nameText[row].text, "\xE7\x8E\xA9\xE5\xAE\xB6");
    }
    for (int i = 0; i < 5; ++i) Draw();
    Save("chinese");
    // The game-over panel on a window half the size keeps its buttons inside it.
    KillPlayer();
    for (int i = 0; i < 20; ++i) screens.Draw(kWidth / 2, kHeight / 2, 1.0f / 60, nullptr);
    ASSERT_FALSE(screens.Buttons().empty());
    for (const render::ui::DrawnButton& b : screens.Buttons()) {
        EXPECT_GE(b.rect.x, 0) << b.name;
        EXPECT_LE(b.rect.x + b.rect.w, kWidth / 2.0f) << b.name;
        EXPECT_LE(b.rect.y + b.rect.h, kHeight / 2.0f) << b.name;
    }
}

} // namespace

namespace {

TEST_F(ScreenPicturesTest, TheArrowAndTheFixedJoystickAreDrawnWhereTheControlsSayTheyAre) {
    ReachHome();
    const auto bright = [this](engine::float2 screen) {
        const engine::float2 w = ToWindow(screen, kHeight);
        const SDL_Color c = canvas.At(w.x, w.y);
        return c.r > 200 && c.g > 200 && c.b > 200;
    };
    ui.classicButton.Click();
    ASSERT_TRUE(layer.PointerDown({300, 300}));
    layer.Drag({420, 380});
    Seconds(0.5f);  // the arrow fades in and follows the snake
    Draw();
    const ArrowPicture& arrow = layer.arrowImage;
    ASSERT_TRUE(arrow.Visible());
    EXPECT_TRUE(bright(arrow.position)) << "the arrow is drawn white where it stands";
    Save("arrow");
    layer.PointerUp();
    Draw();
    EXPECT_FALSE(bright(arrow.position)) << "and goes with the finger";

    // The fixed joystick for the right hand.
    game.prefs.Set(kJoystickControlMode, 1);
    game.prefs.Set(kJoystickControlHand, 0);
    gm.screens.InGameJoystickCanvas.Hide();
    gm.screens.InGameJoystickCanvas.Show();
    FixedJoystick& stick = *layer.rightJoyStick;
    ASSERT_TRUE(layer.PointerDown(stick.basePosition + engine::float2{stick.movementRange * 0.5f, 0}));
    layer.Drag(stick.basePosition + engine::float2{0, stick.movementRange * 3});
    for (int i = 0; i < 3; ++i) Draw();
    EXPECT_TRUE(bright(stick.stickPosition));
    EXPECT_NEAR(stick.Value().y, 1, 1e-5f);
    EXPECT_EQ(stick.Value().x, 0);
    EXPECT_LT(layer.sprintButton.center.x, kWidth / 2.0f) << "the sprint control moved to the left";
    Save("joystick");
}

} // namespace
