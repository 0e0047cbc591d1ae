/*
 * Checks how asset files and the assets folder are found, and what is reported when they are not.
 * Each test builds its own small tree in a TempDir and compares the results, in several cases the
 * exact error text. Finding the folder takes two steps: AssetPlacesFor makes the ordered list of
 * candidates and FindAssets picks from it, so the order can be checked apart from what lies on
 * disk.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "TempDir.h"
#include "core/Assets.h"

namespace {

namespace fs = std::filesystem;

// An ofstream does not make folders, so the parents must exist before it opens the file.
void Write(const fs::path& file, std::string_view text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

TEST(Assets, AFileThatCannotBeReadGivesOneLineNamingIt) {
    const TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    Write(dir.path / "good.json", R"({"a": 1})");
    Write(dir.path / "broken.json", R"({"a": )");
    Write(dir.path / "list.json", "[1, 2]");
    Write(dir.path / "locked.json", "{}");
    fs::create_directory(dir.path / "folder.json");
    fs::permissions(dir.path / "locked.json", fs::perms::none);
    // Whoever may read any file (root) cannot be shown a locked one.
    const bool canLock = ::access((dir.path / "locked.json").c_str(), R_OK) != 0;

    const struct {
        const char* name;
        const char* problem;
    } cases[] = {
        {"missing.json", "is missing"},
        {"folder.json", "is a folder, not a file"},
        {"locked.json", "cannot be read (Permission denied)"},
        {"broken.json", "is not valid JSON"},
        {"list.json", "must hold one JSON object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (std::string_view(c.name) == "locked.json" && !canLock) continue;
        // A fresh string for each case, so that a message left by the one before cannot pass for
        // this one.
        std::string error;
        EXPECT_FALSE(ReadJsonFile(dir.path / c.name, error));
        EXPECT_EQ(error, (dir.path / c.name).string() + ": " + c.problem);
    }
    std::string error;
    const auto good = ReadJsonFile(dir.path / "good.json", error);
    ASSERT_TRUE(good) << error;
    EXPECT_EQ((*good)["a"], 1);
}

TEST(Assets, TheFolderIsLookedForInOrder) {
    const TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    const fs::path bin = dir.path / "bin";
    const fs::path beside = bin / "assets";
    const fs::path share = dir.path / "share" / "quillorn" / "assets";
    fs::create_directories(bin);

    // No folder is named in the environment here. Paths compare element by element, so the share
    // folder must come out as "share/quillorn/assets" under the root and not as
    // "bin/../share/...".
    const AssetPlaces places = AssetPlacesFor(std::nullopt, bin);
    ASSERT_GE(places.folders.size(), 3u);
    EXPECT_EQ(places.folders[0], beside);
    EXPECT_EQ(places.folders[1], share);
    EXPECT_EQ(places.folders.back(), fs::path(QUILLORN_ASSETS_DIR).lexically_normal())
        << "the source tree is the last place looked at";

    // Nothing beside the binary: the build's own folders are found.
    EXPECT_NE(FindAssets(places).dir, beside);
    // The lower-ranked folder is filled first. Once both hold scene.json, a change of answer can
    // only come from the order.
    Write(share / "scene.json", "{}");
    EXPECT_EQ(FindAssets(places).dir, share);
    Write(beside / "scene.json", "{}");
    EXPECT_EQ(FindAssets(places).dir, beside);

    // A folder named in the environment wins over every other, even one without the scene in it.
    const fs::path chosen = dir.path / "chosen";
    fs::create_directories(chosen);
    EXPECT_EQ(FindAssets(AssetPlacesFor(chosen, bin)).dir, chosen);

    // ...and is never silently replaced when it is not a folder.
    const AssetsFolder notThere = FindAssets(AssetPlacesFor(dir.path / "nowhere", bin));
    EXPECT_FALSE(notThere.dir);
    EXPECT_NE(notThere.error.find((dir.path / "nowhere").string() + ", which is not a folder"), std::string::npos)
        << notThere.error;
}

TEST(Assets, NoFolderFoundListsEveryPlaceInOneLine) {
    const TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    // Built by hand, without the build's own folders, because a real assets folder among them
    // would end the search with a hit.
    const AssetPlaces places{std::nullopt, {dir.path / "a", dir.path / "b" / "assets"}};
    const AssetsFolder found = FindAssets(places);
    EXPECT_FALSE(found.dir);
    EXPECT_EQ(found.error, "no assets folder (one holding scene.json) found; looked at $QUILLORN_ASSETS (not set), " +
                               (dir.path / "a").string() + ", " + (dir.path / "b" / "assets").string());
    EXPECT_EQ(found.error.find('\n'), std::string::npos);
}

TEST(Assets, MissingOptionalFileFallsBack) {
    const TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    Write(dir.path / "font.ttf", "x");
    // Having the right name is not enough: a folder must be refused like a missing file.
    fs::create_directory(dir.path / "folder.ttf");
    EXPECT_TRUE(OptionalFileReady(dir.path / "font.ttf", "the font", "none"));
    EXPECT_FALSE(OptionalFileReady(dir.path / "missing.ttf", "the font", "none"));
    EXPECT_FALSE(OptionalFileReady(dir.path / "folder.ttf", "the font", "none"));
}

} // namespace
