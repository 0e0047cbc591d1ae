/*
 * Damages copies of the asset folder, one way at a time, and checks the complaint that
 * app::FindBrokenContent returns. Every case gets a new copy, a function that breaks it, and the
 * file and wording that must be named. AssetsFromHere points QUILLORN_ASSETS at that copy for the
 * length of the case and then puts the old value back, so the source folder stays unchanged and no
 * case sees the damage of another. Sound content has to give no complaint at all.
 */
#include "app/RequiredContent.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "TempDir.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Points QUILLORN_ASSETS at `dir` while it lives.
class AssetsFromHere {
public:
    explicit AssetsFromHere(const fs::path& dir) {
        // Copied into a string, because setenv may invalidate the pointer that getenv gave.
        if (const char* old = std::getenv("QUILLORN_ASSETS")) old_ = old;
        setenv("QUILLORN_ASSETS", dir.c_str(), 1);
    }
    ~AssetsFromHere() {
        // A variable that was set to nothing differs from one that was not set, so the second is
        // removed again and not left empty.
        if (old_) setenv("QUILLORN_ASSETS", old_->c_str(), 1);
        else unsetenv("QUILLORN_ASSETS");
    }
    // A copy would restore the variable a second time, possibly in the middle of another case.
    AssetsFromHere(const AssetsFromHere&) = delete;
    AssetsFromHere& operator=(const AssetsFromHere&) = delete;

private:
    std::optional<std::string> old_;
};

// Replaces the value at `pointer` of JSON file `file`.
void Edit(const fs::path& file, const char* pointer, const json& value) {
    std::ifstream in(file);
    json doc = json::parse(in);
    // A pointer to a missing key creates it, so a mistyped path would add a stray value and leave
    // the intended one intact.
    doc[json::json_pointer(pointer)] = value;
    std::ofstream(file) << doc.dump();
}

// Writes the text as it is, which allows broken JSON that Edit could not produce.
void Replace(const fs::path& file, std::string_view text) {
    fs::remove_all(file);
    std::ofstream(file) << text;
}

TEST(RequiredContent, TheShippedContentPasses) {
    EXPECT_EQ(app::FindBrokenContent(), std::nullopt);
}

TEST(RequiredContent, EachBrokenFolderGivesOneLineNamingFileAndKey) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> breakIt;
        const char* file;
        const char* problem;
    };
    // Several values sit just past a limit: 17 colours where 16 are allowed, 1e39 where a float
    // ends near 3.4e38, and 18446744073709551615, the largest unsigned 64-bit number, which no
    // signed one can hold. "#-1-1-1" has the length of a colour, and a lenient number parser would
    // accept its signs.
    const std::vector<Case> cases = {
        {"missing file", [](const fs::path& d) { fs::remove(d / "scene.json"); }, "scene.json", "is missing"},
        {"folder in place of a file",
         [](const fs::path& d) {
             // The file has to go first, since a folder cannot be created over it.
             fs::remove(d / "masks.json");
             fs::create_directory(d / "masks.json");
         },
         "masks.json", "is a folder, not a file"},
        {"unreadable file", [](const fs::path& d) { fs::permissions(d / "color_templates.json", fs::perms::none); },
         "color_templates.json", "cannot be read"},
        {"bad JSON", [](const fs::path& d) { Replace(d / "scene.json", R"({"camera": {"height": 100,})"); },
         "scene.json", "is not valid JSON"},
        {"not a number", [](const fs::path& d) { Replace(d / "scene.json", R"({"camera": {"height": NaN}})"); },
         "scene.json", "is not valid JSON"},
        {"number out of range", [](const fs::path& d) { Edit(d / "scene.json", "/camera/height", 1e6); },
         "scene.json", "\"camera.height\" is out of range (1 to 10000)"},
        {"huge spawn point",
         [](const fs::path& d) { Edit(d / "scene.json", "/playerSpawnPoints/0/position", {1e39, 0, 0}); },
         "scene.json", "\"playerSpawnPoints.0.position\" is out of range"},
        {"spawn point outside the field",
         [](const fs::path& d) { Edit(d / "scene.json", "/aiSpawnPoints/3", {300, 0, 300}); }, "scene.json",
         "\"aiSpawnPoints.3\" must lie on the ground"},
        {"duel start above the ground",
         [](const fs::path& d) { Edit(d / "scene.json", "/duel/positions/1", {0, 5, 0}); }, "scene.json",
         "\"duel.positions.1\" must lie on the ground"},
        {"count past every whole number",
         [](const fs::path& d) { Edit(d / "scene.json", "/population/small", 18446744073709551615ull); },
         "scene.json", "\"population.small\" is out of range"},
        {"colour with a sign",
         [](const fs::path& d) { Edit(d / "color_templates.json", "/availableColorTemplate/2/colors/0", "#-1-1-1"); },
         "color_templates.json", "\"availableColorTemplate.2.colors.0\" must be a colour"},
        {"template of too many colours",
         [](const fs::path& d) {
             Edit(d / "color_templates.json", "/teamBasedColorTemplate/0/colors",
                  json(std::vector<std::string>(17, "#ffffff")));
         },
         "color_templates.json", "\"teamBasedColorTemplate.0.colors\" must be a list of 1 to 16 colours"},
        {"mask that is a sentence",
         [](const fs::path& d) { Edit(d / "masks.json", "/faces/4", std::string(40, 'x')); }, "masks.json",
         "\"faces.4\" must be one emoji"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TempDir dir;
        ASSERT_FALSE(dir.path.empty());
        fs::copy(QUILLORN_ASSETS_DIR, dir.path, fs::copy_options::recursive);
        c.breakIt(dir.path);
        const fs::path file = dir.path / c.file;
        // Whoever may read any file (root) cannot be shown a locked one.
        if (std::string_view(c.problem) == "cannot be read" && ::access(file.c_str(), R_OK) == 0) continue;

        // Declared after `dir` and so destroyed before it: the variable is restored before the
        // folder it names is removed.
        const AssetsFromHere assets(dir.path);
        const std::optional<std::string> problem = app::FindBrokenContent();
        ASSERT_TRUE(problem);
        // rfind from position 0 tests the beginning only: the line must open with the full path, a
        // colon and a space.
        EXPECT_EQ(problem->rfind(file.string() + ": ", 0), 0u) << *problem;
        EXPECT_NE(problem->find(c.problem), std::string::npos) << *problem;
        EXPECT_EQ(problem->find('\n'), std::string::npos) << *problem;
    }
}

} // namespace
