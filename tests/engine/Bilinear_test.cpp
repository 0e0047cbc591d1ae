#include "engine/Bilinear.h"

#include <gtest/gtest.h>

namespace {

// Two by two: red and green on the top row, blue and clear white below.
engine::SurfacePtr Checker() {
    engine::SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_ARGB8888));
    auto* px = static_cast<Uint32*>(s->pixels);
    const int row = s->pitch / 4;
    px[0] = SDL_MapRGBA(s->format, 255, 0, 0, 255);
    px[1] = SDL_MapRGBA(s->format, 0, 255, 0, 255);
    px[row] = SDL_MapRGBA(s->format, 0, 0, 255, 255);
    px[row + 1] = SDL_MapRGBA(s->format, 255, 255, 255, 0);
    return s;
}

TEST(Bilinear, TexelCentresGiveTheirTexelsAndBetweenThemTheBlend) {
    const engine::SurfacePtr s = Checker();
    struct Case {
        float u, v;
        engine::Rgba expected;
    };
    for (const Case c : {
             Case{0.25f, 0.75f, {1, 0, 0, 1}},                 // top left (v runs up)
             Case{0.75f, 0.75f, {0, 1, 0, 1}},                 // top right
             Case{0.25f, 0.25f, {0, 0, 1, 1}},                 // bottom left
             Case{0.5f, 0.75f, {0.5f, 0.5f, 0, 1}},            // between the top two
             Case{0.5f, 0.5f, {0.5f, 0.5f, 0.5f, 0.75f}},      // all four alike
             Case{-3, 9, {1, 0, 0, 1}},                        // outside: the edge is held
             Case{0, 1, {1, 0, 0, 1}},
         }) {
        SCOPED_TRACE(testing::Message() << c.u << ", " << c.v);
        const engine::Rgba got = engine::SampleBilinear(s.get(), c.u, c.v);
        EXPECT_NEAR(got.r, c.expected.r, 1e-6f);
        EXPECT_NEAR(got.g, c.expected.g, 1e-6f);
        EXPECT_NEAR(got.b, c.expected.b, 1e-6f);
        EXPECT_NEAR(got.a, c.expected.a, 1e-6f);
    }
    EXPECT_EQ(engine::SampleBilinear(nullptr, 0.5f, 0.5f), engine::Rgba{});
    EXPECT_EQ(engine::SampleBilinear(s.get(), NAN, 0.5f), engine::Rgba{});
}

} // namespace
