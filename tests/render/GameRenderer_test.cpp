// Real frames of the arena drawn offscreen by the software renderer, checked where it matters: the
// player's head in the middle of the view in its own colour, the crown on the leader, a mask on a
// masked head, motion between two simulation frames, and a match that drawing never changes. The
// pictures are kept in screenshots/ in the build folder.
#include "render/GameRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "controls/CameraManager.h"
#include "engine/Components.h"
#include "engine/World.h"
#include "food/FoodSpawner.h"
#include "render/Pictures.h"
#include "app/Screenshot.h"
#include "snake/Components.h"
#include "snake/ECSSnake.h"
#include "snake/SnakeSpawner.h"

namespace {

constexpr int kWidth = 960, kHeight = 540;

class GameRendererTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    static void TearDownTestSuite() { SDL_Quit(); }

    static GameOptions Options(std::uint64_t seed = 7) {
        GameOptions o;
        o.seed = seed;
        return o;
    }

    // Draws the game through `view` (the camera's when none is given) and keeps the picture.
    static void DrawAndKeep(render::OffscreenCanvas& canvas, render::GameRenderer& renderer, const Game& game,
                            const std::string& name, std::optional<render::View> view = {}, float alpha = 1) {
        const render::View v = view ? *view : renderer.ViewOf(game, canvas.Width(), canvas.Height(), alpha);
        renderer.Draw(canvas.Renderer(), game, v, alpha);
        SDL_RenderPresent(canvas.Renderer());
        const auto dir = std::filesystem::current_path() / "screenshots";
        std::filesystem::create_directories(dir);
        std::string error;
        EXPECT_TRUE(canvas.SavePng(dir / (name + ".png"), error)) << error;
    }

    static const Material* BallMaterial(const Game& game, engine::Entity owner) {
        const auto* link = game.world.TryGet<SnakeBallColorData>(owner);
        if (link == nullptr) return nullptr;
        const auto* look = game.world.TryGet<RenderMaterial>(link->snakeBallEntity);
        return look != nullptr ? SnakeSpawner::Instance->materials.Get(look->material) : nullptr;
    }

    static engine::float2 HeadPosition(const Game& game, const ECSSnake& snake) {
        return engine::XZ(game.world.Get<engine::Translation>(snake.snakeHead).value);
    }

    // The view of the picture's size centred on a world point.
    static render::View ViewAt(engine::float2 center, float halfSize = 30) {
        render::View v;
        v.center = center;
        v.halfSize = halfSize;
        v.width = kWidth;
        v.height = kHeight;
        return v;
    }

    // Fraction of the pixels in a square of `half` pixels around `at` for which `test` holds.
    template <class F>
    static float Share(const SDL_Surface& s, SDL_FPoint at, int half, F&& test) {
        int hits = 0, all = 0;
        for (int y = static_cast<int>(at.y) - half; y <= static_cast<int>(at.y) + half; ++y) {
            for (int x = static_cast<int>(at.x) - half; x <= static_cast<int>(at.x) + half; ++x) {
                if (x < 0 || y < 0 || x >= s.w || y >= s.h) continue;
                ++all;
                if (test(render::PixelAt(s, x, y))) ++hits;
            }
        }
        return all == 0 ? 0.0f : static_cast<float>(hits) / static_cast<float>(all);
    }

    // The middle of a drawn head is the head's own colour, shaded (the eyes sit off the middle).
    static void ExpectHeadColour(const render::OffscreenCanvas& canvas, const Game& game, const ECSSnake& snake,
                                 const render::GameRenderer::DrawnHead& head) {
        const Material* color = BallMaterial(game, snake.snakeHead);
        ASSERT_NE(color, nullptr);
        const SDL_Color pixel =
            render::PixelAt(*canvas.Surface(), static_cast<int>(head.center.x), static_cast<int>(head.center.y));
        EXPECT_NEAR(pixel.r, color->color.r * 0.87f * 255, 40);
        EXPECT_NEAR(pixel.g, color->color.g * 0.87f * 255, 40);
        EXPECT_NEAR(pixel.b, color->color.b * 0.87f * 255, 40);
    }

    // The first living bot for which `want` holds.
    template <class F>
    static const ECSSnake* FindBot(F&& want) {
        for (const auto& s : SnakeSpawner::Instance->snakes) {
            if (s && !s->isDestroyed && !s->isPlayerSnake && want(*s)) return s.get();
        }
        return nullptr;
    }
};

// In a classic or team match the camera keeps the player's head in the middle of the picture.
TEST_F(GameRendererTest, MatchesShowThePlayersHeadInTheMiddleInItsColour) {
    for (const char* mode : {"classic", "team2", "team3"}) {
        SCOPED_TRACE(mode);
        render::ScreenshotSession session(Options(), mode);
        session.Play(150);
        const Game& game = session.GetGame();
        const auto& player = SnakeSpawner::Instance->playerSnake;
        ASSERT_TRUE(player && !player->isDestroyed) << "the autopilot should live for a few seconds";

        render::OffscreenCanvas canvas(kWidth, kHeight);
        ASSERT_TRUE(canvas.IsReady());
        render::GameRenderer renderer(canvas.Renderer());
        DrawAndKeep(canvas, renderer, game, mode);

        const auto head = renderer.HeadOf(player->snakeId);
        ASSERT_TRUE(head);
        EXPECT_NEAR(head->center.x, kWidth / 2.0f, 3);
        EXPECT_NEAR(head->center.y, kHeight / 2.0f, 3);
        // Balls are drawn a comfortable size: 4 to 9 % of the picture's height.
        EXPECT_GT(head->diameter, kHeight * 0.04f);
        EXPECT_LT(head->diameter, kHeight * 0.09f);
        ExpectHeadColour(canvas, game, *player, *head);

        // Three draw calls at most for the whole arena, and the off-screen field is left out.
        const render::FrameStats& stats = renderer.Stats();
        EXPECT_LE(stats.drawCalls, 3);
        EXPECT_GT(stats.balls, player->snakePieces);
        EXPECT_GT(stats.orbs, 0);
        EXPECT_LT(stats.orbs, 600);
        EXPECT_GE(stats.labels, 1);
    }
}

// A duel shows its whole field from the duel camera: the player and the three bots are all in the
// picture once the fight is on.
TEST_F(GameRendererTest, ADuelShowsTheWholeField) {
    render::ScreenshotSession session(Options(), "duel");
    session.Play(240);
    const Game& game = session.GetGame();
    const auto& player = SnakeSpawner::Instance->playerSnake;
    ASSERT_TRUE(player);

    render::OffscreenCanvas canvas(kWidth, kHeight);
    render::GameRenderer renderer(canvas.Renderer());
    const render::View view = renderer.ViewOf(game, kWidth, kHeight);
    // The camera stands so that the field fills the part of the picture the board and clock leave.
    EXPECT_EQ(view.center, engine::XZ(FoodSpawner::Instance->DuelCameraPosition()));
    EXPECT_FLOAT_EQ(view.halfSize, game.config.camera.duelSize);
    DrawAndKeep(canvas, renderer, game, "duel");

    int inPicture = 0;
    for (const auto& s : SnakeSpawner::Instance->snakes) {
        if (!s || s->isDestroyed) continue;
        const auto head = renderer.HeadOf(s->snakeId);
        ASSERT_TRUE(head) << s->snakeName;
        EXPECT_GE(head->center.x, 0);
        EXPECT_LT(head->center.x, kWidth);
        EXPECT_GE(head->center.y, 0);
        EXPECT_LT(head->center.y, kHeight);
        ++inPicture;
    }
    EXPECT_GE(inPicture, 2);
    if (!player->isDestroyed) {
        const auto head = renderer.HeadOf(player->snakeId);
        ASSERT_TRUE(head);
        ExpectHeadColour(canvas, game, *player, *head);
    }
}

// A long snake looks long: as the player grows the view widens, but more slowly than the body, so
// the head is drawn bigger; and a portrait picture shows the balls as big as a landscape one of the
// same shorter side, with more of the arena along its length.
TEST_F(GameRendererTest, ABiggerSnakeIsDrawnBiggerAndThePortraitScaleFollowsTheShorterSide) {
    render::ScreenshotSession session(Options(), "classic");
    session.Play(60);
    Game& game = session.GetGame();
    auto player = SnakeSpawner::Instance->playerSnake;
    ASSERT_TRUE(player);
    render::OffscreenCanvas canvas(kWidth, kHeight);
    render::GameRenderer renderer(canvas.Renderer());
    const auto headNow = [&](render::OffscreenCanvas& c, render::GameRenderer& r) {
        r.Draw(c.Renderer(), game, r.ViewOf(game, c.Width(), c.Height()));
        const auto head = r.HeadOf(player->snakeId);
        EXPECT_TRUE(head);
        return head ? head->diameter : 0.0f;
    };
    const float small = headNow(canvas, renderer);
    const float viewBefore = game.camera.orthographicSize;
    render::OffscreenCanvas portrait(kHeight, kWidth);
    render::GameRenderer portraitRenderer(portrait.Renderer());
    EXPECT_NEAR(headNow(portrait, portraitRenderer), small, 0.5f) << "the shorter side sets the scale";
    EXPECT_GT(portraitRenderer.ViewOf(game, kHeight, kWidth).HalfHeight(), renderer.ViewOf(game, kWidth, kHeight).HalfHeight());

    player->IncreasePoints(30000);
    session.Play(150);
    ASSERT_FALSE(player->isDestroyed);
    const float scale = player->GetSnakeScale();
    ASSERT_GT(scale, 2.5f);
    const float big = headNow(canvas, renderer);
    EXPECT_GT(game.camera.orthographicSize, viewBefore * 1.4f) << "the view widens";
    EXPECT_LT(game.camera.orthographicSize, viewBefore * scale * 0.8f) << "more slowly than the body";
    EXPECT_GT(big, small * 1.4f) << "the head is drawn bigger";
    DrawAndKeep(canvas, renderer, game, "long-snake");
}

TEST_F(GameRendererTest, TheLeaderWearsTheCrownAboveItsHead) {
    render::ScreenshotSession session(Options(3), "classic");
    session.Play(300);
    const Game& game = session.GetGame();
    const SnakeSpawner& spawner = *SnakeSpawner::Instance;
    const ECSSnake* leader = nullptr;
    for (const auto& s : spawner.snakes) {
        if (!s || s->isDestroyed) continue;
        const auto* link = game.world.TryGet<SnakeCrownData>(s->snakeHead);
        const auto* look = link != nullptr ? game.world.TryGet<RenderMaterial>(link->crownEntity) : nullptr;
        if (look != nullptr && look->material == spawner.crown->id) leader = s.get();
    }
    ASSERT_NE(leader, nullptr) << "the scoreboard crowns someone within ten seconds";

    render::OffscreenCanvas canvas(kWidth, kHeight);
    render::GameRenderer renderer(canvas.Renderer());
    DrawAndKeep(canvas, renderer, game, "crown", ViewAt(HeadPosition(game, *leader)));
    const auto head = renderer.HeadOf(leader->snakeId);
    ASSERT_TRUE(head);
    const SDL_FPoint above{head->center.x, head->center.y - head->diameter * 0.78f};
    const auto gold = [](SDL_Color c) { return c.r > 190 && c.g > 130 && c.b < 110; };
    EXPECT_GT(Share(*canvas.Surface(), above, static_cast<int>(head->diameter * 0.3f), gold), 0.25f);

    // Nobody else wears one: the same spot over another head, out of the leader's view and in no
    // gold of its own, shows no gold.
    const engine::float2 leaderAt = HeadPosition(game, *leader);
    const auto goldColours = [](const ECSSnake& s) {
        if (!s.colorTemplate) return false;
        return std::any_of(s.colorTemplate->colors.begin(), s.colorTemplate->colors.end(),
                           [](const Color& c) { return c.r > 0.74f && c.g > 0.5f && c.b < 0.44f; });
    };
    const ECSSnake* other = FindBot([&](const ECSSnake& s) {
        return &s != leader && !goldColours(s) && engine::Distance(HeadPosition(game, s), leaderAt) > 60;
    });
    ASSERT_NE(other, nullptr);
    DrawAndKeep(canvas, renderer, game, "no-crown", ViewAt(HeadPosition(game, *other)));
    const auto otherHead = renderer.HeadOf(other->snakeId);
    ASSERT_TRUE(otherHead);
    const SDL_FPoint overOther{otherHead->center.x, otherHead->center.y - otherHead->diameter * 0.78f};
    EXPECT_LT(Share(*canvas.Surface(), overOther, static_cast<int>(otherHead->diameter * 0.3f), gold), 0.05f);
}

TEST_F(GameRendererTest, AMaskedHeadShowsItsPictureAndAPlainOneItsEyes) {
    render::ScreenshotSession session(Options(11), "");
    session.Play(240);
    const Game& game = session.GetGame();
    const ECSSnake* masked = FindBot([](const ECSSnake& s) { return !s.defaultMask; });
    // An opaque one: a see-through head shows the floor through its colour.
    const ECSSnake* plain = FindBot([&](const ECSSnake& s) {
        const Material* m = BallMaterial(game, s.snakeHead);
        return s.defaultMask && m != nullptr && m->color.a == 1;
    });
    ASSERT_NE(masked, nullptr) << "one bot in four wears a mask";
    ASSERT_NE(plain, nullptr);

    render::OffscreenCanvas canvas(kWidth, kHeight);
    render::GameRenderer renderer(canvas.Renderer());
    const auto ballColour = [&](const ECSSnake& s) {
        const Material* m = BallMaterial(game, s.snakeHead);
        return m != nullptr ? m->color : Color{};
    };
    // Pixels that are the head's shaded colour: most of a plain head, little of a masked one.
    const auto likeBall = [](Color c) {
        return [c](SDL_Color p) {
            const auto near = [](float want, Uint8 got) { return std::abs(want * 255 * 0.85f - got) < 45; };
            return near(c.r, p.r) && near(c.g, p.g) && near(c.b, p.b);
        };
    };
    const auto whiteOrBlack = [](SDL_Color p) {
        return (p.r > 215 && p.g > 215 && p.b > 215) || (p.r < 30 && p.g < 30 && p.b < 40);
    };

    DrawAndKeep(canvas, renderer, game, "mask", ViewAt(HeadPosition(game, *masked)));
    auto head = renderer.HeadOf(masked->snakeId);
    ASSERT_TRUE(head);
    const float maskedBall = Share(*canvas.Surface(), head->center, static_cast<int>(head->diameter * 0.3f), likeBall(ballColour(*masked)));

    DrawAndKeep(canvas, renderer, game, "eyes", ViewAt(HeadPosition(game, *plain)));
    head = renderer.HeadOf(plain->snakeId);
    ASSERT_TRUE(head);
    const int half = static_cast<int>(head->diameter * 0.3f);
    const float plainBall = Share(*canvas.Surface(), head->center, half, likeBall(ballColour(*plain)));
    EXPECT_LT(maskedBall, plainBall);
    // The eyes: white and black pixels in the front half of the plain head.
    EXPECT_GT(Share(*canvas.Surface(), head->center, half, whiteOrBlack), 0.1f);
}

TEST_F(GameRendererTest, HomeScreenFollowsABotWithoutAPlayer) {
    render::ScreenshotSession session(Options(5), "");
    session.Play(200);
    const Game& game = session.GetGame();
    EXPECT_FALSE(SnakeSpawner::Instance->playerSnake);

    render::OffscreenCanvas canvas(kWidth, kHeight);
    render::GameRenderer renderer(canvas.Renderer());
    DrawAndKeep(canvas, renderer, game, "home");
    int onScreen = 0;
    for (int id = 0; id < SnakeSpawner::kSnakeSlots; ++id) {
        if (const auto head = renderer.HeadOf(id);
            head && head->center.x >= 0 && head->center.x < kWidth && head->center.y >= 0 && head->center.y < kHeight)
            ++onScreen;
    }
    EXPECT_GE(onScreen, 1) << "the camera roams after the arena's snakes";
}

// A full atlas is started afresh with what the frame needs: nothing goes missing, however many
// colours, sizes and names have come and gone.
TEST_F(GameRendererTest, AFullAtlasStartsAfreshWithoutLosingAnything) {
    render::ScreenshotSession session(Options(5), "classic");
    session.Play(200);
    const Game& game = session.GetGame();
    render::OffscreenCanvas canvas(kWidth, kHeight);
    render::GameRenderer roomy(canvas.Renderer());
    const render::View view = roomy.ViewOf(game, kWidth, kHeight);
    roomy.Draw(canvas.Renderer(), game, view);
    const render::FrameStats wanted = roomy.Stats();
    ASSERT_GT(wanted.sprites, 20);

    // Room for one frame's pictures but not for two views' worth.
    render::GameRenderer cramped(canvas.Renderer(), render::TintMode::Pretinted, 576);
    bool restarted = false;
    for (const float size : {30.0f, 60.0f, 15.0f, 340.0f, 30.0f}) {
        render::View v = view;
        v.halfSize = size;
        cramped.Draw(canvas.Renderer(), game, v);
        restarted = restarted || cramped.Stats().atlasRestarted;
    }
    EXPECT_TRUE(restarted);
    cramped.Draw(canvas.Renderer(), game, view);
    EXPECT_EQ(cramped.Stats().sprites, wanted.sprites);
    EXPECT_EQ(cramped.Stats().balls, wanted.balls);
    EXPECT_EQ(cramped.Stats().labels, wanted.labels);
}

// Drawing between simulation frames: alpha 0 shows the frame before the latest, alpha 1 the latest,
// and one half lies half-way for every drawn head.
TEST_F(GameRendererTest, DrawingPlacesHeadsBetweenTheLastTwoFrames) {
    render::ScreenshotSession session(Options(), "classic");
    render::OffscreenCanvas canvas(kWidth, kHeight);
    render::GameRenderer renderer(canvas.Renderer());
    session.Play(120);
    const Game& game = session.GetGame();
    std::vector<std::pair<int, engine::float2>> before;
    for (const auto& s : SnakeSpawner::Instance->snakes)
        if (s && !s->isDestroyed) before.emplace_back(s->snakeId, HeadPosition(game, *s));
    session.Play(1, [&](const Game& g) { renderer.Remember(g); });

    int checked = 0;
    for (const float alpha : {0.0f, 0.5f, 1.0f}) {
        const render::View view = renderer.ViewOf(game, kWidth, kHeight, alpha);
        renderer.Draw(canvas.Renderer(), game, view, alpha);
        for (const auto& [id, was] : before) {
            const auto& snake = SnakeSpawner::Instance->snakes[static_cast<std::size_t>(id)];
            const auto head = renderer.HeadOf(id);
            if (!snake || !head) continue;
            const engine::float2 now = HeadPosition(game, *snake);
            const engine::float2 drawn = view.ToWorld({head->center.x, head->center.y});
            const engine::float2 expected = engine::Lerp(was, now, alpha);
            EXPECT_NEAR(drawn.x, expected.x, 0.05f) << "snake " << id << " alpha " << alpha;
            EXPECT_NEAR(drawn.y, expected.y, 0.05f) << "snake " << id << " alpha " << alpha;
            ++checked;
        }
    }
    EXPECT_GE(checked, 3);
}

// The renderer reads the game and nothing else: a match drawn every frame plays out exactly as the
// same match never drawn.
TEST_F(GameRendererTest, DrawingNeverChangesTheMatch) {
    const auto play = [](bool draw) {
        render::ScreenshotSession session(Options(21), "classic");
        std::optional<render::OffscreenCanvas> canvas;
        std::optional<render::GameRenderer> renderer;
        if (draw) {
            canvas.emplace(320, 180);
            renderer.emplace(canvas->Renderer());
        }
        std::vector<float> trace;
        for (int frame = 0; frame < 150; ++frame) {
            session.Play(1, [&](const Game& g) {
                if (renderer) renderer->Remember(g);
            });
            const Game& game = session.GetGame();
            if (renderer) renderer->Draw(canvas->Renderer(), game, renderer->ViewOf(game, 320, 180, 0.5f), 0.5f);
        }
        const Game& game = session.GetGame();
        game.world.Each<const engine::Translation, const SnakeHeadData, const SnakePointsData>(
            [&](const engine::Translation& t, const SnakeHeadData& h, const SnakePointsData& p) {
                trace.insert(trace.end(), {static_cast<float>(h.snakeId), t.value.x, t.value.z, static_cast<float>(p.points)});
            });
        return trace;
    };
    const std::vector<float> drawn = play(true), undrawn = play(false);
    EXPECT_GT(drawn.size(), 20u);
    EXPECT_EQ(drawn, undrawn);
}

} // namespace
