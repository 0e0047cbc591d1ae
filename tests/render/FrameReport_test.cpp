// The frame-time report: the figures it shows are the means and worsts of the frames it was given,
// and it draws in the bottom-left corner only while it is shown.
#include <SDL.h>
#include <gtest/gtest.h>

#include "render/FrameReport.h"
#include "render/SdlHandles.h"

namespace {

constexpr int kWidth = 640, kHeight = 360;

// Pixels of the bottom-left quarter that are not the cleared black.
int LitCorner(SDL_Surface& surface) {
    int lit = 0;
    for (int y = kHeight / 2; y < kHeight; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface.pixels) + y * surface.pitch);
        for (int x = 0; x < kWidth / 2; ++x) lit += (row[x] & 0xffffff) != 0;
    }
    return lit;
}

} // namespace

TEST(FrameReport, ShowsTheMeanAndWorstOfTheLastHalfSecond) {
    render::FrameReport report("software");
    EXPECT_TRUE(report.Text().empty());
    // 24 frames of 20 ms, then a slow one (40 ms) with 30 ms of drawing in it.
    for (int i = 0; i < 24; ++i) report.Add({20, 3, 2, 1});
    EXPECT_TRUE(report.Text().empty()) << "under half a second is not reported yet";
    report.Add({40, 24, 4, 2});
    const std::string& text = report.Text();
    EXPECT_NE(text.find("frame 20.8 ms (worst 40.0), 48 fps"), std::string::npos) << text;
    EXPECT_NE(text.find("drawing 7.0 ms (worst 30.0)"), std::string::npos) << text;
    EXPECT_NE(text.find("arena 3.8, screens 2.1, present 1.0, software"), std::string::npos) << text;
}

TEST(FrameReport, DrawsInTheCornerOnlyWhileShown) {
    const render::SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888));
    const render::RendererPtr renderer(SDL_CreateSoftwareRenderer(surface.get()));
    ASSERT_TRUE(renderer);
    render::FrameReport report("software");
    for (int i = 0; i < 40; ++i) report.Add({16.7, 4, 2, 1});
    const auto Frame = [&] {
        SDL_SetRenderDrawColor(renderer.get(), 0, 0, 0, 255);
        SDL_RenderClear(renderer.get());
        report.Draw(renderer.get(), kWidth, kHeight);
        SDL_RenderFlush(renderer.get());
        return LitCorner(*surface);
    };
    EXPECT_EQ(Frame(), 0);
    report.shown = true;
    EXPECT_GT(Frame(), 200);
}
