/*
 * Checks a typed key-value store that keeps its values in a SQLite file inside the folder given to
 * Open. The store is reached through static calls, so one open store is shared by the whole
 * process and would carry over into the next test if left open. The fixture therefore opens it on
 * a new temporary folder and closes it afterwards, and Reopen makes later reads come from disk.
 * The tests outside the fixture handle opening by hand, because they need a store that is killed,
 * damaged, refused or never opened.
 */
#include "engine/platform/PlayerPrefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "PlatformTestUtil.h"

using engine::PlayerPrefs;
using platform_test::LogCapture;
using platform_test::TempDir;
namespace fs = std::filesystem;

namespace {

struct PlayerPrefsTest : ::testing::Test {
    TempDir dir;
    void SetUp() override { ASSERT_TRUE(PlayerPrefs::Open(dir.str())); }
    void TearDown() override { PlayerPrefs::Close(); }
    // A failed ASSERT here returns from Reopen alone; the calling test carries on with no store
    // open.
    void Reopen() {
        PlayerPrefs::Close();
        ASSERT_TRUE(PlayerPrefs::Open(dir.str()));
    }
};

// Binary mode keeps the bytes exact for comparison. A file that cannot be opened gives an empty
// string.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

TEST_F(PlayerPrefsTest, TypedValuesSurviveReopen) {
    PlayerPrefs::SetInt("关卡", 12);
    PlayerPrefs::SetFloat("volume", 0.25f);
    PlayerPrefs::SetString("JsonCharacterDatas", R"({"BasicSpider":{"unlocked":true}})");
    // The explicit lengths (4 + 1 + 3 = 8, and 3) keep the NUL inside the data. Built from a plain
    // char pointer, the key would end at "with" and the value at "a".
    PlayerPrefs::SetString(std::string_view("with\0nul", 8), std::string_view("a\0b", 3));
    PlayerPrefs::SetInt("min", INT32_MIN);
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("关卡"), 12);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("volume"), 0.25f);
    EXPECT_EQ(PlayerPrefs::GetString("JsonCharacterDatas"), R"({"BasicSpider":{"unlocked":true}})");
    EXPECT_EQ(PlayerPrefs::GetString(std::string_view("with\0nul", 8)), std::string("a\0b", 3));
    EXPECT_EQ(PlayerPrefs::GetInt("min"), INT32_MIN);
    EXPECT_TRUE(fs::exists(dir.path / "prefs.sqlite"));
}

TEST_F(PlayerPrefsTest, AbsentKeyOrOtherTypeGivesDefault) {
    EXPECT_EQ(PlayerPrefs::GetInt("missing", 7), 7);
    EXPECT_EQ(PlayerPrefs::GetString("missing", "dflt"), "dflt");
    PlayerPrefs::SetString("s", "12");
    PlayerPrefs::SetInt("i", 3);
    PlayerPrefs::SetFloat("f", 1.5f);
    // A getter does not convert between types: the text "12" is not parsed as a number, and below
    // the int 3 is not widened to a float.
    EXPECT_EQ(PlayerPrefs::GetInt("s", -1), -1);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(PlayerPrefs::GetString("f", "x"), "x");
    EXPECT_EQ(PlayerPrefs::GetInt("f", -2), -2);
    // Writing another type replaces the value and its type.
    PlayerPrefs::SetInt("s", 5);
    EXPECT_EQ(PlayerPrefs::GetInt("s"), 5);
    EXPECT_EQ(PlayerPrefs::GetString("s", "gone"), "gone");
}

TEST_F(PlayerPrefsTest, KeysAndValuesAreDataNotSql) {
    const std::vector<std::string> keys = {"'; DROP TABLE prefs; --", "a\" OR 1=1 --", "%_*?", "", "hbt_key"};
    // Pairs each key with the list read backwards, so key 0 holds the text of key 4, and the
    // awkward strings are stored as values too.
    for (size_t i = 0; i < keys.size(); ++i) PlayerPrefs::SetString(keys[i], keys[keys.size() - 1 - i]);
    Reopen();
    for (size_t i = 0; i < keys.size(); ++i) {
        EXPECT_TRUE(PlayerPrefs::HasKey(keys[i])) << keys[i];
        EXPECT_EQ(PlayerPrefs::GetString(keys[i]), keys[keys.size() - 1 - i]);
    }
    // The wildcard characters count as plain text here: this one entry goes and hbt_key stays.
    PlayerPrefs::DeleteKey("%_*?");
    EXPECT_FALSE(PlayerPrefs::HasKey("%_*?"));
    EXPECT_TRUE(PlayerPrefs::HasKey("hbt_key"));
}

TEST_F(PlayerPrefsTest, DeleteAllAndForEachInKeyOrder) {
    PlayerPrefs::SetString("b", "text");
    PlayerPrefs::SetInt("a", 3);
    PlayerPrefs::SetFloat("c", 0.5f);
    PlayerPrefs::SetInt("关卡", 2);
    std::vector<std::string> seen;
    PlayerPrefs::ForEach([&](const std::string& key, PlayerPrefs::Type type, const std::string& text) {
        seen.push_back(key + "=" + std::to_string(static_cast<int>(type)) + ":" + text);
    });
    // Entries were written as b, a, c, 关卡 but come back sorted. The non-ASCII key is last because
    // its first UTF-8 byte is above any ASCII letter. The digit is the type: 0 for int, 1 for
    // float, 2 for string.
    EXPECT_EQ(seen, (std::vector<std::string>{"a=0:3", "b=2:text", "c=1:0.5", "关卡=0:2"}));
    PlayerPrefs::DeleteAll();
    Reopen();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    int count = 0;
    PlayerPrefs::ForEach([&](const std::string&, PlayerPrefs::Type, const std::string&) { ++count; });
    EXPECT_EQ(count, 0);
}

TEST_F(PlayerPrefsTest, SaveFoldsTheLogIntoTheStoreFile) {
    PlayerPrefs::SetInt("k", 1);
    // In SQLite's write-ahead mode a new row goes to the -wal file first. Save must move it into
    // the main file and also cut the log to zero length, not just mark it as reusable.
    ASSERT_TRUE(fs::exists(dir.path / "prefs.sqlite-wal"));
    EXPECT_GT(fs::file_size(dir.path / "prefs.sqlite-wal"), 0u);
    PlayerPrefs::Save();
    EXPECT_EQ(fs::file_size(dir.path / "prefs.sqlite-wal"), 0u);
    EXPECT_EQ(PlayerPrefs::GetInt("k"), 1);
}

TEST(PlayerPrefsDurability, WriteSurvivesKillRightAfterItReturns) {
    TempDir dir;
    // The store must be closed before the fork, since an open SQLite connection must not be
    // carried into a child process.
    PlayerPrefs::Close();
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Codes 3 and 4 tell a failed open from a raise that returned. _exit keeps the child from
        // running the test program's exit handlers.
        if (!PlayerPrefs::Open(dir.str())) _exit(3);
        PlayerPrefs::SetString("hbt_first_open_date", "1766500000");
        PlayerPrefs::SetInt("关卡", 42);
        // SIGKILL cannot be caught, so neither Close nor any destructor runs, and what the parent
        // reads later was stored by the setters alone.
        raise(SIGKILL);
        _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exit code " << WEXITSTATUS(status);
    ASSERT_EQ(WTERMSIG(status), SIGKILL);
    ASSERT_TRUE(PlayerPrefs::Open(dir.str()));
    EXPECT_EQ(PlayerPrefs::GetInt("关卡"), 42);
    EXPECT_EQ(PlayerPrefs::GetString("hbt_first_open_date"), "1766500000");
    PlayerPrefs::Close();
}

// Writes a store, then damages it: either replaces it with foreign bytes or breaks its table page.
std::string MakeDamagedStore(const TempDir& dir, bool foreign) {
    fs::path file = dir.path / "prefs.sqlite";
    if (foreign) {
        std::ofstream(file, std::ios::binary)
            << "this is not a database, but somebody's bytes worth keeping\n";
    } else {
        EXPECT_TRUE(PlayerPrefs::Open(dir.str()));
        for (int i = 0; i < 50; ++i) PlayerPrefs::SetString("key" + std::to_string(i), std::string(40, 'v'));
        PlayerPrefs::Close();  // checkpoints, so the rows are in the main file
        // Opening for both input and output keeps the rest of the file; output alone would
        // truncate it.
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(4096);  // the second page holds the table
        f << std::string(64, '\xff');
    }
    // Hands back the bytes as damaged, for comparison with the file that was moved aside.
    return ReadAll(file);
}

TEST(PlayerPrefsRecovery, UnreadableStoreIsMovedAsideNotOverwritten) {
    for (bool foreign : {true, false}) {
        SCOPED_TRACE(foreign ? "foreign bytes" : "damaged page");
        TempDir dir;
        const std::string before = MakeDamagedStore(dir, foreign);
        LogCapture log;
        ASSERT_TRUE(PlayerPrefs::Open(dir.str()));
        // The end of the new name is not known here, so the folder is searched by prefix.
        std::vector<fs::path> aside;
        for (const auto& e : fs::directory_iterator(dir.path))
            if (e.path().filename().string().starts_with("prefs.sqlite.unreadable-"))
                aside.push_back(e.path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadAll(aside[0]), before);
        EXPECT_TRUE(log.Has("unreadable")) << "the move is logged";
        EXPECT_TRUE(log.Has(aside[0].string()));
        // In the damaged case key1 had been written, so its absence shows that Open began an empty
        // store.
        EXPECT_FALSE(PlayerPrefs::HasKey("key1"));
        PlayerPrefs::SetInt("fresh", 1);
        PlayerPrefs::Close();
        ASSERT_TRUE(PlayerPrefs::Open(dir.str()));
        EXPECT_EQ(PlayerPrefs::GetInt("fresh"), 1);
        PlayerPrefs::Close();
    }
}

TEST(PlayerPrefsRecovery, FolderThatCannotBeCreatedFailsWithALogLine) {
    TempDir dir;
    // A regular file stands where a parent folder is needed, so creating "file/sub" has to fail.
    std::ofstream(dir.path / "file") << "x";
    LogCapture log;
    EXPECT_FALSE(PlayerPrefs::Open((dir.path / "file" / "sub").string()));
    EXPECT_FALSE(PlayerPrefs::IsOpen());
    EXPECT_TRUE(log.Has("cannot create the data folder"));
}

TEST(PlayerPrefsMemory, WithoutAFolderValuesLiveInMemoryWithOneWarning) {
    PlayerPrefs::Close();
    LogCapture log;
    PlayerPrefs::SetInt("k", 9);
    EXPECT_EQ(PlayerPrefs::GetInt("k"), 9);
    EXPECT_FALSE(PlayerPrefs::IsOpen());
    PlayerPrefs::Save();
    EXPECT_EQ(PlayerPrefs::GetInt("k"), 9);
    int warnings = 0;
    // Each matching line adds 1. Four calls ran without a folder, yet the warning may appear just
    // once.
    for (const auto& l : log.lines) warnings += l.find("in memory") != std::string::npos;
    EXPECT_EQ(warnings, 1);
    PlayerPrefs::Close();
}
