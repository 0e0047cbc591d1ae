/*
 * Checks the preference store end to end by writing through one PlayerPrefs, ending it, and
 * reading the same folder through another. The fixture gives each test a temporary folder, plus
 * helpers that change the SQLite file behind the store's back or measure what was written. Set
 * calls change memory, Save() asks for a write, EndFrame() passes it to a background writer, and
 * Flush() reports whether everything reached the file. The folder admits one persistent store at a
 * time, so a test must close or destroy the first before the next can read it back as its owner.
 * Failures are judged by the value read, by what is left in the folder and by the number of lines
 * logged.
 */
#include "engine/PlayerPrefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/Log.h"
#include "engine/Utf8.h"

namespace fs = std::filesystem;
using engine::PlayerPrefs;

namespace {

// Each test gets its own instance, and so its own folder. The helpers that use ASSERT macros
// return void because those macros return from the function they stand in; a failure there ends
// the helper and not the test that called it.
class PlayerPrefsTest : public ::testing::Test {
protected:
    // mkdtemp() overwrites the six X characters in place, so the pattern has to be a writable
    // string and is copied to dir_ only afterwards. If it fails, dir_ stays empty and TearDown()
    // finds nothing to remove.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "quillorn-prefs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    // The error_code overloads keep a failed clean-up from throwing. The rights are added to dir_
    // itself, which is enough to remove the empty "locked" folder one test makes: deleting an
    // entry needs write access to its parent.
    void TearDown() override {
        std::error_code ec;
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }

    // The path is built from the store's own constant, so the helpers touch the file the store
    // opens.
    [[nodiscard]] fs::path File() const { return dir_ / PlayerPrefs::kFileName; }

    // Replaces the whole file. The stream closes on return, so the bytes are there for whoever
    // opens the path next.
    static void WriteBytes(const fs::path& path, const std::string& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    // A file that can't be opened reads as an empty string, so comparing two missing files would
    // pass.
    [[nodiscard]] static std::string ReadBytes(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Runs SQL on the file through a connection of its own, as another program would.
    static void RunSql(const fs::path& path, const char* sql) {
        // sqlite3_open() creates the file if there is none, which is how the tests make databases
        // of other shapes. Closing the last connection also folds a write-ahead log back into the
        // main file, so ReadBytes() afterwards sees the whole database.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
    // Frames in the write-ahead log beside the file: one per page written, each commit adds its own.
    [[nodiscard]] std::size_t WalFrames() const {
        std::error_code ec;
        const auto size = fs::file_size(WithSuffix("-wal"), ec);
        // The log starts with a 32-byte header, and each frame is a 24-byte header plus one page,
        // taken to be 4096 bytes. A log of 8272 bytes gives (8272 - 32) / 4120 = 2 frames. A
        // missing log, or one shorter than its header, counts as none.
        if (ec || size < 32) return 0;
        return static_cast<std::size_t>((size - 32) / (4096 + 24));
    }
    // The suffix is joined to the file name as text; the path operator / would look for a child of
    // the file instead.
    [[nodiscard]] fs::path WithSuffix(const std::string& suffix) const { return File().string() + suffix; }
    // Matches any name containing "corrupt", so it also catches copies numbered other than 1.
    [[nodiscard]] bool AnythingMovedAside() const {
        for (const auto& entry : fs::directory_iterator(dir_))
            if (entry.path().filename().string().find("corrupt") != std::string::npos) return true;
        return false;
    }
    // Flips one bit of the file at `offset`.
    void FlipBit(std::size_t offset) const {
        // The file is read and rewritten whole, so no store may have it open. XOR changes the bit
        // whatever it was, and a second call at the same offset would put it back.
        std::string bytes = ReadBytes(File());
        ASSERT_LT(offset, bytes.size());
        bytes[offset] = static_cast<char>(bytes[offset] ^ 0x10);
        WriteBytes(File(), bytes);
    }
    // A store of `keys` long texts, closed.
    void MakeStore(int keys) const {
        // The store is destroyed on return, which frees the folder and leaves the file ready to be
        // damaged or altered. The keys run from key0 to key(keys - 1).
        PlayerPrefs prefs(dir_);
        ASSERT_TRUE(prefs.IsPersistent());
        for (int i = 0; i < keys; ++i) prefs.SetString("key" + std::to_string(i), std::string(200, 'x'));
        ASSERT_TRUE(prefs.Flush());
    }
    // The search resumes one character after each match, so overlapping matches count too: "aa" is
    // found twice in "aaa". The tests mostly count newlines with it, to get the number of lines
    // logged.
    [[nodiscard]] static std::size_t Count(const std::string& text, const std::string& part) {
        std::size_t n = 0;
        for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    }

    fs::path dir_;
};

// The keys and texts hold quotes, SQL statements and NUL bytes, which come back intact only if
// they are stored as data with their full length. The strings with a NUL are built with an
// explicit length, as the plain constructor would stop at it.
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
        // The inner scope ends this store before the next one opens; while it lived, the folder
        // would still be taken.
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
    // The defaults differ from all the stored values, so a lost key can't pass for a kept one.
    for (const auto& c : ints) EXPECT_EQ(prefs.GetInt(c.key, 42), c.value) << c.key;
    for (const auto& c : floats) EXPECT_EQ(prefs.GetFloat(c.key, 42.0f), c.value) << c.key;
    for (const auto& c : texts) EXPECT_EQ(prefs.GetString(c.key, "default"), c.value) << c.key;

    // Counting the rows directly shows that no key ran as SQL, merged with another or was stored
    // twice: 4 + 4 + 4 cases must give 12 rows.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs", -1, &stmt, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(stmt, 0), static_cast<int>(ints.size() + floats.size() + texts.size()));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

// Types are not converted, even where the value would fit: the integer 1 is not read as 1.0f, nor
// the text "1" as 1. HasKey() looks at the key alone, so it is true where a getter of the wrong
// type gives its default.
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
        // Without this the destructor would write the pending changes, as a normal quit does.
        // Save() alone has only asked for the write, so the reopened store must show the flushed
        // values: eggs is 10, and "gone" is still there despite both deletes.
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
        // The order of changes within one flush matters: the DeleteAll() must take b but not c,
        // which is set after it.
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
        // Cut only after the writing store has closed, so that nothing it still holds can restore
        // the missing half.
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
        // The key index (page 3) names a key that the table (page 2) does not hold: every read
        // of the table works and the quick check passes, but a write would go through the index.
        {"an index out of step with its table",
         [this] {
             {
                 PlayerPrefs prefs(dir_);
                 prefs.SetInt("alpha", 1);
                 prefs.SetInt("bravo", 2);
                 prefs.SetInt("charlie", 3);
             }
             std::string bytes = ReadBytes(File());
             // The search starts at byte 8192, where page 3 begins, to skip the table's own copy
             // of the key in page 2. The check below makes sure the match lies before byte 12288,
             // the end of that page.
             const auto at = bytes.find("bravo", 2 * 4096);
             ASSERT_NE(at, std::string::npos);
             ASSERT_LT(at, 3 * 4096u);
             // "bravo" becomes "brava": the length is the same and it still sorts between "alpha"
             // and "charlie", so the index stays well formed and only its agreement with the table
             // is broken.
             bytes[at + 4] = 'a';
             WriteBytes(File(), bytes);
         }},
        // One bit of the table's root page: SQLite's report of it runs to dozens of lines.
        {"one flipped bit",
         [this] {
             MakeStore(400);
             // Byte 4101 is the sixth byte of page 2.
             FlipBit(4096 + 5);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts with an empty folder, so the copy moved aside is always number 1.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        c.make();
        // Taken before the store opens the file, to show that the copy moved aside is the damaged
        // file byte for byte.
        const std::string damaged = ReadBytes(File());

        testing::internal::CaptureStderr();
        PlayerPrefs prefs(dir_);
        const std::string message = testing::internal::GetCapturedStderr();

        const fs::path aside = dir_ / "prefs.sqlite.corrupt-1";
        EXPECT_TRUE(fs::exists(aside));
        EXPECT_EQ(ReadBytes(aside), damaged);
        EXPECT_NE(message.find("damaged"), std::string::npos) << message;
        EXPECT_NE(message.find(aside.string()), std::string::npos) << message;
        EXPECT_EQ(Count(message, "\n"), 1u) << message;
        EXPECT_LT(message.size(), 400u) << message;
        // The truncated and the flipped files were made with a key1, so this shows that the new
        // store starts empty and takes nothing over from the damaged one.
        EXPECT_FALSE(prefs.HasKey("key1"));
        EXPECT_EQ(prefs.GetInt("eggs", 9), 9);
        ASSERT_TRUE(prefs.IsPersistent());
        prefs.SetInt("eggs", 3);
        ASSERT_TRUE(prefs.Flush());
        // The folder must be released before the temporary store on the next line can read what
        // was saved.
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
    // Root may write to a folder whatever its permission bits say, so for root this folder would
    // not be unusable.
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
        // A second capture, apart from the one around the constructor. The two rounds of Save(),
        // EndFrame() and Flush() below must add one line between them, while the values go on
        // changing in memory.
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
    // The second connection holds the write lock, so the store can't commit until the ROLLBACK
    // below. Reads through prefs still give the new values.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    prefs.SetInt("eggs", 2);
    prefs.SetString("name", "Ana");
    testing::internal::CaptureStderr();
    // Twenty saves and two flushes fail against the same lock, yet one line is expected for the
    // lot.
    for (int frame = 0; frame < 20; ++frame) {
        prefs.Save();
        prefs.EndFrame();
    }
    EXPECT_FALSE(prefs.Flush());
    EXPECT_FALSE(prefs.Flush());
    const std::string message = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Count(message, "\n"), 1u) << message;
    EXPECT_NE(message.find("locked"), std::string::npos) << message;
    // Pending changes are counted by key and not by save: "eggs" and "name" make 2, however many
    // frames asked.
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

TEST_F(PlayerPrefsTest, ManySavesInAFrameAreOneTransactionAtItsEnd) {
    PlayerPrefs prefs(dir_);
    ASSERT_TRUE(prefs.IsPersistent());
    // Gets anything left over from opening into the file first, so the frames counted next are a
    // steady base.
    ASSERT_TRUE(prefs.Flush());
    const std::size_t before = WalFrames();

    for (int i = 0; i < 50; ++i) {
        prefs.SetInt("kills" + std::to_string(i), i);
        prefs.Save();
    }
    EXPECT_TRUE(prefs.SaveAsked());
    EXPECT_EQ(WalFrames(), before) << "nothing is written before the frame's end";
    EXPECT_EQ(prefs.PendingCount(), 50u);

    prefs.EndFrame();
    EXPECT_FALSE(prefs.SaveAsked());
    // EndFrame() hands the changes over without waiting for them, so the log can be measured only
    // once the writer is done.
    ASSERT_TRUE(prefs.WaitForWriter());
    EXPECT_EQ(prefs.PendingCount(), 0u);
    // Fifty small rows fit a page or two: one commit, where a commit per Save() would add fifty.
    EXPECT_LE(WalFrames() - before, 3u);

    // A frame that asks for no save writes nothing, and keeps its change for a later one.
    prefs.SetInt("kills0", 7);
    const std::size_t afterFirst = WalFrames();
    prefs.EndFrame();
    ASSERT_TRUE(prefs.WaitForWriter());
    EXPECT_EQ(WalFrames(), afterFirst);
    EXPECT_EQ(prefs.PendingCount(), 1u);
    // Drops the 7 set after the last save, so the store opened next must find the 0 written for
    // kills0 in the first frame.
    prefs.DropPending();

    const PlayerPrefs reopened(dir_);
    EXPECT_EQ(reopened.GetInt("kills49", -1), 49);
    EXPECT_EQ(reopened.GetInt("kills0", -1), 0);
}

TEST_F(PlayerPrefsTest, QuittingWritesEveryChangeAndAKillKeepsWhatWasWritten) {
    struct Case {
        const char* name;
        bool saveAsked;    // Save() before the end
        bool frameEnded;   // EndFrame() before the end
        bool killed;       // DropPending() instead of a normal teardown
        int eggs;          // what the next launch reads
    };
    // In every case 1 was flushed and 2 was only set. A normal teardown writes the 2 whether or
    // not it was asked for; a kill before the frame's end leaves the 1.
    const Case cases[] = {
        {"quit without asking", false, false, false, 2},
        {"quit in the middle of a frame", true, false, false, 2},
        {"quit after the frame's end", true, true, false, 2},
        {"killed before asking", false, false, true, 1},
        {"killed before the frame's end", true, false, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The folder itself is gone here, so the store has to create it.
        fs::remove_all(dir_);
        {
            PlayerPrefs prefs(dir_);
            prefs.SetInt("eggs", 1);
            ASSERT_TRUE(prefs.Flush());
            prefs.SetInt("eggs", 2);
            if (c.saveAsked) prefs.Save();
            if (c.frameEnded) prefs.EndFrame();
            if (c.killed) prefs.DropPending();
        }
        EXPECT_EQ(PlayerPrefs(dir_).GetInt("eggs"), c.eggs);
    }
}

TEST_F(PlayerPrefsTest, AKillAtAnyMomentKeepsEveryCommittedRecord) {
    // A child process writes records as a game would, a frame at a time, and tells the parent
    // which ones Flush() reported in the file; it is killed while more are on their way.
    for (const int reportsBeforeKill : {1, 40, 200}) {
        SCOPED_TRACE(reportsBeforeKill);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // The pipe carries the index of each record that Flush() confirmed. An int is small enough
        // for a pipe write to be atomic, so the kill can't leave half a number in it.
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child leaves by _exit() alone, so it doesn't go on to run the other tests or the
        // parent's clean-up. The codes 3 and 4 tell a store that didn't open from a failed report.
        if (child == 0) {
            close(fds[0]);
            PlayerPrefs prefs(dir_);
            if (!prefs.IsPersistent()) _exit(3);
            for (int i = 0; i < 1000000; ++i) {
                prefs.SetInt("record" + std::to_string(i), i);
                prefs.SetInt("counter", i);
                // Length and letter both follow from i, so the text can be checked against the
                // counter later: i = 27 gives 28 times 'b'.
                prefs.SetString("name", std::string(static_cast<std::size_t>(1 + i % 300), static_cast<char>('a' + i % 26)));
                prefs.Save();
                prefs.EndFrame();
                // Flushing every fourth record leaves others on their way when the kill lands. If
                // every flush succeeds, 40 reports mean that the last one confirmed record 156.
                if (i % 4 == 0 && prefs.Flush() && write(fds[1], &i, sizeof i) != sizeof i) _exit(4);
            }
            _exit(0);
        }
        // The parent must close its own write end, or the read loop after the kill would wait for
        // more data for ever instead of reaching the end of the pipe.
        close(fds[1]);
        int committed = -1, reports = 0, value = 0;
        while (reports < reportsBeforeKill && read(fds[0], &value, sizeof value) == sizeof value) {
            committed = value;
            ++reports;
        }
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // A child that ended by itself, with any exit code, would not have tested a kill.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself: " << status;
        // What was reported before the kill landed.
        while (read(fds[0], &value, sizeof value) == sizeof value) committed = value;
        close(fds[0]);
        ASSERT_GE(committed, 0);

        testing::internal::CaptureStderr();
        const PlayerPrefs prefs(dir_);
        const std::string message = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(prefs.IsPersistent());
        EXPECT_EQ(message, "");
        EXPECT_FALSE(AnythingMovedAside());
        const int counter = prefs.GetInt("counter", -1);
        // The counter may be ahead of the last report, since later commits can land before the
        // kill, but it must not be behind it.
        EXPECT_GE(counter, committed);
        // The counter is set in the same frame as its record, so every record up to it must be
        // present. The name must likewise belong to the counter's own frame, or a commit was
        // split.
        for (int i = 0; i <= counter; ++i) ASSERT_EQ(prefs.GetInt("record" + std::to_string(i), -1), i) << i;
        const std::string name = prefs.GetString("name");
        EXPECT_EQ(name, std::string(static_cast<std::size_t>(1 + counter % 300), static_cast<char>('a' + counter % 26)));
    }
}

TEST_F(PlayerPrefsTest, AnotherProgramsLockNeverHoldsAFrameAndTheChangesFollowLater) {
    struct Case {
        const char* name;
        bool releasedBeforeQuitting;
        const char* atExit;  // what the last line says
        int eggs;            // what the next launch reads
    };
    const Case cases[] = {
        {"lock released during play", true, "saved the held preference changes", 2},
        {"lock held past quitting", false, "could not be written", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        std::vector<std::string> lines;
        engine::Logger logger;
        logger.enabled = false;  // as after boot: warnings still get through
        logger.SetSink([&lines](std::string_view line) { lines.emplace_back(line); });
        // The current logger is swapped for one that collects lines. The store lives in the inner
        // block, so what it logs while closing is still caught before the old logger is put back.
        engine::Logger* const previous = std::exchange(engine::Logger::current, &logger);
        {
            PlayerPrefs prefs(dir_);
            prefs.SetInt("eggs", 1);
            ASSERT_TRUE(prefs.Flush());

            sqlite3* other = nullptr;
            ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
            // Takes the write lock at once, though nothing is written.
            ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

            // Frames go on while the writer keeps failing and trying again behind them.
            prefs.SetInt("eggs", 2);
            for (int frame = 0; frame < 10; ++frame) {
                prefs.Save();
                prefs.EndFrame();
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            EXPECT_EQ(prefs.GetInt("eggs"), 2);
            // Ten frames saved the same key, so one change is waiting.
            EXPECT_EQ(prefs.PendingCount(), 1u);
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_NE(lines[0].find("locked"), std::string::npos) << lines[0];
            EXPECT_NE(lines[0].find("trying again"), std::string::npos) << lines[0];

            if (c.releasedBeforeQuitting) {
                ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
                // No Flush(): the writer's own next try gets them in.
                const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
                // The deadline turns a writer that never succeeds into a failed check rather than
                // a hang.
                while (prefs.PendingCount() > 0 && std::chrono::steady_clock::now() < giveUp) {
                    prefs.EndFrame();
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                }
                // The write may land after the loop's last EndFrame(), so one more frame follows
                // it before the lines are counted.
                prefs.EndFrame();
                EXPECT_EQ(prefs.PendingCount(), 0u);
            }
            // In the second case the lock is still held here, so the last attempt to write fails
            // and the next launch reads 1. The lock is released only afterwards.
            prefs.Close();
            if (!c.releasedBeforeQuitting) {
                ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
            }
            sqlite3_close(other);
        }
        engine::Logger::current = previous;
        // One line when the lock was first met and one for how it ended; the retries between them
        // add none.
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_NE(lines[1].find(c.atExit), std::string::npos) << lines[1];
        for (const std::string& line : lines) EXPECT_TRUE(line.starts_with("quillorn: ")) << line;
        EXPECT_EQ(PlayerPrefs(dir_).GetInt("eggs"), c.eggs);
    }
}

TEST_F(PlayerPrefsTest, ALockHeldForAMomentAtStartUpIsWaitedFor) {
    // A file of an earlier build, with the rollback journal, that another program holds
    // exclusively while the game starts.
    MakeStore(3);
    // With a rollback journal an exclusive lock shuts out readers as well, where a write-ahead log
    // would let them in, so the store can't even load until the lock goes.
    RunSql(File(), "PRAGMA journal_mode = DELETE;");
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    std::thread letGo([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    });
    testing::internal::CaptureStderr();
    PlayerPrefs prefs(dir_);
    const std::string message = testing::internal::GetCapturedStderr();
    // Joined before the connection is closed, since the thread still has a COMMIT to run on it.
    letGo.join();
    sqlite3_close(other);
    EXPECT_TRUE(prefs.IsPersistent());
    EXPECT_EQ(message, "");
    EXPECT_EQ(prefs.GetString("key2"), std::string(200, 'x'));
}

TEST_F(PlayerPrefsTest, ASecondCopyOnTheSameFolderPlaysInMemoryAndSaysSo) {
    PlayerPrefs first(dir_);
    first.SetInt("kills", 5);
    ASSERT_TRUE(first.Flush());

    testing::internal::CaptureStderr();
    PlayerPrefs second(dir_);
    // The second store reads the file's 5 and adds 2 in its own memory. That 7 must not reach the
    // file, even when the store closes.
    second.SetInt("kills", second.GetInt("kills") + 2);
    second.Save();
    second.EndFrame();
    const bool secondWrote = second.Flush();
    const std::string message = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(second.IsPersistent());
    EXPECT_FALSE(secondWrote);
    EXPECT_EQ(second.GetInt("kills"), 7);
    EXPECT_NE(message.find("another copy of the game"), std::string::npos) << message;
    EXPECT_NE(message.find(dir_.string()), std::string::npos) << message;
    EXPECT_EQ(Count(message, "\n"), 1u) << message;

    // The first copy's counting is the one kept.
    first.SetInt("kills", first.GetInt("kills") + 1);
    ASSERT_TRUE(first.Flush());
    second.Close();
    first.Close();
    // 5 + 1 from the first store; 8 would mean that both had written. This temporary store is
    // destroyed at the end of the statement, so the folder is free for the third.
    EXPECT_EQ(PlayerPrefs(dir_).GetInt("kills"), 6);

    // Once the first copy is gone, the folder is free again.
    testing::internal::CaptureStderr();
    PlayerPrefs third(dir_);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(third.IsPersistent());
}

TEST_F(PlayerPrefsTest, AStoreFromANewerVersionIsLeftUntouched) {
    for (const int version : {PlayerPrefs::kSchemaVersion + 1, 1000}) {
        SCOPED_TRACE(version);
        fs::remove_all(dir_);
        {
            PlayerPrefs prefs(dir_);
            prefs.SetInt("eggs", 40);
        }
        RunSql(File(), ("PRAGMA user_version = " + std::to_string(version)).c_str());
        // RunSql() has closed its connection by now, so these bytes are the whole store.
        const std::string bytes = ReadBytes(File());

        // The capture covers the destructor too: leaving with an unsaved change must neither log a
        // second line nor write to the file.
        testing::internal::CaptureStderr();
        {
            PlayerPrefs prefs(dir_);
            EXPECT_FALSE(prefs.IsPersistent());
            EXPECT_EQ(prefs.GetInt("eggs", 9), 9);
            prefs.SetInt("eggs", 41);
            prefs.Save();
            prefs.EndFrame();
        }
        const std::string message = testing::internal::GetCapturedStderr();
        EXPECT_NE(message.find("newer version"), std::string::npos) << message;
        EXPECT_NE(message.find(std::to_string(version)), std::string::npos) << message;
        EXPECT_EQ(Count(message, "\n"), 1u) << message;
        EXPECT_EQ(ReadBytes(File()), bytes);
        EXPECT_FALSE(AnythingMovedAside());
    }
}

TEST_F(PlayerPrefsTest, CappedTextsAreCutWhenTheyLoadAndKeptWhole) {
    const PlayerPrefs::TextCap caps[] = {{"PlayerName", 24}};
    struct Case {
        const char* name;
        std::string stored;
        std::string loaded;
        bool said;
    };
    // The cap counts characters and not bytes. The wide text has 5 + 10 + 3 + 7 = 25 of them, so
    // exactly one snake is cut, and none is split in the middle of its bytes.
    const std::vector<Case> cases = {
        {"a hand-edited name", std::string(100000, 'n'), std::string(24, 'n'), true},
        {"exactly the cap", std::string(24, 'n'), std::string(24, 'n'), false},
        {"wide characters", "Žofia" + std::string(10, 'x') + "蛇蛇蛇🐍🐍🐍🐍🐍🐍🐍", "Žofia" + std::string(10, 'x') + "蛇蛇蛇🐍🐍🐍🐍🐍🐍", true},
        {"short", "Ana", "Ana", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        {
            PlayerPrefs prefs(dir_);
            prefs.SetString("PlayerName", c.stored);
            // The same text under a key without a cap, which must load whole.
            prefs.SetString("Other", c.stored);
        }
        testing::internal::CaptureStderr();
        {
            const PlayerPrefs prefs(dir_, caps);
            EXPECT_EQ(prefs.GetString("PlayerName"), c.loaded);
            EXPECT_EQ(prefs.GetString("Other"), c.stored);
        }
        const std::string message = testing::internal::GetCapturedStderr();
        EXPECT_EQ(Count(message, "\n"), c.said ? 1u : 0u) << message;
        if (c.said) {
            EXPECT_NE(message.find("PlayerName"), std::string::npos) << message;
        }
        // Nothing is lost: the file keeps the whole text until the player writes another.
        EXPECT_EQ(PlayerPrefs(dir_).GetString("PlayerName"), c.stored);
    }
}

TEST_F(PlayerPrefsTest, EveryBadInputIsOneShortLineThroughTheLogger) {
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"garbage", [this] { WriteBytes(File(), std::string(5000, '\x01')); }, "damaged"},
        {"one flipped bit", [this] { MakeStore(400); FlipBit(4096 + 5); }, "damaged"},
        {"newer", [this] { MakeStore(1); RunSql(File(), "PRAGMA user_version = 2"); }, "newer"},
        {"a value of an unknown type",
         [this] {
             MakeStore(1);
             // Two rows that can't be loaded: one with type 7, the other with type 0 beside a text
             // value. Both are counted in a single line, "skipped 2".
             RunSql(File(), "INSERT INTO prefs VALUES('odd', 7, x'00ff'), ('odd2', 0, 'text')");
         },
         "skipped 2"},
        {"a long name", [this] {
             PlayerPrefs prefs(dir_);
             // The line break inside the long text would split the message if the value were
             // logged as it stands.
             prefs.SetString("PlayerName", std::string(5000, 'n') + "\n" + std::string(5000, 'm'));
         }, "PlayerName"},
    };
    const PlayerPrefs::TextCap caps[] = {{"PlayerName", engine::kNameMaxCodePoints}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        c.make();
        std::vector<std::string> lines;
        engine::Logger logger;
        logger.enabled = false;
        logger.SetSink([&lines](std::string_view line) { lines.emplace_back(line); });
        engine::Logger* const previous = std::exchange(engine::Logger::current, &logger);
        // Stderr is captured as well, to show that the messages go through the logger and nowhere
        // else.
        testing::internal::CaptureStderr();
        { const PlayerPrefs prefs(dir_, caps); }
        const std::string onStderr = testing::internal::GetCapturedStderr();
        // Restored before the checks: a failed ASSERT returns at once and would leave the global
        // pointer on a logger that no longer exists.
        engine::Logger::current = previous;
        EXPECT_EQ(onStderr, "");
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_TRUE(lines[0].starts_with("quillorn: ")) << lines[0];
        EXPECT_NE(lines[0].find(c.says), std::string::npos) << lines[0];
        EXPECT_EQ(lines[0].find('\n'), std::string::npos) << lines[0];
        EXPECT_LT(lines[0].size(), 400u) << lines[0];
    }
}

} // namespace
