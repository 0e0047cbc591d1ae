/*
 * Fixed seeds make the statistical checks on engine::Random repeatable: hard bounds are asserted
 * per draw, while shares and extremes are judged only over many draws.
 */
#include <gtest/gtest.h>

#include <array>

#include "engine/Random.h"

namespace {

TEST(Random, SameSeedSameDraws) {
    engine::Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const std::uint32_t x = a.Next();
        EXPECT_EQ(x, b.Next());
        // One differing draw in 100 is enough, because two seeds may agree on single values.
        differs |= x != c.Next();
    }
    EXPECT_TRUE(differs);
}

TEST(Random, IntegerRangesAreHalfOpen) {
    engine::Random r(7);
    std::array<int, 5> seen{};
    for (int i = 0; i < 5000; ++i) {
        const int v = r.Range(2, 7);
        ASSERT_GE(v, 2);
        ASSERT_LT(v, 7);
        ++seen[static_cast<std::size_t>(v - 2)];
    }
    // 5000 draws over five values give about 1000 apiece, so 800 leaves a fifth for chance.
    for (int n : seen) EXPECT_GT(n, 800) << "every value of the range is drawn about equally often";
    EXPECT_EQ(r.Range(4, 4), 4);
    for (int i = 0; i < 200; ++i) {
        const int v = r.Range(5, 2);  // reversed: (2, 5]
        EXPECT_GT(v, 2);
        EXPECT_LE(v, 5);
    }
    for (int i = 0; i < 200; ++i) EXPECT_EQ(r.Range(0, 1), 0);
}

TEST(Random, FloatRangesIncludeBothEnds) {
    engine::Random r(9);
    float lo = 1, hi = 0;
    for (int i = 0; i < 200000; ++i) {
        const float v = r.Range(-3.0f, 3.0f);
        ASSERT_GE(v, -3.0f);
        ASSERT_LE(v, 3.0f);
        const float u = r.Value();
        lo = std::min(lo, u);
        hi = std::max(hi, u);
    }
    // A window of 1e-4 expects about 20 hits in 200000 uniform draws, so missing it by chance is
    // very unlikely.
    EXPECT_LT(lo, 1e-4f);
    EXPECT_GT(hi, 1 - 1e-4f);
}

TEST(Random, DiscAndBallPointsAreUniform) {
    engine::Random r(11);
    int inner2 = 0, inner3 = 0;
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
        const engine::float2 p = r.InsideUnitCircle();
        ASSERT_LE(engine::LengthSq(p), 1.0f);
        if (engine::Length(p) < 0.5f) ++inner2;  // area share 1/4
        const engine::float3 q = r.InsideUnitSphere();
        ASSERT_LE(engine::LengthSq(q), 1.0f);
        if (engine::Length(q) < 0.5f) ++inner3;  // volume share 1/8
    }
    // Scaling a random direction by an unweighted uniform radius would put half the points within
    // 0.5, far outside these tolerances.
    EXPECT_NEAR(inner2 / double(n), 0.25, 0.02);
    EXPECT_NEAR(inner3 / double(n), 0.125, 0.015);
}

} // namespace
