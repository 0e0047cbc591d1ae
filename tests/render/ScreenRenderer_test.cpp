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
#include "core/Version.h"
#include "progress/KavenTool.h"
#include "customisation/ColorSelectionManager.h"
#include "customisation/MaskGUIScript.h"
#include "engine/Bilinear.h"
#include "progress/AchievementManager.h"
#include "progress/GPGSID.h"
#include "progress/LocalGameService.h"
#include "render/ArenaRenderer.h"
#include "render/SdlHandles.h"
#include "render/ui/ScreenRenderer.h"
#include "render/ScreensFixture.h"

namespace {

// Drives the game's screens frame by frame and checks what was drawn, both as a list of named
// buttons and as pixels read back from memory. The fixture ties the pieces together: mouse events
// enter through the input object, a drawn frame turns them into presses, and the handlers then
// change the screen stack that the next frame shows. The button list describes the last drawn
// frame, so a test has to draw after a change before it looks a button up. The two long walks are
// tables of steps that share one game and its stored settings, each step starting on the screen
// the one before it left, so their order matters.
constexpr int kWidth = 1280, kHeight = 720;

// An off-screen picture and the renderer that paints into it. The surface is declared before the
// renderer because members are built in that order and destroyed in reverse: the renderer needs
// the surface's pointer at construction and is gone before the pixels are freed.
struct Canvas {
    Canvas()
        : surface(SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888)),
          renderer(SDL_CreateSoftwareRenderer(surface.get())) {}
    // Reads one pixel back. The pitch is a row's length in bytes, so the row is found on a byte
    // pointer and only then read as 32-bit pixels, which matches the surface's format. Positions
    // are cut to whole pixels and not checked, so they must lie inside the canvas.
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
    // The input is told the same size that the frames are drawn at, so a rectangle from the button
    // list can be used directly as a mouse position.
    ScreenPicturesTest() { input.SetWindowSize(kWidth, kHeight); }

    // One drawn frame over the arena's floor; the handlers of what was pressed run after it.
    void Draw(UiPointer* pointer = nullptr) {
        // The floor goes on first so that the screens lie over it, as a background for the saved
        // pictures and the pixel checks.
        render::View view;
        view.width = kWidth;
        view.height = kHeight;
        floor.DrawFloor(canvas.renderer.get(), view);
        // A twentieth of a second a frame: the layers are eased in after a handful of frames.
        screens.Draw(game, kWidth, kHeight, 1.0f / 20, pointer);
        // A handler may open or close a screen here, while the button list still describes the
        // frame just drawn. Another frame is needed before the new screen's buttons can be found.
        screens.RunClicks(game.screenStack);
    }
    // The buttons drawn in the last frame, but for the gifts over the menu, which come and go on
    // their own clock (GiftsDraw has its own checks).
    [[nodiscard]] std::set<std::string> ButtonNames() const {
        // A set drops the drawing order and repeated names, so the tests compare only which
        // buttons are there.
        std::set<std::string> names;
        for (const render::ui::DrawnButton& b : screens.Buttons())
            if (!b.name.starts_with("gift.")) names.insert(b.name);
        return names;
    }
    // The pointer leads into the renderer's own list of the last frame, so callers read or copy
    // the rectangle before they draw again. A name that was not drawn gives null.
    [[nodiscard]] const render::ui::DrawnButton* Find(const std::string& name) const {
        for (const render::ui::DrawnButton& b : screens.Buttons())
            if (b.name == name) return &b;
        return nullptr;
    }
    // A left click on the drawn button `name`, sent as the window's SDL events would be.
    void Click(const std::string& name) {
        const render::ui::DrawnButton* b = Find(name);
        // A failed assertion leaves only this function, not the test that called it. The walks
        // therefore ask for fatal failures after each step.
        ASSERT_NE(b, nullptr) << name << " is not on screen";
        ClickAt(b->rect.x + b->rect.w / 2, b->rect.y + b->rect.h / 2);
    }
    // Both events are handled before any frame is drawn, and the two frames after them show the
    // pointer first down and then up. A button's handler thus runs at the end of the second frame.
    // The position is cut to whole pixels, as SDL's mouse events carry integers.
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
    // Does nothing when the variable is unset or empty, so an ordinary run writes no files.
    // Missing parent folders are created too.
    void Save(const std::string& name) {
        const char* dir = std::getenv("QUILLORN_UI_SHOTS");
        if (dir == nullptr || *dir == 0) return;
        std::filesystem::create_directories(dir);
        IMG_SavePNG(canvas.surface.get(), (std::filesystem::path(dir) / (name + ".png")).string().c_str());
    }

    // Has to stand before the screen renderer, which takes this canvas's SDL renderer at
    // construction and must not outlive it.
    Canvas canvas;
    render::ArenaRenderer floor;
    render::ui::ScreenRenderer screens{canvas.renderer.get()};
    // Shares the fixture's control layer, so a test can see on that layer whether a press also
    // steered the snake.
    ControlsInput input{layer};
};

TEST_F(ScreenPicturesTest, TheHomeButtonsAreDrawnWherePointerPressesFindThemAndStartAMatch) {
    ReachHome();
    // Lets the input ask whether a point lies on something drawn. The last check of this test
    // rests on it: a press on a button must not also count as steering.
    input.isOverWidget = [this](engine::float2 p) { return screens.IsOverWidget(p); };
    Draw();
    EXPECT_EQ(ButtonNames(), (std::set<std::string>{"home.name", "home.classic", "home.duel", "home.team", "home.records", "home.skins", "home.daily", "home.gift",
          "home.achievements", "home.leaderboard", "home.bundle", "home.settings", "home.gear", "publisher.settings"}));
    const render::ui::DrawnButton* classic = Find("home.classic");
    ASSERT_NE(classic, nullptr);
    // Taken near the left edge and low on the button's face. Brightness alone would let white or
    // grey through: a grey of 200, 200, 200 passes the first check, but 200 is not above 200 + 60,
    // so it fails the second.
    const SDL_Color face = canvas.At(classic->rect.x + 8, classic->rect.y + classic->rect.h * 0.7f);
    EXPECT_GT(face.g, 150);
    EXPECT_GT(face.g, face.r + 60) << "the main button is a strong green";
    EXPECT_TRUE(screens.IsOverWidget({classic->rect.x + 1, classic->rect.y + 1}));
    EXPECT_FALSE(screens.IsOverWidget({5, 5}));
    Save("home");

    // Under a card the menu cannot be pressed.
    const render::ui::Rect classicRect = classic->rect;
    Click("home.team");
    ASSERT_EQ(Current(), "teams");
    // Between the card's two size buttons, over the classic button.
    ClickAt(classicRect.x + classicRect.w / 2, classicRect.y + 4);
    // The press landed where the classic button had been drawn, four pixels below its top edge. No
    // match began and the card stayed open, so the card kept the press from the menu beneath.
    EXPECT_FALSE(gm.isPlayerActive);
    EXPECT_EQ(Current(), "teams");
    Click("teams.close");
    // Six frames of a twentieth of a second give the layers 0.3 s to ease before the next click
    // looks for its button.
    for (int i = 0; i < 6; ++i) Draw();

    Click("home.classic");
    EXPECT_TRUE(gm.isPlayerActive) << "the click reached the classic button";
    EXPECT_FALSE(layer.leftArrowController->isArrowMoving) << "the press did not steer";
}

// Walks through the screens as one long session, each step starting from the screen the last one
// reached. A step added or moved has to leave the game where the next one expects it, and settings
// stored by a step last until another changes them.
TEST_F(ScreenPicturesTest, EveryScreenDrawsItsButtonsAndEveryTextComesFromTheStringTable) {
    ReachHome();
    std::vector<std::string> unlisted;
    // Hands the renderer a list to which it adds each drawn text that the string table does not
    // hold. The loop empties it after every step, so a stray text is reported under the step that
    // drew it.
    screens.AuditTexts(&unlisted);
    // One step of the walk: the name goes into failure messages and the picture's file name, the
    // function leads there from the previous step, and the set is the exact list of buttons
    // expected.
    struct Shot {
        std::string name;
        std::function<void()> reach;
        std::set<std::string> buttons;
    };
    const std::vector<Shot> shots = {
        // The home screen's line on steering follows the settings.
        {"home", [] {}, {"home.name", "home.classic", "home.duel", "home.team", "home.records", "home.skins", "home.daily", "home.gift",
          "home.achievements", "home.leaderboard", "home.bundle", "home.settings", "home.gear", "publisher.settings"}},
        {"homeTouch",
         [this] {
             // These settings are stored directly rather than through the settings card, and stay
             // in force through the following steps until the match step deletes them.
             game.prefs.Set(kPointerSteering, 0);
             game.prefs.Set(kJoystickControlHand, 0);
         },
         {"home.name", "home.classic", "home.duel", "home.team", "home.records", "home.skins", "home.daily", "home.gift",
          "home.achievements", "home.leaderboard", "home.bundle", "home.settings", "home.gear", "publisher.settings"}},
        {"homeStick",
         [this] { game.prefs.Set(kJoystickControlMode, 1); },
         {"home.name", "home.classic", "home.duel", "home.team", "home.records", "home.skins", "home.daily", "home.gift",
          "home.achievements", "home.leaderboard", "home.bundle", "home.settings", "home.gear", "publisher.settings"}},
        {"records", [this] { Press("home.records"); }, {"records.close"}},
        {"homeFromRecords", [this] { Press("records.close"); }, {"home.name", "home.classic", "home.duel", "home.team", "home.records", "home.skins", "home.daily", "home.gift",
          "home.achievements", "home.leaderboard", "home.bundle", "home.settings", "home.gear", "publisher.settings"}},
        // The settings card, each tab, then back home.
        {"settingsSound",
         [this] { Press("home.settings"); },
         {"settings.sound", "settings.controls", "settings.more", "settings.close", "settings.music", "settings.volume"}},
        {"settingsControls",
         [this] { Press("settings.controls"); },
         {"settings.sound", "settings.controls", "settings.more", "settings.close", "settings.arrow", "settings.joystick",
          "settings.left", "settings.right"}},
        {"settingsMore",
         [this] { Press("settings.more"); },
         {"settings.sound", "settings.controls", "settings.more", "settings.close", "settings.langPrev",
          "settings.langNext", "settings.pointer", "settings.fullscreen"}},
        {"homeFromSettings",
         [this] { Press("settings.close"); },
         {"home.name", "home.classic", "home.duel", "home.team", "home.records", "home.skins", "home.daily", "home.gift",
          "home.achievements", "home.leaderboard", "home.bundle", "home.settings", "home.gear", "publisher.settings"}},
        // The customisation screen, the colour rings, and back home through both.
        {"skins", [this] { Press("home.skins"); },
         {"skins.item.0", "skins.item.1", "skins.item.2", "skins.item.3", "skins.item.4", "skins.item.5", "skins.item.6",
          "skins.item.7", "skins.item.8", "skins.item.9", "skins.item.10", "skins.item.11", "skins.item.12",
          "skins.alpha", "skins.rings", "skins.masks", "skins.close"}},
        // The masks half: each tab's first page, the egg question, and back to the skins.
        {"masks", [this] { Press("skins.masks"); },
         {"masks.tab.0", "masks.tab.1", "masks.tab.2", "masks.tab.3", "masks.tab.4", "masks.tab.5", "masks.icon.0", "masks.icon.1", "masks.icon.2", "masks.icon.3", "masks.prev", "masks.next", "masks.none", "masks.skins"}},
        {"masksCharacters", [this] { Press("masks.tab.1"); },
         {"masks.tab.0", "masks.tab.1", "masks.tab.2", "masks.tab.3", "masks.tab.4", "masks.tab.5", "masks.icon.0", "masks.icon.1", "masks.icon.2", "masks.icon.3", "masks.prev", "masks.next", "masks.none", "masks.skins"}},
        {"masksFaces", [this] { Press("masks.tab.2"); },
         {"masks.tab.0", "masks.tab.1", "masks.tab.2", "masks.tab.3", "masks.tab.4", "masks.tab.5", "masks.icon.0", "masks.icon.1", "masks.icon.2", "masks.icon.3", "masks.prev", "masks.next", "masks.none", "masks.skins"}},
        {"masksFlags", [this] { Press("masks.tab.3"); },
         {"masks.tab.0", "masks.tab.1", "masks.tab.2", "masks.tab.3", "masks.tab.4", "masks.tab.5", "masks.icon.0", "masks.icon.1", "masks.icon.2", "masks.icon.3", "masks.prev", "masks.next", "masks.none", "masks.skins"}},
        {"masksPros", [this] { Press("masks.tab.4"); },
         {"masks.tab.0", "masks.tab.1", "masks.tab.2", "masks.tab.3", "masks.tab.4", "masks.tab.5", "masks.icon.0", "masks.icon.1", "masks.icon.2", "masks.icon.3", "masks.prev", "masks.next", "masks.none", "masks.skins"}},
        {"masksEggsLastPage",
         [this] {
             // A page holds four icons, so two presses of next lead past icons 0 to 3 and 4 to 7
             // to the third page, where only 8 and 9 are left. The half second lets the strip come
             // to rest, so no icon of another page is still drawn.
             Press("masks.tab.5");
             Press("masks.next");
             Press("masks.next");
             Seconds(0.5f);
         },
         {"masks.tab.0", "masks.tab.1", "masks.tab.2", "masks.tab.3", "masks.tab.4", "masks.tab.5", "masks.icon.8", "masks.icon.9", "masks.prev", "masks.next", "masks.none", "masks.skins"}},
        {"maskBuy", [this] { Press("masks.icon.9"); }, {"masks.buy.yes", "masks.buy.no"}},
        {"maskNotEnoughEggs", [this] { Press("masks.buy.yes"); }, {"message.ok"}},
        {"skinsFromMasks",
         [this] {
             // The message lies on top and has to go before the masks screen can be left.
             Press("message.ok");
             Press("masks.skins");
         },
         {"skins.item.0", "skins.item.1", "skins.item.2", "skins.item.3", "skins.item.4", "skins.item.5", "skins.item.6",
          "skins.item.7", "skins.item.8", "skins.item.9", "skins.item.10", "skins.item.11", "skins.item.12",
          "skins.alpha", "skins.rings", "skins.masks", "skins.close"}},
        {"rings", [this] { Press("skins.rings"); },
         {"rings.ring.1", "rings.ring.2", "rings.ring.3", "rings.toggle.2", "rings.toggle.3", "rings.plate",
          "rings.wheel", "rings.alpha", "rings.close"}},
        {"homeAgain",
         [this] {
             // The rings were opened from the skins, so two layers have to be closed, the upper
             // one first.
             Press("rings.close");
             Press("skins.close");
         },
         {"home.name", "home.classic", "home.duel", "home.team", "home.records", "home.skins", "home.daily", "home.gift",
          "home.achievements", "home.leaderboard", "home.bundle", "home.settings", "home.gear", "publisher.settings"}},
        // The daily panel, the claim's message, and home with the daily button counting down.
        {"daily", [this] { Press("home.daily"); }, {"daily.double", "daily.claim", "daily.close"}},
        {"dailyMessage", [this] { Press("daily.claim"); }, {"message.ok"}},
        {"dailyCountdown",
         [this] {
             Press("message.ok");
             Seconds(1.5f);
         },
         {"home.name", "home.classic", "home.duel", "home.team", "home.records", "home.skins", "home.daily", "home.gift",
          "home.achievements", "home.leaderboard", "home.bundle", "home.settings", "home.gear", "publisher.settings"}},
        {"localBoard",
         [this] {
             Press("home.achievements");
             Seconds(1.5f);
         },
         {"leaderboard.close"}},
        {"serviceBoards",
         [this] {
             Press("leaderboard.close");
             // Reported before the boards are opened, so that the classic board has a score to
             // show.
             game.scene.Find<LocalGameService>()->ReportScore(4321, GPGSID::leaderboard_high_score, {});
             Press("home.leaderboard");
             Frames(2);
         },
         {"boards.classic", "boards.duel", "boards.close"}},
        {"match",
         [this] {
             Press("boards.close");
             // Removes the steering settings stored earlier in the walk, so the match's hint on
             // steering is not shaped by them. This is also the walk's first match, which the hint
             // depends on.
             game.prefs.DeleteKey(kPointerSteering.key);
             game.prefs.DeleteKey(kJoystickControlMode.key);
             game.prefs.DeleteKey(kJoystickControlHand.key);
             Press("home.classic");
             Seconds(3.5f);
             gm.SnakeSpeedManager(true);
             Frames(1);
             EXPECT_TRUE(Parts().steeringHint) << "the first match says how to steer";
         },
         {"match.home"}},
        {"killText",
         [this] {
             AchievementManager& achievements = *AchievementManager::_instance;
             // A negative Shown() means that no kill text is up. The counter is fed until one
             // appears, but at most 60 times, so a text that never comes ends in a failed check
             // below and not in an endless loop.
             for (int i = 0; i < 60 && achievements.textEffect.Shown() < 0; ++i) achievements.EnemySnakeKillCounter(2);
             Frames(3);
             EXPECT_TRUE(Parts().killText);
         },
         {"match.home"}},
        {"gameOver", [this] { KillPlayer(); }, {"gameover.replay", "gameover.home"}},
        {"loading", [this] { Press("gameover.home"); }, {}},
        {"teamWindow",
         [this] {
             // The game over leads through the loading screen, so the menu has to be waited for
             // before its buttons can be pressed.
             ASSERT_TRUE(RunUntilScreen("home", 5));
             Press("home.team");
         },
         {"teams.two", "teams.three", "teams.close"}},
        {"lookingForPlayers",
         [this] {
             Press("teams.close");
             Press("home.duel");
         },
         {}},
        {"readyCount",
         [this] {
             // The count shows only for a while, so the step waits for the moment it appears
             // instead of running for a fixed time.
             ASSERT_TRUE(RunUntil([this] { return Parts().readyCount; }, 5));
             Frames(2);
             EXPECT_FALSE(match.ReadyCountText().empty());
         },
         {}},
        {"duelFight",
         [this] {
             ASSERT_TRUE(RunUntil([this] { return Parts().clock; }, 6));
             Frames(2);
             EXPECT_FALSE(match.ClockText().empty());
         },
         {}},
        {"duelLost", [this] { KillPlayer(); }, {"duelresult.continue", "duelresult.replay", "duelresult.home"}},
        {"duelWon",
         [this] {
             // Goes on from the lost round to another one, and the clock's return tells that the
             // fight is under way again.
             Press("duelresult.continue");
             ASSERT_TRUE(RunUntil([this] { return Parts().clock; }, 6));
             // Takes out the snakes that are not the player's, which wins the round. The list can
             // hold empty entries and snakes already destroyed, so both are passed over.
             for (const auto& s : spawner.snakes)
                 if (s && !s->isDestroyed && !s->isPlayerSnake) spawner.DestroySnake(*s);
             ASSERT_TRUE(RunUntil([this] { return Current() == "duelresult"; }, 3));
         },
         {"duelresult.replay", "duelresult.home"}},
        {"teamMatch",
         [this] {
             Press("duelresult.home");
             ASSERT_TRUE(RunUntilScreen("home", 5));
             // Counted from the match step, the presses on the menu's modes are home.classic,
             // home.team, home.duel and now home.team again, which makes four. The free skin panel
             // may therefore come up first and is closed if it does.
             Press("home.team");
             if (Current() == "freeskin") Press("freeskin.close");  // the fourth mode press
             Press("teams.three");
             ASSERT_TRUE(RunUntilScreen("match", 4));
             // The home button comes 3 s in; a frame later, before the arena can end the match.
             ASSERT_TRUE(RunUntil([this] { return Parts().homeButton; }, 4));
         },
         {"match.home"}},
        // Sharing, from the drawer, says over the menu that the score is on the clipboard; the menu still takes presses.
        {"shareToast",
         [this] {
             Press("match.home");
             ASSERT_TRUE(RunUntilScreen("home", 6));
             OpenDrawer();
             Press("home.share");
             EXPECT_EQ(Current(), "home");
         },
         // The drawer comes down over the leaderboards' column.
         {"home.name", "home.classic", "home.duel", "home.team", "home.records", "home.skins", "home.daily", "home.settings",
          "home.gear", "home.share", "home.rate", "home.more", "home.promo", "home.duelboard", "publisher.settings",
          "home.bundle"}},
        // The fourth way home from a game over stops at the bundle offer; its close comes later.
        {"bundleOffer",
         [this] {
             // Storing 3 makes the next game over the fourth without playing three more matches.
             game.prefs.Set(kGameOverCount, 3);
             Press("home.classic");
             if (Current() == "freeskin") Press("freeskin.close");
             KillPlayer();
             Press("gameover.home");
         },
         {"bundle.watch"}},
        {"bundleOfferClose", [this] { Seconds(2.1f); }, {"bundle.watch", "bundle.close"}},
        // Back home, a gift over the menu opens the reward panel; its close shows two seconds later.
        {"rewardPanel",
         [this] {
             Press("bundle.close");
             ASSERT_TRUE(RunUntilScreen("home", 6));
             ASSERT_TRUE(RunUntil(
                 [this] {
                     // Kept in a local so that begin() and end() belong to the same list even if
                     // Controls() builds a new one on each call. The screen stack is asked here,
                     // not the button list, which changes only when a frame is drawn.
                     const auto controls = stack.Controls();
                     return std::any_of(controls.begin(), controls.end(),
                                        [](const ScreenControl& c) { return c.name == "gift.item.0"; });
                 },
                 10));
             Press("gift.item.0");
         },
         {"reward.claim"}},
        {"rewardPanelClose", [this] { Seconds(2.1f); }, {"reward.claim", "reward.close"}},
        // The drawer's card of the studio's other game stands alone over the menu.
        {"promo",
         [this] {
             // The drawer has to be opened again, as the promo button is among those seen only
             // with it open.
             Press("reward.close");
             ASSERT_TRUE(RunUntilScreen("home", 2));
             OpenDrawer();
             Press("home.promo");
         },
         {"promo.play", "promo.close"}},
    };
    for (const Shot& s : shots) {
        // An assertion that fails inside the function leaves only that function. The check after
        // it ends the test, since the later steps would start from the wrong screen and fail
        // without telling anything new.
        s.reach();
        if (HasFatalFailure()) return;
        // Layers ease in over a few frames, and a text with new glyphs rebuilds the fonts.
        for (int i = 0; i < 6; ++i) Draw();
        // Compares the whole set, so a button too many fails just as a missing one does. It does
        // not stop the walk, and one run can report several screens.
        EXPECT_EQ(ButtonNames(), s.buttons) << s.name;
        // The text after the check is evaluated only when the check fails. The list then holds at
        // least one entry, so front() is valid.
        EXPECT_TRUE(unlisted.empty()) << s.name << " drew a text that is not in the string table: " << unlisted.front();
        unlisted.clear();
        Save(s.name);
    }
}

// Checks that the place of a press within a control decides the value: along the slider's track,
// and in both directions on the colour plate.
TEST_F(ScreenPicturesTest, TheTransparencySliderAndTheColourPlateFollowThePointer) {
    ReachHome();
    input.isOverWidget = [this](engine::float2 p) { return screens.IsOverWidget(p); };
    // Click looks only at buttons already drawn, so frames come before the first click and after
    // each change of screen.
    for (int i = 0; i < 6; ++i) Draw();
    Click("home.skins");
    for (int i = 0; i < 6; ++i) Draw();
    const render::ui::DrawnButton* slider = Find("skins.alpha");
    ASSERT_NE(slider, nullptr);
    // A quarter of the way along the track should store 0.25. The small tolerance leaves room for
    // the position being cut to a whole pixel.
    ClickAt(slider->rect.x + slider->rect.w * 0.25f, slider->rect.y + slider->rect.h / 2);
    EXPECT_NEAR(game.prefs.Get(kPlayerTransparency), 0.25f, 0.01f) << "a press on the track sets the value there";

    Click("skins.rings");
    for (int i = 0; i < 6; ++i) Draw();
    // Chooses the first ring, so the colour pressed on the plate next goes to firstAssignedColor.
    // The plate is looked up only afterwards, from the newest frame.
    Click("rings.ring.1");
    const render::ui::DrawnButton* plate = Find("rings.plate");
    ASSERT_NE(plate, nullptr);
    ClickAt(plate->rect.x + plate->rect.w * 0.1f, plate->rect.y + plate->rect.h * 0.25f);
    const ColorSelectionManager& rings = *game.scene.Find<ColorSelectionManager>();
    // Window positions count down from the top while the plate is sampled from the bottom up, so a
    // press at 0.25 of the height is read at 1 - 0.25 = 0.75. The loose tolerance below allows for
    // the whole-pixel position.
    const engine::Rgba expected = engine::SampleBilinear(rings.Plate(), 0.1f, 0.75f);
    const Color& got = rings.firstAssignedColor.color;
    EXPECT_NEAR(got.r, expected.r, 0.05f);
    EXPECT_NEAR(got.g, expected.g, 0.05f);
    EXPECT_NEAR(got.b, expected.b, 0.05f);
    EXPECT_TRUE(game.prefs.HasKey(kFirstColorValue)) << "the painted ring is saved";
}

TEST_F(ScreenPicturesTest, TheMaskPagesFollowADragAndSettleOnAPage) {
    ReachHome();
    input.isOverWidget = [this](engine::float2 p) { return screens.IsOverWidget(p); };
    for (int i = 0; i < 6; ++i) Draw();
    Click("home.skins");
    for (int i = 0; i < 6; ++i) Draw();
    Click("skins.masks");
    for (int i = 0; i < 6; ++i) Draw();
    const MaskGUIScript& masks = *game.scene.Find<MaskGUIScript>();
    const render::ui::DrawnButton* first = Find("masks.icon.0");
    const render::ui::DrawnButton* fourth = Find("masks.icon.3");
    ASSERT_TRUE(first != nullptr && fourth != nullptr);
    // The width of a page's four icons in pixels, from the left edge of the first to the right
    // edge of the fourth. The drag is measured in parts of it.
    const float page = fourth->rect.x + fourth->rect.w - first->rect.x;
    const float y = first->rect.y + first->rect.h / 2;
    float x = fourth->rect.x + fourth->rect.w / 2;
    // Sends one mouse event, then draws a frame and runs a game frame, so the strip moves and
    // settles as it would in play. SDL_Event is a union, so the position has to go into the member
    // that belongs to the event's type.
    const auto pointer = [this](Uint32 type, float px, float py) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = static_cast<int>(px);
            e.motion.y = static_cast<int>(py);
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<int>(px);
            e.button.y = static_cast<int>(py);
        }
        input.HandleEvent(e);
        Draw(&input.uiPointer);
        game.Frame();
    };
    // Slowly, a little over half a page to the left: the strip follows, then settles on page 2.
    pointer(SDL_MOUSEBUTTONDOWN, x, y);
    // Thirty steps of 0.02 page add up to 0.6 page. The running position stays a float and is cut
    // to a pixel only when sent, so the rounding does not build up.
    for (int i = 0; i < 30; ++i) {
        x -= page * 0.6f / 30;
        pointer(SDL_MOUSEMOTION, x, y);
    }
    EXPECT_TRUE(masks.scrollRect.Dragging());
    // Position() counts in pages, and the step from one page to the next is a little wider than
    // the icons' span. If that span were 600 pixels, a drag of 360 would give 360 / 621.6, about
    // 0.58.
    EXPECT_NEAR(masks.scrollRect.Position(), 0.6f * page / (page + 3 * 7.2f), 0.1f);
    for (int i = 0; i < 5; ++i) pointer(SDL_MOUSEMOTION, x, y);  // held still: no flick
    pointer(SDL_MOUSEBUTTONUP, x, y);
    EXPECT_FALSE(masks.scrollRect.Dragging());
    // Pages count from 0. Released near 0.58, the strip is closer to 1 than to 0 and goes on to
    // the second page.
    EXPECT_EQ(masks.scrollRect.Page(), 1);
    Seconds(0.5f);
    // Compared exactly, because the strip has to end on the page itself and not just close to it.
    EXPECT_EQ(masks.scrollRect.Position(), 1.0f);
    // The press began and ended over the strip of icons, so a drag wrongly taken for a click would
    // have stored a mask here.
    EXPECT_EQ(game.prefs.Get(kPlayerMask), -1) << "dragging over the icons chose none";
}

TEST_F(ScreenPicturesTest, ChineseNamesGetTheirGlyphsAndTheScreensFollowTheWindowSize) {
    // The name is written as UTF-8 bytes, three for each of the two characters, so it does not
    // depend on the encoding the compiler assumes. It is stored before the menu is reached, so the
    // game starts out with it.
    game.prefs.Set(kPlayerName, std::string("\xE7\x8E\xA9\xE5\xAE\xB6"));  // 玩家
    ReachHome();
    Press("home.classic");
    // Long enough for the board to fill; then the player's row carries the name.
    ASSERT_TRUE(RunUntil([this] { return Population::instance->PlayerRank() > 0; }, 10));
    // Ranks count from 1 and rows from 0, so rank 1 is row 0. A rank beyond kScoreRows has no row
    // of its own, and the name check is then skipped.
    const int row = Population::instance->PlayerRank() - 1;
    if (row < Population::kScoreRows) {
        EXPECT_EQ(Population::instance->nameText[row].text, "\xE7\x8E\xA9\xE5\xAE\xB6");
    }
    for (int i = 0; i < 5; ++i) Draw();
    Save("chinese");
    // The game-over panel on a window half the size keeps its buttons inside it.
    KillPlayer();
    // Calls the renderer directly, since Draw always uses the full size. The canvas stays as large
    // as before and only the layout is told 640 by 360. Twenty frames at a sixtieth give the panel
    // a third of a second to settle.
    for (int i = 0; i < 20; ++i) screens.Draw(game, kWidth / 2, kHeight / 2, 1.0f / 60, nullptr);
    // Without this an empty screen would pass, as the loop below would have nothing to check.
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
    // Tells whether the pixel at a control's position is close to white. The controls use their
    // own coordinates, so the point is turned into window pixels first. All three channels must be
    // high, which a coloured floor does not meet.
    const auto bright = [this](engine::float2 screen) {
        const engine::float2 w = ToWindow(screen, kHeight);
        const SDL_Color c = canvas.At(w.x, w.y);
        return c.r > 200 && c.g > 200 && c.b > 200;
    };
    Press("home.classic");
    ASSERT_TRUE(layer.PointerDown({300, 300}));
    layer.Drag({420, 380});
    Seconds(0.5f);  // the arrow fades in and follows the snake
    Draw();
    // A reference, so the check after the release reads the arrow's position as it is then.
    const ArrowPicture& arrow = layer.arrowImage;
    ASSERT_TRUE(arrow.Visible());
    EXPECT_TRUE(bright(arrow.position)) << "the arrow is drawn white where it stands";
    Save("arrow");
    layer.PointerUp();
    // The canvas keeps the old picture until something is drawn over it, so a new frame is needed
    // before checking that the arrow is gone.
    Draw();
    EXPECT_FALSE(bright(arrow.position)) << "and goes with the finger";

    // The fixed joystick for the right hand.
    game.prefs.Set(kJoystickControlMode, 1);
    game.prefs.Set(kJoystickControlHand, 0);
    // The settings changed while the match was already running. Hiding and showing the canvas
    // makes it take them up and set out the joystick anew.
    gm.screens.InGameJoystickCanvas.Hide();
    gm.screens.InGameJoystickCanvas.Show();
    FixedJoystick& stick = *layer.rightJoyStick;
    ASSERT_TRUE(layer.PointerDown(stick.basePosition + engine::float2{stick.movementRange * 0.5f, 0}));
    // Drags straight up to three times the stick's range. The value is held to length 1, so it
    // reads 0, 1 and not 0, 3. The x of exactly 0 shows that the half range to the right, where
    // the press began, leaves no trace.
    layer.Drag(stick.basePosition + engine::float2{0, stick.movementRange * 3});
    for (int i = 0; i < 3; ++i) Draw();
    EXPECT_TRUE(bright(stick.stickPosition));
    EXPECT_NEAR(stick.Value().y, 1, 1e-5f);
    EXPECT_EQ(stick.Value().x, 0);
    EXPECT_LT(layer.sprintButton.center.x, kWidth / 2.0f) << "the sprint control moved to the left";
    Save("joystick");
}

} // namespace

namespace {

// Walks the publisher's panels with real clicks on drawn buttons, so each panel must have eased in
// before its buttons are pressed. That is why frames are drawn between two clicks on different
// panels within a step.
TEST_F(ScreenPicturesTest, ThePublisherPanelsAreReachedByTheirDrawnButtonsAndDrawOnlyTextsOfTheTable) {
    ReachHome();
    input.isOverWidget = [this](engine::float2 p) { return screens.IsOverWidget(p); };
    std::vector<std::string> unlisted;
    screens.AuditTexts(&unlisted);
    // Opens a panel by sending its event through the global event manager, for the panels that
    // this walk does not reach by a button.
    const auto raise = [](ClientEventType type, const ClientEventParam& param = EmptyClientEventParam()) {
        GlobalObject<EventManager>::Instance().DispatchClientEvent(type, param);
    };
    // The expected buttons depend on the channel being built. The email panel itself is raised by
    // an event further down, so it is checked whether or not its button is shown.
    const bool email = RulesOf(Version::Channel()).showsEmailButton;
    std::set<std::string> settingsButtons = {"pubsettings.close", "pubsettings.agreement", "pubsettings.privacy",
                                             "pubsettings.idcard", "pubsettings.moregames"};
    if (email) settingsButtons.insert("pubsettings.email");
    struct Shot {
        std::string name;
        std::function<void()> reach;
        std::set<std::string> buttons;
    };
    for (int i = 0; i < 6; ++i) Draw();
    const std::vector<Shot> shots = {
        {"pubsettings", [this] { Click("publisher.settings"); }, settingsButtons},
        {"agreement", [this] { Click("pubsettings.agreement"); }, {"agreement.close", "agreement.next"}},
        {"agreementNext", [this] { Click("agreement.next"); }, {"agreement.close", "agreement.previous"}},
        {"privacy",
         [this] {
             Click("agreement.close");
             for (int i = 0; i < 6; ++i) Draw();
             Click("pubsettings.privacy");
         },
         {"privacy.close", "privacy.next"}},
        {"idcard",
         [this] {
             Click("privacy.close");
             for (int i = 0; i < 6; ++i) Draw();
             Click("pubsettings.idcard");
             for (int i = 0; i < 6; ++i) Draw();
             // The click puts the keyboard on the number field, so the text typed next goes there.
             Click("idcard.number");
             game.screenStack.TypeText("11010519491231002X");
             Click("idcard.check");
         },
         {"idcard.close", "idcard.number", "idcard.check"}},
        {"idcardRefused",
         [this] {
             Click("idcard.number");
             // Replaces only the last character, X by 5, so the number differs from the one before
             // in that place alone. Both steps expect the same buttons; what they add is the text
             // audit and a picture of each outcome.
             ASSERT_TRUE(game.screenStack.Backspace());
             game.screenStack.TypeText("5");
             Click("idcard.check");
         },
         {"idcard.close", "idcard.number", "idcard.check"}},
        {"email",
         [&] {
             Click("idcard.close");
             for (int i = 0; i < 6; ++i) Draw();
             // Raised while the settings panel is still open, so the email panel lies over it. The
             // next step closes the two in turn, the upper one first.
             raise(ClientEventType::OpenEmailPanel);
             for (int i = 0; i < 6; ++i) Draw();
             Click("email.copy");
         },
         {"email.close", "email.copy"}},
        {"notenough",
         [&] {
             Click("email.close");
             for (int i = 0; i < 6; ++i) Draw();
             Click("pubsettings.close");
             for (int i = 0; i < 6; ++i) Draw();
             raise(ClientEventType::ShowNotEnoughMoneyPanel);
         },
         {"notenough.close", "notenough.ad"}},
        {"freeskin",
         [&] {
             Click("notenough.close");
             for (int i = 0; i < 6; ++i) Draw();
             // Set by hand because no mode button was pressed on the way here, while closing this
             // panel later leads on into a match.
             KavenTool::GameMode = 1;
             raise(ClientEventType::OpenFreeSkinPanel);
         },
         {"freeskin.close", "freeskin.toggle"}},
        {"freeskinClaim", [this] { Click("freeskin.toggle"); }, {"freeskin.claim", "freeskin.toggle"}},
        {"tip",
         [&] {
             // With the toggle on, the panel offers claim in place of close, so it is switched
             // back before the panel can be closed.
             Click("freeskin.toggle");
             for (int i = 0; i < 6; ++i) Draw();
             Click("freeskin.close");
             ASSERT_TRUE(RunUntilScreen("match", 4));
             // The sentence is built from the string table with 60 filled in, so it should pass
             // the audit of texts like any other.
             raise(ClientEventType::OpenGameTip, {std::string(game.strings.Format("tip.survived", {"60"}))});
         },
         {"tip.close"}},
        {"tipClosed",
         [this] {
             Click("tip.close");
             ASSERT_EQ(Current(), "match");
         },
         {}},
    };
    for (const Shot& s : shots) {
        s.reach();
        if (HasFatalFailure()) return;
        for (int i = 0; i < 6; ++i) Draw();
        std::set<std::string> drawn = ButtonNames();
        // The match's home button turns up some time after the start and would make the result
        // depend on timing. It is left out along with the ad buttons, and so the last step can
        // expect an empty set with the match on screen.
        std::erase_if(drawn, [](const std::string& n) { return n.starts_with("match.") || n.starts_with("ad."); });
        EXPECT_EQ(drawn, s.buttons) << s.name;
        EXPECT_TRUE(unlisted.empty()) << s.name << " drew a text that is not in the string table: " << unlisted.front();
        unlisted.clear();
        // The prefix keeps these pictures apart from those of the other walk, which go to the same
        // folder.
        Save("publisher_" + s.name);
    }
}

} // namespace
