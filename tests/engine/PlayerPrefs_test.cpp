#include "engine/PlayerPrefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using engine::PlayerPrefs;

namespace {

class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "quillorn-prefs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }

    [[nodiscard]] fs::path File() const { return dir_ / PlayerPrefs::kFileName; }

    static void WriteBytes(const fs::path& path, const std::string& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    [[nodiscard]] static std::string ReadBytes(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Runs SQL on the file through a connection of its own, as another program would.
    static void RunSql(const fs::path& path, const char* sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
    [[nodiscard]] static std::size_t Count(const std::string& text, const std::string& part) {
        std::size_t n = 0;
        for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    }

    fs::path dir_;
};

TEST_F(PlayerPrefsTest, EveryTypeSurvivesAReopenAndKeysStayData) {
    struct IntCase { std::string key; std::int32_t value; };
    struct FloatCase { std::string key; float value; };
    struct TextCase { std::string key; std::string value; };
    const std::vector<IntCase> ints = {
        {"zero", 0}, {"min", std::numeric_limits<std::int32_t>::min()},
        {"max", std::numeric_limits<std::int32_t>::max()}, {"x'); DROP TABLE prefs; --", -7}};
    const std::vector<FloatCase> floats = {
        {"half", -0.5f}, {"big", std::numeric_limits<float>::max()},
        {"tiny", std::numeric_limits<float>::denorm_min()}, {"\"quoted\";", 0.1f}};
    const std::vector<TextCase> texts = {
        {"empty", ""},
        {"unicode", "Schlänge 蛇 🐍"},
        {"名前", "'; DELETE FROM prefs WHERE '1'='1"},
        {std::string("nul\0inside", 10), std::string("a\0b", 3)}};
    {
        PlayerPrefs prefs(dir_);
        ASSERT_TRUE(prefs.IsPersistent());
        for (const auto& c : ints) prefs.SetInt(c.key, c.value);
        for (const auto& c : floats) prefs.SetFloat(c.key, c.value);
        for (const auto& c : texts) prefs.SetString(c.key, c.value);
        prefs.Save();
        ASSERT_TRUE(prefs.Flush());
        EXPECT_EQ(prefs.PendingCount(), 0u);
    }
    const PlayerPrefs prefs(dir_);
    for (const auto& c : ints) EXPECT_EQ(prefs.GetInt(c.key, 42), c.value) << c.key;
    for (const auto& c : floats) EXPECT_EQ(prefs.GetFloat(c.key, 42.0f), c.value) << c.key;
    for (const auto& c : texts) EXPECT_EQ(prefs.GetString(c.key, "default"), c.value) << c.key;

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs", -1, &stmt, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(stmt, 0), static_cast<int>(ints.size() + floats.size() + texts.size()));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

TEST_F(PlayerPrefsTest, AValueOfAnotherTypeReadsAsTheDefault) {
    {
        PlayerPrefs prefs(dir_);
        prefs.SetInt("int", 1);
        prefs.SetFloat("float", 1.0f);
        prefs.SetString("text", "1");
        ASSERT_TRUE(prefs.Flush());
    }
    const PlayerPrefs prefs(dir_);
    EXPECT_EQ(prefs.GetFloat("int", -2.0f), -2.0f);
    EXPECT_EQ(prefs.GetString("int", "d"), "d");
    EXPECT_EQ(prefs.GetInt("float", -2), -2);
    EXPECT_EQ(prefs.GetInt("text", -2), -2);
    EXPECT_EQ(prefs.GetFloat("text", -2.0f), -2.0f);
    EXPECT_TRUE(prefs.HasKey("text"));
    EXPECT_EQ(prefs.GetInt("int", -2), 1);
}

TEST_F(PlayerPrefsTest, AKillBetweenSavesLosesOnlyTheUnsavedWrites) {
    {
        PlayerPrefs prefs(dir_);
        prefs.SetInt("eggs", 10);
        prefs.SetString("name", "Ana");
        prefs.SetInt("gone", 1);
        prefs.Save();
        ASSERT_TRUE(prefs.Flush());
        prefs.SetInt("eggs", 11);
        prefs.SetInt("new", 5);
        prefs.DeleteKey("gone");
        prefs.DeleteAll();
        prefs.Save();
        prefs.DropPending();  // killed before the frame's end
    }
    const PlayerPrefs prefs(dir_);
    EXPECT_EQ(prefs.GetInt("eggs"), 10);
    EXPECT_EQ(prefs.GetString("name"), "Ana");
    EXPECT_TRUE(prefs.HasKey("gone"));
    EXPECT_FALSE(prefs.HasKey("new"));
}

TEST_F(PlayerPrefsTest, DeletesAreSavedToo) {
    {
        PlayerPrefs prefs(dir_);
        prefs.SetInt("a", 1);
        prefs.SetInt("b", 2);
        ASSERT_TRUE(prefs.Flush());
        prefs.DeleteKey("a");
        EXPECT_FALSE(prefs.HasKey("a"));
        ASSERT_TRUE(prefs.Flush());
    }
    {
        PlayerPrefs prefs(dir_);
        EXPECT_FALSE(prefs.HasKey("a"));
        EXPECT_EQ(prefs.GetInt("b"), 2);
        prefs.DeleteAll();
        prefs.SetInt("c", 3);
        ASSERT_TRUE(prefs.Flush());
    }
    const PlayerPrefs prefs(dir_);
    EXPECT_FALSE(prefs.HasKey("b"));
    EXPECT_EQ(prefs.GetInt("c"), 3);
}

TEST_F(PlayerPrefsTest, ADamagedFileIsMovedAsideAndTheGameStartsOnDefaults) {
    // A real preference file big enough to span many pages, for the truncated case.
    const auto writeTruncated = [this] {
        {
            PlayerPrefs prefs(dir_);
            for (int i = 0; i < 400; ++i) prefs.SetString("key" + std::to_string(i), std::string(200, 'x'));
            ASSERT_TRUE(prefs.Flush());
        }
        fs::resize_file(File(), fs::file_size(File()) / 2);
    };
    struct Case {
        const char* name;
        std::function<void()> make;
    };
    const std::vector<Case> cases = {
        {"garbage bytes", [this] { WriteBytes(File(), std::string(3000, '\x5a') + "not a database"); }},
        {"truncated", writeTruncated},
        {"another program's database", [this] { RunSql(File(), "CREATE TABLE scores(name TEXT, points INT);"); }},
        {"our marks on a table of another shape",
         [this] { RunSql(File(), "CREATE TABLE prefs(k TEXT); PRAGMA application_id = 1364348496; PRAGMA user_version = 1;"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        c.make();
        const std::string damaged = ReadBytes(File());

        testing::internal::CaptureStderr();
        PlayerPrefs prefs(dir_);
        const std::string message = testing::internal::GetCapturedStderr();

        const fs::path aside = dir_ / "prefs.sqlite.corrupt-1";
        EXPECT_TRUE(fs::exists(aside));
        EXPECT_EQ(ReadBytes(aside), damaged);
        EXPECT_NE(message.find("damaged"), std::string::npos) << message;
        EXPECT_NE(message.find(aside.string()), std::string::npos) << message;
        EXPECT_FALSE(prefs.HasKey("key1"));
        EXPECT_EQ(prefs.GetInt("eggs", 9), 9);
        ASSERT_TRUE(prefs.IsPersistent());
        prefs.SetInt("eggs", 3);
        ASSERT_TRUE(prefs.Flush());
        prefs.Close();
        EXPECT_EQ(PlayerPrefs(dir_).GetInt("eggs", 9), 3);
    }
}

TEST_F(PlayerPrefsTest, AnUnusableDataFolderKeepsPreferencesInMemoryAndSaysSoOnce) {
    std::vector<fs::path> folders;
    // Creating a folder inside a regular file fails even for root.
    WriteBytes(dir_ / "plain-file", "x");
    folders.push_back(dir_ / "plain-file" / "quillorn");
    folders.push_back(dir_ / "plain-file");
    if (geteuid() != 0) {
        fs::create_directories(dir_ / "locked");
        fs::permissions(dir_ / "locked", fs::perms::owner_read | fs::perms::owner_exec);
        folders.push_back(dir_ / "locked");
    }
    for (const auto& folder : folders) {
        SCOPED_TRACE(folder.string());
        testing::internal::CaptureStderr();
        PlayerPrefs prefs(folder);
        const std::string atOpen = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(prefs.IsPersistent());
        EXPECT_NE(atOpen.find(folder.string()), std::string::npos) << atOpen;
        EXPECT_NE(atOpen.find("in memory"), std::string::npos) << atOpen;

        prefs.SetInt("eggs", 4);
        testing::internal::CaptureStderr();
        prefs.Save();
        prefs.EndFrame();
        EXPECT_FALSE(prefs.Flush());
        prefs.SetInt("eggs", 5);
        prefs.Save();
        prefs.EndFrame();
        EXPECT_FALSE(prefs.Flush());
        const std::string atSave = testing::internal::GetCapturedStderr();
        EXPECT_EQ(Count(atSave, "\n"), 1u) << atSave;
        EXPECT_EQ(prefs.GetInt("eggs"), 5);
    }
}

TEST_F(PlayerPrefsTest, ALockedFileFailsTheSaveOnceAndKeepsTheChangesForTheNextSave) {
    PlayerPrefs prefs(dir_);
    prefs.SetInt("eggs", 1);
    ASSERT_TRUE(prefs.Flush());

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    prefs.SetInt("eggs", 2);
    prefs.SetString("name", "Ana");
    testing::internal::CaptureStderr();
    for (int frame = 0; frame < 20; ++frame) {
        prefs.Save();
        prefs.EndFrame();
    }
    EXPECT_FALSE(prefs.Flush());
    EXPECT_FALSE(prefs.Flush());
    const std::string message = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Count(message, "\n"), 1u) << message;
    EXPECT_NE(message.find("locked"), std::string::npos) << message;
    EXPECT_EQ(prefs.PendingCount(), 2u);
    EXPECT_EQ(prefs.GetInt("eggs"), 2);

    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    EXPECT_TRUE(prefs.Flush());
    prefs.Close();

    const PlayerPrefs reopened(dir_);
    EXPECT_EQ(reopened.GetInt("eggs"), 2);
    EXPECT_EQ(reopened.GetString("name"), "Ana");
}

} // namespace
