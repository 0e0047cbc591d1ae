// The game drawn at the window sizes players use, a small landscape, the usual, a portrait phone and
// a full-HD screen: at each, every text of the screens sits inside the window, no two texts of a
// screen run into each other and no name on a board is cut; the names over the snakes stay inside
// the picture; in a duel every head is drawn whole, inside the window and clear of the board and
// the clock. The pictures are kept under screenshots/ in the build folder.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/ScreenFit.h"
#include "app/Screenshot.h"
#include "controls/CameraManager.h"
#include "controls/ControlsInput.h"
#include "core/PrefKeys.h"
#include "food/FoodSpawner.h"
#include "render/GameRenderer.h"
#include "render/ScreensFixture.h"
#include "render/screens/HudLayout.h"
#include "render/ui/ScreenRenderer.h"
#include "snake/Components.h"

namespace {

struct Size {
    int w, h;
};

// A screen of another part of the game, so that home shows the button that opens it.
class ElsewhereScreen final : public Screen {
public:
    explicit ElsewhereScreen(std::string name) : Screen(std::move(name), 30, true) {}
    [[nodiscard]] bool IsUp() const override { return false; }
    void Controls(std::vector<ScreenControl>&) override {}
    BackResult Back() override { return BackResult::None; }
};

std::string SizeName(const Size& s) { return std::to_string(s.w) + "x" + std::to_string(s.h); }

bool Overlap(const render::ui::Rect& a, const render::ui::Rect& b) {
    // A pixel of slack: neighbouring texts may touch.
    return a.x + 1 < b.x + b.w && b.x + 1 < a.x + a.w && a.y + 1 < b.y + b.h && b.y + 1 < a.y + a.h;
}

struct WindowSizesTest : ScreensTest, testing::WithParamInterface<Size> {
    WindowSizesTest() {
        BuildCamera(game);
        input.SetWindowSize(static_cast<float>(W()), static_cast<float>(H()));
        app::FitGameToWindow(game, W(), H());
    }
    [[nodiscard]] int W() const { return GetParam().w; }
    [[nodiscard]] int H() const { return GetParam().h; }

    // A few display frames of the arena and the screens, so that the layers have eased in.
    void Draw(int frames = 6) {
        for (int i = 0; i < frames; ++i) {
            arena.Draw(canvas.Renderer(), game, arena.ViewOf(game, W(), H()));
            screens.Draw(game, W(), H(), 1.0f / 20, nullptr);
        }
    }

    // What must hold of the picture on screen now, called `shot`.
    void Check(const std::string& shot) {
        Draw();
        SCOPED_TRACE(shot + " at " + SizeName(GetParam()));
        const auto& texts = screens.Texts();
        ASSERT_FALSE(texts.empty());
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const render::ui::DrawnText& t = texts[i];
            EXPECT_GE(t.rect.x, 0) << t.text;
            EXPECT_GE(t.rect.y, 0) << t.text;
            EXPECT_LE(t.rect.x + t.rect.w, W() + 0.5f) << t.text;
            EXPECT_LE(t.rect.y + t.rect.h, H() + 0.5f) << t.text;
            EXPECT_FALSE(t.cut) << "\"" << t.text << "\" is cut on " << t.screen;
            for (std::size_t j = i + 1; j < texts.size(); ++j) {
                if (texts[j].screen != t.screen) continue;  // a card stands over the layers under it
                EXPECT_FALSE(Overlap(t.rect, texts[j].rect))
                    << "\"" << t.text << "\" runs into \"" << texts[j].text << "\" on " << t.screen;
            }
        }
        // The name of a snake whose head is in the picture is in the picture too.
        for (const render::GameRenderer::DrawnName& n : arena.Names()) {
            const auto head = arena.HeadOf(n.snakeId);
            if (!head || head->center.x < 0 || head->center.y < 0 || head->center.x > W() || head->center.y > H()) continue;
            EXPECT_GE(n.rect.y, -0.5f) << "snake " << n.snakeId;
            EXPECT_GE(n.rect.x, -0.5f) << "snake " << n.snakeId;
            EXPECT_LE(n.rect.x + n.rect.w, W() + 0.5f) << "snake " << n.snakeId;
            EXPECT_LE(n.rect.y + n.rect.h, H() + 0.5f) << "snake " << n.snakeId;
        }
        const auto dir = std::filesystem::current_path() / "screenshots";
        std::filesystem::create_directories(dir);
        IMG_SavePNG(canvas.Surface(), (dir / ("size-" + shot + "-" + SizeName(GetParam()) + ".png")).string().c_str());
    }

    // Every living head drawn whole inside the window and clear of the duel's board and clock.
    void CheckDuelHeads() {
        const render::ui::Rect board = render::screens::DuelBoardRect(static_cast<float>(W()), static_cast<float>(H()));
        const render::ui::Rect clock = render::screens::DuelClockRect(static_cast<float>(W()), static_cast<float>(H()));
        int seen = 0;
        for (const auto& s : spawner.snakes) {
            if (!s || s->isDestroyed) continue;
            const auto head = arena.HeadOf(s->snakeId);
            ASSERT_TRUE(head) << s->snakeName << " is not in the picture";
            const float r = head->diameter * 0.5f;
            const render::ui::Rect ball{head->center.x - r, head->center.y - r, 2 * r, 2 * r};
            EXPECT_GE(ball.x, 0) << s->snakeName;
            EXPECT_GE(ball.y, 0) << s->snakeName;
            EXPECT_LE(ball.x + ball.w, W()) << s->snakeName;
            EXPECT_LE(ball.y + ball.h, H()) << s->snakeName;
            EXPECT_FALSE(Overlap(ball, board)) << s->snakeName << " is under the board";
            EXPECT_FALSE(Overlap(ball, clock)) << s->snakeName << " is under the clock";
            ++seen;
        }
        EXPECT_GE(seen, 2);
    }

    ControlsInput input{layer};
    render::OffscreenCanvas canvas{GetParam().w, GetParam().h};
    render::GameRenderer arena{canvas.Renderer()};
    render::ui::ScreenRenderer screens{canvas.Renderer()};
};

TEST_P(WindowSizesTest, EveryScreenFitsItsTextsAndTheDuelKeepsItsSnakesInView) {
    ReachHome();
    Check("home");
    Press("home.achievements");
    Seconds(1.5f);
    Check("localBoard");
    Press("leaderboard.close");

    Press("home.classic");
    Seconds(4);
    Check("classic");
    KillPlayer();
    Check("gameover");
    Press("gameover.home");
    ASSERT_TRUE(RunUntilScreen("home", 5));
    Press("home.leaderboard");
    Frames(2);
    Check("boards");
    Press("boards.close");

    Press("home.team");
    Press("teams.three");
    ASSERT_TRUE(RunUntilScreen("match", 4));
    Seconds(4);
    Check("team3");
    EXPECT_FALSE(arena.Names().empty());
    for (const render::GameRenderer::DrawnName& n : arena.Names()) {
        const auto& snake = spawner.snakes[static_cast<std::size_t>(n.snakeId)];
        if (snake && !game.world.Has<BabySnakeData>(snake->snakeHead)) {
            EXPECT_TRUE(n.badge) << snake->snakeName;
        }
    }
    KillPlayer();
    Press("gameover.home");
    ASSERT_TRUE(RunUntilScreen("home", 5));

    Press("home.duel");
    ASSERT_TRUE(RunUntil([this] { return Parts().clock; }, 8));
    Seconds(1.5f);
    Check("duel");
    // The fight, looked at now and then for 20 s: the heads reach the field's edges, and a lost
    // life is continued.
    for (int look = 0; look < 20; ++look) {
        if (Current() == "duelresult") {
            if (look > 0 && !stack.Press("duelresult.continue")) break;
            Seconds(3);
        }
        Seconds(1);
        Draw(1);
        if (Parts().clock) CheckDuelHeads();
        if (HasFatalFailure()) return;
    }
    if (Current() != "duelresult") {
        ASSERT_TRUE(spawner.playerSnake);
        KillPlayer();
    }
    Check("duelresult");

    // The records card and the drawer, over the home screen.
    Press("duelresult.home");
    ASSERT_TRUE(RunUntilScreen("home", 5));
    Press("home.records");
    Check("records");
    Press("records.close");
    Press("home.gear");
    Seconds(1.1f);
    Check("drawer");
    // The card of the other game, from the drawer.
    Press("home.promo");
    Check("promo");
    Press("promo.close");

    // With every screen the home buttons open, the drawer in and out.
    std::vector<std::unique_ptr<ElsewhereScreen>> others;
    for (const char* name : {"bundle"}) {
        others.push_back(std::make_unique<ElsewhereScreen>(name));
        stack.Register(*others.back());
    }
    Frames(1);
    Check("drawer-full");
    Press("home.gear");
    Seconds(1.1f);
    Check("home-full");
    for (const auto& s : others) stack.Unregister(*s);
}

TEST_P(WindowSizesTest, TheCustomisationScreenAndTheEggQuestionFitTheirTexts) {
    ReachHome();
    Press("home.skins");
    Check("skins");
    Press("skins.masks");
    Press("masks.tab.1");
    Check("masksCharacters");
    Press("masks.tab.5");
    Press("masks.icon.9");
    Check("maskBuy");
    Press("masks.buy.no");
    // The three lines that say which achievement opens a pro mask.
    Press("masks.tab.4");
    Press("masks.icon.7");
    Check("lockedProMask");
}

TEST_P(WindowSizesTest, TheDailyPanelTheFallingGiftsAndTheBundleOfferFitTheirTexts) {
    ReachHome();
    // One gift drops at once and another 3 s later.
    Seconds(3.5f);
    Check("gifts");
    Press("home.daily");
    Seconds(0.5f);
    Check("daily");
    Press("daily.close");
    // The fourth way home from a game over stops at the offer; its close comes 2 s later.
    game.prefs.Set(kGameOverCount, 3);
    Press("home.classic");
    if (Current() == "freeskin") Press("freeskin.close");
    ASSERT_TRUE(RunUntilScreen("match", 4));
    KillPlayer();
    Press("gameover.home");
    Seconds(2.1f);
    ASSERT_EQ(Current(), "bundle");
    Check("bundleOffer");
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowSizesTest,
                         testing::Values(Size{640, 360}, Size{1280, 720}, Size{720, 1280}, Size{1920, 1080}),
                         [](const testing::TestParamInfo<Size>& param) { return std::string("w").append(SizeName(param.param)); });

} // namespace
