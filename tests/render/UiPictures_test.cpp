// Pictures kept of what the screens draw the same way frame after frame: made the second time they
// are asked for within a few frames, never for what changes every frame, let go when no longer
// asked for, and, laid over the screen, the same pixels the direct drawing gives.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "render/ArenaRenderer.h"
#include "render/SdlHandles.h"
#include "render/ui/ScreenRenderer.h"
#include "render/ui/UiPictures.h"
#include "render/ScreensFixture.h"

namespace {

using render::ui::UiPictures;

struct Canvas {
    explicit Canvas(int w = 64, int h = 64)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888)),
          renderer(SDL_CreateSoftwareRenderer(surface.get())) {}
    [[nodiscard]] SDL_Color At(int x, int y) const {
        const Uint32 pixel = static_cast<const Uint32*>(surface->pixels)[y * (surface->pitch / 4) + x];
        SDL_Color c{};
        SDL_GetRGB(pixel, surface->format, &c.r, &c.g, &c.b);
        return c;
    }
    void Clear(SDL_Color c) {
        SDL_SetRenderDrawBlendMode(renderer.get(), SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer.get(), c.r, c.g, c.b, 255);
        SDL_RenderClear(renderer.get());
    }
    render::SurfacePtr surface;
    render::RendererPtr renderer;
};

int Difference(SDL_Color a, SDL_Color b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

TEST(UiPictures, APictureIsMadeWhenAskedForAgainSoonAndLetGoWhenNoLongerAsked) {
    Canvas canvas;
    UiPictures pictures(canvas.renderer.get());
    int painted = 0;
    const auto paint = [&] {
        ++painted;
        SDL_SetRenderDrawColor(canvas.renderer.get(), 200, 40, 40, 255);
        const SDL_Rect r{0, 0, 8, 8};
        SDL_RenderFillRect(canvas.renderer.get(), &r);
    };
    const UiPictures::Picture place{nullptr, 8, 8, 0, 0};
    // The first time: not worth a picture yet; asked for again in the next frame, it is made once.
    EXPECT_EQ(pictures.Find("steady").texture, nullptr);
    EXPECT_FALSE(pictures.WorthMaking("steady"));
    pictures.NextFrame();
    EXPECT_EQ(pictures.Find("steady").texture, nullptr);
    ASSERT_TRUE(pictures.WorthMaking("steady"));
    EXPECT_NE(pictures.Make("steady", place, UiPictures::Pixels::Copied, paint).texture, nullptr);
    pictures.NextFrame();
    EXPECT_NE(pictures.Find("steady").texture, nullptr);
    EXPECT_EQ(painted, 1);

    // A text that changes every frame is never worth a picture.
    for (int frame = 0; frame < 20; ++frame) {
        const std::string key = "count " + std::to_string(frame);
        pictures.Find(key);
        EXPECT_FALSE(pictures.WorthMaking(key)) << key;
        pictures.NextFrame();
    }
    EXPECT_EQ(pictures.Kept(), 1u);
    EXPECT_EQ(pictures.Bytes(), 8u * 8u * 4u);

    // No longer asked for: let go.
    for (int frame = 0; frame <= UiPictures::kKeepFrames; ++frame) pictures.NextFrame();
    EXPECT_EQ(pictures.Kept(), 0u);
    EXPECT_EQ(pictures.Bytes(), 0u);

    // Past the most it keeps, and larger than a picture may be, it makes none.
    const int side = 1024;
    for (int i = 0; i < 8; ++i) {
        const std::string key = "large " + std::to_string(i);
        pictures.Find(key);
        pictures.Make(key, {nullptr, side, side, 0, 0}, UiPictures::Pixels::Copied, [] {});
    }
    EXPECT_LE(pictures.Bytes(), UiPictures::kMaxBytes);
    EXPECT_EQ(pictures.Make("huge", {nullptr, UiPictures::kLargest + 1, 4, 0, 0}, UiPictures::Pixels::Copied, [] {}).texture,
              nullptr);
}

TEST(UiPictures, ABlendedPictureLaidOverTheScreenGivesWhatTheLayersGaveDrawnOneByOne) {
    Canvas direct, kept;
    const SDL_Color backdrops[] = {{10, 20, 40, 255}, {240, 200, 30, 255}};
    const auto layers = [](SDL_Renderer* r) {
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(r, 255, 255, 255, 90);
        const SDL_Rect a{0, 0, 32, 32};
        SDL_RenderFillRect(r, &a);
        SDL_SetRenderDrawColor(r, 6, 10, 22, 220);
        const SDL_Rect b{16, 16, 32, 32};
        SDL_RenderFillRect(r, &b);
    };
    UiPictures pictures(kept.renderer.get());
    pictures.Find("layers");
    pictures.NextFrame();
    pictures.Find("layers");
    const UiPictures::Picture picture =
        pictures.Make("layers", {nullptr, 48, 48, 0, 0}, UiPictures::Pixels::Blended, [&] { layers(kept.renderer.get()); });
    ASSERT_NE(picture.texture, nullptr);
    for (const SDL_Color backdrop : backdrops) {
        direct.Clear(backdrop);
        layers(direct.renderer.get());
        kept.Clear(backdrop);
        const SDL_Rect to{0, 0, 48, 48};
        SDL_RenderCopy(kept.renderer.get(), picture.texture, nullptr, &to);
        SDL_RenderFlush(direct.renderer.get());
        SDL_RenderFlush(kept.renderer.get());
        // The white layer alone, both layers, the dark one alone, and nothing.
        for (const auto& [x, y] : {std::pair{4, 4}, std::pair{20, 20}, std::pair{40, 40}, std::pair{60, 4}})
            EXPECT_LE(Difference(direct.At(x, y), kept.At(x, y)), 2) << x << "," << y;
    }
}

struct KeptScreensTest : ScreensTest {
    KeptScreensTest() : canvas(1280, 720) {}
    void Draw() {
        render::View view;
        view.width = 1280;
        view.height = 720;
        floor.DrawFloor(canvas.renderer.get(), view);
        screens.Draw(game, 1280, 720, 1.0f / 20, nullptr);
        SDL_RenderFlush(canvas.renderer.get());
    }
    Canvas canvas;
    render::ArenaRenderer floor;
    render::ui::ScreenRenderer screens{canvas.renderer.get()};
};

TEST_F(KeptScreensTest, TheHomeScreenLooksTheSameFromKeptPicturesAsDrawnDirectly) {
    ReachHome();
    // The game held, only the drawing goes on: layers eased in, the first frames drawn directly.
    screens.KeepPictures(false);
    for (int i = 0; i < 10; ++i) Draw();
    EXPECT_EQ(screens.Pictures().Kept(), 0u);
    const render::SurfacePtr direct(SDL_ConvertSurfaceFormat(canvas.surface.get(), SDL_PIXELFORMAT_RGB888, 0));
    screens.KeepPictures(true);
    for (int i = 0; i < 10; ++i) Draw();
    EXPECT_GE(screens.Pictures().Kept(), 10u) << "labels, buttons and pills are kept";

    // Everything but what pulses with the drawing's own clock (the daily button) and the gifts.
    int compared = 0;
    for (const render::ui::DrawnButton& b : screens.Buttons()) {
        if (b.name.starts_with("home.daily") || b.name.starts_with("home.gift") || b.name.starts_with("gift.")) continue;
        for (int y = static_cast<int>(b.rect.y); y < static_cast<int>(b.rect.y + b.rect.h); ++y) {
            for (int x = static_cast<int>(b.rect.x); x < static_cast<int>(b.rect.x + b.rect.w); ++x) {
                const Uint32 was = static_cast<const Uint32*>(direct->pixels)[y * (direct->pitch / 4) + x];
                SDL_Color before{};
                SDL_GetRGB(was, direct->format, &before.r, &before.g, &before.b);
                ASSERT_LE(Difference(before, canvas.At(x, y)), 8) << b.name << " at " << x << "," << y;
                ++compared;
            }
        }
    }
    EXPECT_GT(compared, 50000);
}

} // namespace
