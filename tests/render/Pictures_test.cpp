// The pictures painted at start-up and the mask emoji table.
#include "render/Pictures.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>

#include <nlohmann/json.hpp>

#include "customisation/MaskManager.h"
#include "core/Assets.h"
#include "render/MaskCatalog.h"
#include "render/Text.h"

namespace {

using render::PixelAt;

// Sum of the three channels, from 0 to 765. Alpha is left out, so callers that care about coverage
// test it separately.
int Brightness(SDL_Color c) { return c.r + c.g + c.b; }

// Keeps a copy of a picture among the test run's artefacts (screenshots/ in the build folder).
void Keep(SDL_Surface& picture, const std::string& name) {
    // The folder is relative to the working directory the test is run from. The result of saving
    // is not checked, so a picture that can't be written does not fail the test.
    const auto dir = std::filesystem::current_path() / "screenshots";
    std::filesystem::create_directories(dir);
    IMG_SavePNG(&picture, (dir / ("picture-" + name + ".png")).string().c_str());
}

TEST(Pictures, BallIsLitFromTheTopLeftWithADarkerRimAndClearCorners) {
    const render::SurfacePtr ball = render::PaintBall(64, Color{0.2f, 0.6f, 1.0f, 1.0f});
    ASSERT_TRUE(ball);
    EXPECT_EQ(PixelAt(*ball, 0, 0).a, 0);
    EXPECT_EQ(PixelAt(*ball, 63, 63).a, 0);
    EXPECT_EQ(PixelAt(*ball, 32, 32).a, 255);
    // The two points mirror each other through the centre, 12 pixels off each way. Being equally
    // far from the rim, they differ by the direction of the light and not by the rim's shade.
    EXPECT_GT(Brightness(PixelAt(*ball, 20, 20)), Brightness(PixelAt(*ball, 44, 44)) + 60);
    // Along the lit diagonal the rim is still darker than the middle.
    EXPECT_LT(Brightness(PixelAt(*ball, 32, 61)), Brightness(PixelAt(*ball, 32, 32)));
    // The colour comes through: blue leads red in the middle.
    const SDL_Color mid = PixelAt(*ball, 32, 32);
    // Unshaded, the colour has blue 255 and red 51, a lead of 204. Asking for 80 leaves room for
    // shading and highlight.
    EXPECT_GT(mid.b, mid.r + 80);

    const render::SurfacePtr seeThrough = render::PaintBall(32, Color{1, 0, 0, 0.5f});
    // Half of 255 is 127.5, so the tolerance takes either rounding.
    EXPECT_NEAR(PixelAt(*seeThrough, 16, 16).a, 128, 2);
    Keep(*render::PaintBall(128, Color{0.2f, 0.6f, 1.0f, 1.0f}), "ball");
}

TEST(Pictures, OrbHasABrightCoreInAFadingHalo) {
    const render::SurfacePtr orb = render::PaintOrb(64, Color{1.0f, 0.3f, 0.4f, 1.0f});
    ASSERT_TRUE(orb);
    // Three samples straight down from the centre, at 0, 18 and 29 pixels of a 32-pixel radius.
    const SDL_Color core = PixelAt(*orb, 32, 32), halo = PixelAt(*orb, 32, 50), far = PixelAt(*orb, 32, 61);
    EXPECT_EQ(core.a, 255);
    // The orb's own green is about 76, so a value over 150 must come from mixing in white.
    EXPECT_GT(core.g, 150);  // the core runs towards white
    EXPECT_GT(halo.a, far.a);
    EXPECT_GT(halo.r, halo.g);  // the halo keeps the orb's colour
    EXPECT_EQ(PixelAt(*orb, 0, 0).a, 0);
    Keep(*orb, "orb");
}

TEST(Pictures, CrownIsGoldOnClearGround) {
    const render::SurfacePtr crown = render::PaintCrown(64);
    ASSERT_TRUE(crown);
    int gold = 0, clear = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const SDL_Color c = PixelAt(*crown, x, y);
            if (c.a == 0) ++clear;
            // Half-covered edge pixels count neither as gold nor as clear, which is why the two
            // totals need not fill the square.
            if (c.a > 200 && c.r > 200 && c.g > 140 && c.b < 120) ++gold;
        }
    }
    // At least 682 of the 4096 pixels must be gold and 1024 fully clear, so neither a blank nor a
    // filled square passes.
    EXPECT_GT(gold, 64 * 64 / 6);
    EXPECT_GT(clear, 64 * 64 / 4);
    EXPECT_EQ(PixelAt(*crown, 32, 2).a, 0);  // above the middle point
    Keep(*render::PaintCrown(128), "crown");
}

TEST(Pictures, FloorTileIsOpaqueAndMeetsItselfAtTheEdges) {
    const render::SurfacePtr tile = render::PaintFloorTile(3, 16);
    ASSERT_TRUE(tile);
    const SDL_FPoint world = render::FloorTileWorldSize(3);
    // The second argument is pixels per world unit. A tile is a whole number of pixels, hence the
    // tolerance of one.
    EXPECT_NEAR(tile->w, world.x * 16, 1);
    EXPECT_NEAR(tile->h, world.y * 16, 1);
    // The pattern repeats: the first column continues from the last one, like any two neighbours.
    int seam = 0, inside = 0;
    for (int y = 0; y < tile->h; ++y) {
        EXPECT_EQ(PixelAt(*tile, 0, y).a, 255);
        // Sums the step across the wrap, last column to first, and for comparison the step between
        // two neighbouring columns inside the tile.
        seam += std::abs(Brightness(PixelAt(*tile, 0, y)) - Brightness(PixelAt(*tile, tile->w - 1, y)));
        inside += std::abs(Brightness(PixelAt(*tile, 10, y)) - Brightness(PixelAt(*tile, 11, y)));
    }
    // The seam may be twice as rough as the inside plus one brightness step per row, so a flat
    // inside still leaves some room. With 100 rows and an inside sum of 50, the limit is 200.
    EXPECT_LE(seam, inside * 2 + tile->h);
}

TEST(Pictures, FitSquareKeepsTheAspectAndCentres) {
    render::SurfacePtr wide(SDL_CreateRGBSurfaceWithFormat(0, 100, 50, 32, SDL_PIXELFORMAT_ARGB8888));
    ASSERT_TRUE(wide);
    SDL_FillRect(wide.get(), nullptr, 0xffff0000);
    // A 100 by 50 picture scales by 0.32 to 32 by 16, leaving 8 clear rows above and below. Rows 2
    // and 29 fall in those bands and row 16 in the picture.
    const render::SurfacePtr square = render::FitSquare(*wide, 32);
    ASSERT_TRUE(square);
    EXPECT_EQ(square->w, 32);
    EXPECT_EQ(PixelAt(*square, 16, 2).a, 0);
    EXPECT_EQ(PixelAt(*square, 16, 29).a, 0);
    const SDL_Color mid = PixelAt(*square, 16, 16);
    EXPECT_EQ(mid.a, 255);
    EXPECT_EQ(mid.r, 255);
    EXPECT_EQ(mid.g, 0);
}

TEST(MaskCatalog, HoldsAnEmojiForEveryMaskOfTheMaskManager) {
    std::string error;
    const auto catalog = render::MaskCatalog::Load(AssetsDir() / "masks.json", error);
    ASSERT_TRUE(catalog) << error;
    for (int tab = 0; tab < MaskTab::kCount; ++tab) {
        EXPECT_EQ(catalog->Count(tab), MaskManager::kCategorySizes[static_cast<std::size_t>(tab)]) << tab;
        EXPECT_FALSE(catalog->Emoji(tab, 0).empty());
        // The count itself is one past the last valid index and gives an empty text, not an error.
        EXPECT_TRUE(catalog->Emoji(tab, catalog->Count(tab)).empty());
    }
    // A tab out of range also gives an empty text. Together with the loop above, this holds only
    // while there are at most seven tabs.
    EXPECT_TRUE(catalog->Emoji(7, 0).empty());
    EXPECT_TRUE(catalog->Emoji(-1, 0).empty());
}

TEST(MaskCatalog, RejectsBrokenFilesNamingTheCategory) {
    const auto dir = std::filesystem::temp_directory_path() / "quillorn-masks-test";
    std::filesystem::create_directories(dir);
    std::string full;
    {
        // The cases start from the real file, so the one change each makes is the reason for its
        // rejection.
        std::ifstream in(AssetsDir() / "masks.json");
        full.assign(std::istreambuf_iterator<char>(in), {});
    }
    auto document = nlohmann::json::parse(full);
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> change;
        const char* key;
    };
    const Case cases[] = {
        {"missing category", [](nlohmann::json& d) { d.erase("faces"); }, "faces"},
        {"one too few", [](nlohmann::json& d) { d["flags"].erase(d["flags"].size() - 1); }, "flags"},
        {"not text", [](nlohmann::json& d) { d["eggs"][3] = 7; }, "eggs"},
        {"empty text", [](nlohmann::json& d) { d["hats"][0] = ""; }, "hats"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case keeps the earlier breakages out of it.
        nlohmann::json broken = document;
        c.change(broken);
        const auto file = dir / "masks.json";
        // The unnamed stream closes at the end of this statement, so the whole text is on disk
        // before it is loaded. Opening it also empties the previous case's file.
        std::ofstream(file) << broken.dump();
        std::string error;
        EXPECT_FALSE(render::MaskCatalog::Load(file, error)) << c.what;
        EXPECT_NE(error.find(c.key), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find("masks.json"), std::string::npos) << c.what;
    }
    std::filesystem::remove_all(dir);
}

// Every mask emoji is in the colour font: a missing one would paint as nothing or as a plain box
// of one colour.
TEST(MaskCatalog, EveryEmojiPaintsInColour) {
    const render::EmojiPainter painter;
    ASSERT_TRUE(painter.IsReady());
    const render::MaskCatalog catalog = render::MaskCatalog::LoadDefault();
    for (int tab = 0; tab < MaskTab::kCount; ++tab) {
        for (int n = 0; n < catalog.Count(tab); ++n) {
            const render::SurfacePtr picture = painter.Paint(catalog.Emoji(tab, n), 48);
            ASSERT_TRUE(picture) << tab << "/" << n;
            int opaque = 0;
            std::set<int> shades;
            for (int y = 0; y < 48; ++y) {
                for (int x = 0; x < 48; ++x) {
                    const SDL_Color c = PixelAt(*picture, x, y);
                    if (c.a < 200) continue;
                    ++opaque;
                    // Keeps the top three bits of each channel, packed into nine, so near-equal
                    // colours count once. For example 255, 128, 0 becomes 7, 4, 0 and then 480.
                    shades.insert((c.r >> 5) << 6 | (c.g >> 5) << 3 | (c.b >> 5));
                }
            }
            EXPECT_GT(opaque, 48 * 48 / 6) << "mask " << tab << "/" << n << " " << catalog.Emoji(tab, n);
            // A plain box of one colour would give a single shade however many pixels it covers,
            // so the opaque count alone is not enough.
            EXPECT_GE(shades.size(), 4u) << "mask " << tab << "/" << n << " " << catalog.Emoji(tab, n);
        }
    }
}

TEST(Labels, NamesAreWhiteWithADarkOutline) {
    const render::LabelPainter painter(20);
    ASSERT_TRUE(painter.IsReady());
    const render::SurfacePtr label = painter.Paint("Viper");
    ASSERT_TRUE(label);
    EXPECT_GE(label->h, 20);
    int white = 0, dark = 0;
    for (int y = 0; y < label->h; ++y) {
        for (int x = 0; x < label->w; ++x) {
            const SDL_Color c = PixelAt(*label, x, y);
            // White means an average above 233 per channel, dark one below 40. The alpha test
            // keeps clear background, whatever colour it stores, out of both counts.
            if (c.a > 200 && Brightness(c) > 700) ++white;
            if (c.a > 200 && Brightness(c) < 120) ++dark;
        }
    }
    EXPECT_GT(white, 40);
    EXPECT_GT(dark, 40);
    // An empty name gives no surface at all, so callers must check before using the result.
    EXPECT_FALSE(painter.Paint(""));
}

} // namespace
