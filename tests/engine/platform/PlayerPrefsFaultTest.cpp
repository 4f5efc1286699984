// The store under faults that say nothing about the file itself: it must keep the player's
// progress, and only a corrupt file may be moved aside.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <thread>

#include "PlatformTestUtil.h"
#include "engine/platform/PlayerPrefs.h"

using engine::PlayerPrefs;
using platform_test::LogCapture;
using platform_test::TempDir;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Reads the raw bytes, so two snapshots can be compared exactly. A file that cannot be opened
// gives an empty string.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A player well into the game, stored and closed (so everything is in the main file).
void StoreProgress(const TempDir& dir) {
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(PlayerPrefs::Open(dir.str()));
    PlayerPrefs::SetInt("Resource_Money", 5370);
    PlayerPrefs::SetInt("关卡", 4);
    PlayerPrefs::SetString("CurrentCharacter", "SpiderNoir");
    PlayerPrefs::Close();
}

// Opens the store anew, so the values come from disk and not from what an earlier session kept in
// memory. The caller must have released any lock or restored any permission first.
void ExpectProgress(const TempDir& dir) {
    ASSERT_TRUE(PlayerPrefs::Open(dir.str()));
    EXPECT_EQ(PlayerPrefs::GetInt("Resource_Money"), 5370);
    EXPECT_EQ(PlayerPrefs::GetInt("关卡"), 4);
    EXPECT_EQ(PlayerPrefs::GetString("CurrentCharacter"), "SpiderNoir");
    PlayerPrefs::Close();
}

// Looks only at file names in the folder. Keys inside the store can carry the same suffix and are
// not seen here.
bool NothingMovedAside(const TempDir& dir) {
    for (const auto& e : fs::directory_iterator(dir.path))
        if (e.path().filename().string().find(".unreadable") != std::string::npos) return false;
    return true;
}

// Runs `body` in a forked child (for rlimits and dropped privileges); its exit code is the result.
int InChild(const std::function<int()>& body) {
    // An SQLite connection must not be carried across a fork, so the store is closed first and the
    // body opens its own.
    PlayerPrefs::Close();
    pid_t child = fork();
    if (child == 0) _exit(body());
    int status = 0;
    waitpid(child, &status, 0);
    // A child killed by a signal gives 100 plus the signal number, for instance 109 for SIGKILL.
    // The bodies return small codes, so the two kinds stay apart.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

// A plain SQLite connection to the same file, playing the part of another program. Closing it
// rolls back a transaction that is still open, so leaving the scope also frees its locks.
struct OtherConnection {
    sqlite3* db = nullptr;
    explicit OtherConnection(const TempDir& dir) { sqlite3_open((dir.path / "prefs.sqlite").c_str(), &db); }
    ~OtherConnection() { sqlite3_close(db); }
    int Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
};

}  // namespace

// While the lock is held, new values live in memory and wait as pending writes. Once it is free,
// Flush has to bring them to disk.
TEST(PlayerPrefsFaults, AnotherWriterHoldingTheLockDelaysWritesWithoutBlockingOrLosingThem) {
    TempDir dir;
    StoreProgress(dir);
    OtherConnection other(dir);
    ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), SQLITE_OK);  // holds the write lock, as another game would
    LogCapture log;
    ASSERT_TRUE(PlayerPrefs::Open(dir.str()));
    EXPECT_EQ(PlayerPrefs::GetInt("Resource_Money"), 5370) << "readers are not blocked in WAL mode";
    const auto start = Clock::now();
    // The values run from 5400 to 5419, so 5419 is the one that must survive.
    for (int i = 0; i < 20; ++i) PlayerPrefs::SetInt("Resource_Money", 5400 + i);
    // If each write waited for the lock, this loop would take many seconds. Half a second leaves
    // room for a slow machine but not for such waits.
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 0.5)
        << "twenty writes, not 20 x 2 s";
    EXPECT_EQ(PlayerPrefs::GetInt("Resource_Money"), 5419) << "the game sees its own writes";
    EXPECT_GT(PlayerPrefs::PendingWrites(), 0u);
    EXPECT_TRUE(log.Has("kept and retried"));
    EXPECT_FALSE(PlayerPrefs::Flush()) << "still locked";
    ASSERT_EQ(other.Exec("COMMIT"), SQLITE_OK);
    EXPECT_TRUE(PlayerPrefs::Flush());
    EXPECT_EQ(PlayerPrefs::PendingWrites(), 0u);
    PlayerPrefs::Close();
    // Reopening drops the values held in memory, so the next check reads what Flush has stored.
    ASSERT_TRUE(PlayerPrefs::Open(dir.str()));
    EXPECT_EQ(PlayerPrefs::GetInt("Resource_Money"), 5419);
    PlayerPrefs::Close();
    EXPECT_TRUE(NothingMovedAside(dir));
}

TEST(PlayerPrefsFaults, AStoreLockedAgainstReadersIsLeftAsItIs) {
    TempDir dir;
    StoreProgress(dir);
    {
        OtherConnection other(dir);
        // In WAL mode an exclusive transaction alone still lets others read. The exclusive locking
        // mode is what shuts readers out as well.
        ASSERT_EQ(other.Exec("PRAGMA locking_mode=EXCLUSIVE"), SQLITE_OK);
        ASSERT_EQ(other.Exec("BEGIN EXCLUSIVE"), SQLITE_OK);
        LogCapture log;
        EXPECT_FALSE(PlayerPrefs::Open(dir.str()));
        EXPECT_TRUE(log.Has("left as it is"));
        // The store did not open, so this value must never reach the file. ExpectProgress would
        // find 100 in place of 5370 if Close wrote it.
        PlayerPrefs::SetInt("Resource_Money", 100);  // a fresh start's grant, in memory only
        PlayerPrefs::Close();
        EXPECT_TRUE(NothingMovedAside(dir));
    }
    // Runs after the block, when the other connection is closed and its lock is gone.
    ExpectProgress(dir);
}

TEST(PlayerPrefsFaults, ADirectoryAtTheLogPathKeepsTheValuesReadable) {
    TempDir dir;
    StoreProgress(dir);
    // SQLite keeps its write-ahead log under this name. A directory there stops it from creating
    // the log, while the main file stays intact.
    fs::create_directory(dir.path / "prefs.sqlite-wal");
    LogCapture log;
    ASSERT_TRUE(PlayerPrefs::Open(dir.str()));
    EXPECT_TRUE(log.Has("cannot be written now"));
    EXPECT_EQ(PlayerPrefs::GetInt("Resource_Money"), 5370);
    PlayerPrefs::SetInt("Resource_Money", 5460);
    // The write is held back, not dropped, and is counted once.
    EXPECT_EQ(PlayerPrefs::PendingWrites(), 1u);
    // The directory is empty, so a plain remove is enough.
    fs::remove(dir.path / "prefs.sqlite-wal");
    EXPECT_TRUE(PlayerPrefs::Flush()) << "stored once the path is free";
    PlayerPrefs::Close();
    EXPECT_TRUE(NothingMovedAside(dir));
    ASSERT_TRUE(PlayerPrefs::Open(dir.str()));
    // The new value was stored by the retry, and the untouched key beside it is still there.
    EXPECT_EQ(PlayerPrefs::GetInt("Resource_Money"), 5460);
    EXPECT_EQ(PlayerPrefs::GetInt("关卡"), 4);
    PlayerPrefs::Close();
}

// The store is filled while the folder is writable, then folder and file are made read-only. The
// child must be able to read everything and to change values in memory. The pending change ends
// with the child.
TEST(PlayerPrefsFaults, AReadOnlyFolderKeepsTheValuesReadable) {
    TempDir dir;
    StoreProgress(dir);
    fs::permissions(dir.path, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                  fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(dir.path / "prefs.sqlite",
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // Each failure has its own code, so the number reported by the parent tells which step went
    // wrong. The drop of privileges cannot be undone, which is one reason to do this in a child.
    const int rc = InChild([&] {
        // Root writes anywhere: drop to an unprivileged user for the folder's mode to count.
        if (geteuid() == 0 && setuid(65534) != 0) return 10;
        if (!PlayerPrefs::Open(dir.str())) return 11;
        if (PlayerPrefs::GetInt("Resource_Money") != 5370 || PlayerPrefs::GetInt("关卡") != 4) return 12;
        PlayerPrefs::SetInt("Resource_Money", 5460);
        // The changed value is visible at once although it could not be stored.
        if (PlayerPrefs::GetInt("Resource_Money") != 5460 || PlayerPrefs::PendingWrites() != 1) return 13;
        PlayerPrefs::Close();
        return 0;
    });
    // Write access must come back before ExpectProgress opens the store, and before TempDir
    // removes the folder.
    fs::permissions(dir.path, fs::perms::owner_all);
    fs::permissions(dir.path / "prefs.sqlite", fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(NothingMovedAside(dir));
    ExpectProgress(dir);
}

TEST(PlayerPrefsFaults, RunningOutOfFileHandlesLeavesTheStoreAlone) {
    TempDir dir;
    StoreProgress(dir);
    // Taken while the store is closed, so any change made by the child would show up in the
    // comparison.
    const std::string before = ReadAll(dir.path / "prefs.sqlite");
    const int rc = InChild([&] {
        // No descriptor above the ones already open.
        const int next = dup(0);
        if (next < 0) return 10;
        close(next);
        const rlimit none{static_cast<rlim_t>(next), static_cast<rlim_t>(next)};
        if (setrlimit(RLIMIT_NOFILE, &none) != 0) return 11;
        // A failed open says nothing about the file's content, so it must neither be replaced nor
        // moved aside.
        if (PlayerPrefs::Open(dir.str())) return 12;
        PlayerPrefs::SetInt("Resource_Money", 100);
        PlayerPrefs::Close();
        return 0;
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(NothingMovedAside(dir));
    // Stricter than comparing values: not one byte of the file may differ.
    EXPECT_EQ(ReadAll(dir.path / "prefs.sqlite"), before);
    ExpectProgress(dir);
}

TEST(PlayerPrefsFaults, AFullDiskKeepsWhatWasStoredAndRetriesTheRest) {
    TempDir dir;
    StoreProgress(dir);
    const int rc = InChild([&] {
        if (!PlayerPrefs::Open(dir.str())) return 10;
        // A file-size limit stands in for a full disk: writes past it fail (SIGXFSZ ignored).
        signal(SIGXFSZ, SIG_IGN);
        std::error_code ec;
        uintmax_t used = fs::file_size(dir.path / "prefs.sqlite", ec);
        // The limit applies to each file, the write-ahead log included. It leaves 8192 bytes
        // beyond the main file's present size, while the loop below writes 40 * 4096 = 163840
        // bytes.
        const rlimit cap{used + 8192, used + 8192};
        if (setrlimit(RLIMIT_FSIZE, &cap) != 0) return 11;
        const std::string big(4096, 'x');
        for (int i = 0; i < 40; ++i) PlayerPrefs::SetString("blob" + std::to_string(i), big);
        // With no pending write the limit would not have been reached, and the test would prove
        // nothing.
        if (PlayerPrefs::PendingWrites() == 0) return 12;
        // The last blob comes long after the space ran out, yet it must still be readable in this
        // session.
        if (PlayerPrefs::GetString("blob39") != big) return 13;
        if (PlayerPrefs::GetInt("Resource_Money") != 5370) return 14;
        PlayerPrefs::Close();
        return 0;
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(NothingMovedAside(dir));
    ExpectProgress(dir);
}

TEST(PlayerPrefsFaults, AnEmptyStoreFileIsReported) {
    TempDir dir;
    // Leaves a file of zero bytes. SQLite accepts that as a new database, so without a report the
    // loss of earlier content would pass unnoticed.
    std::ofstream(dir.path / "prefs.sqlite").flush();
    LogCapture log;
    ASSERT_TRUE(PlayerPrefs::Open(dir.str()));
    EXPECT_TRUE(log.Has("is empty (0 bytes)"));
    PlayerPrefs::SetInt("k", 1);
    PlayerPrefs::Close();
    std::string error;
    // The read-only open shows that the value was really stored and that the file is now a proper
    // database.
    ASSERT_TRUE(PlayerPrefs::OpenReadOnly(dir.str(), error)) << error;
    EXPECT_EQ(PlayerPrefs::GetInt("k"), 1);
    PlayerPrefs::Close();
}

TEST(PlayerPrefsFaults, ValuesOfAnotherTypeAreReportedAndKeptAside) {
    TempDir dir;
    // Opening and closing once creates the table, so the rows can be inserted directly.
    ASSERT_TRUE(PlayerPrefs::Open(dir.str()));
    PlayerPrefs::Close();
    {
        OtherConnection other(dir);
        // Writes rows that PlayerPrefs would not produce through its setters as used below:
        // numbers stored as text, a number under a key read as a string, and text under a key read
        // as a number. 99999999999 is above 2147483647 and does not fit a 32-bit int.
        ASSERT_EQ(other.Exec("INSERT INTO prefs VALUES('Resource_Money', 2, '5370'), ('关卡', 2, '4'),"
                             " ('JsonCharacterDatas', 0, 12), ('Big', 0, 99999999999), ('Odd', 0, 'abc'),"
                             " ('Strange', 9, 1)"),
                  SQLITE_OK);
    }
    // Starts before the store is opened, so a report is caught whether it comes from Open or from
    // a getter.
    LogCapture log;
    ASSERT_TRUE(PlayerPrefs::Open(dir.str()));
    // The getter in each row has to return its own default and not a converted value, for instance
    // 7 and not 5370. A null text means that the copy must exist but is not compared as a string.
    const struct {
        const char* key;
        std::function<bool()> readsDefault;
        const char* aside;  // the text the copy holds
    } cases[] = {
        {"Resource_Money", [] { return PlayerPrefs::GetInt("Resource_Money", 7) == 7; }, "5370"},
        {"关卡", [] { return PlayerPrefs::GetInt("关卡", 1) == 1; }, "4"},
        {"JsonCharacterDatas", [] { return PlayerPrefs::GetString("JsonCharacterDatas", "") == ""; },
         nullptr},
        {"Big", [] { return PlayerPrefs::GetInt("Big", 3) == 3; }, nullptr},
        {"Odd", [] { return PlayerPrefs::GetInt("Odd", 3) == 3; }, "abc"},
        {"Strange", [] { return PlayerPrefs::GetInt("Strange", 3) == 3; }, "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // The read comes before the checks on the log and the copy, as it may be what triggers
        // them.
        EXPECT_TRUE(c.readsDefault());
        EXPECT_TRUE(log.Has(std::string("\"") + c.key + "\" holds"));
        const std::string aside = std::string(c.key) + ".unreadable";
        EXPECT_TRUE(PlayerPrefs::HasKey(aside));
        if (c.aside) {
            EXPECT_EQ(PlayerPrefs::GetString(aside), c.aside);
        }
    }
    // Reading it as a 32-bit int gave the default, yet the original entry keeps its full value.
    EXPECT_EQ(PlayerPrefs::GetInt64("Big"), 99999999999) << "64-bit values read as they are";
    EXPECT_EQ(PlayerPrefs::GetInt64("JsonCharacterDatas.unreadable"), 12);
    // Overwrites the original key. The copy has a key of its own and has to survive this write and
    // the reopening.
    PlayerPrefs::SetInt("Resource_Money", 100);
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(dir.str()));
    EXPECT_EQ(PlayerPrefs::GetString("Resource_Money.unreadable"), "5370")
        << "a later write does not lose it";
    EXPECT_EQ(PlayerPrefs::GetInt("Resource_Money"), 100);
    PlayerPrefs::Close();
}

// A game process killed at random moments while it writes: every write it was told had been stored
// is there afterwards, and the file always opens without being moved aside.
TEST(PlayerPrefsCrashConsistency, KillsAtRandomMomentsLoseNothingCommitted) {
    TempDir dir;
    // The fixed seed repeats the same waiting times in each run. Where the kill lands in the
    // child's work still depends on the scheduler.
    std::mt19937 rng(12345);
    const auto deadline = Clock::now() + std::chrono::seconds(40);
    int kills = 0;
    // The highest sequence number known to be stored, carried from one round to the next.
    int64_t lastAcked = 0;
    for (; kills < 300 && Clock::now() < deadline; ++kills) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        // No connection may be open when the process forks.
        PlayerPrefs::Close();
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            if (!PlayerPrefs::Open(dir.str())) _exit(3);
            // Carries on after the number found on disk and never ends by itself; only the kill or
            // an error stops it.
            for (int64_t seq = PlayerPrefs::GetInt64("seq") + 1;; ++seq) {
                PlayerPrefs::SetString("note" + std::to_string(seq % 7),
                                       std::string(static_cast<size_t>(seq % 300), 'n'));
                PlayerPrefs::SetInt64("seq", seq);
                // A pending write is not on disk, so it must not be acknowledged. Leaving with a
                // code makes the parent's signal check fail.
                if (PlayerPrefs::PendingWrites() != 0) _exit(4);
                if (seq % 50 == 0) PlayerPrefs::Save();
                // Sent only after seq was stored, which is what makes the number in the pipe a
                // promise that the parent can check.
                if (write(fds[1], &seq, sizeof seq) != sizeof seq) _exit(5);
            }
        }
        // The parent must close its copy of the write end. Otherwise the reading loop below would
        // never see the end of the data.
        close(fds[1]);
        // Waits between 0 and 30 ms, so some kills hit the opening of the store and others the
        // writing.
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 30000)(rng)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        // The child has to die from the kill. An exit of its own means that opening, storing or
        // acknowledging failed, with code 3, 4 or 5.
        ASSERT_TRUE(WIFSIGNALED(status)) << "child exit " << WEXITSTATUS(status);
        int64_t acked = 0;
        // Reads everything left in the pipe after the child's death and keeps the last number.
        for (int64_t v; read(fds[0], &v, sizeof v) == sizeof v;) acked = v;
        close(fds[0]);
        // A child killed before its first acknowledgement leaves 0, and the number from the round
        // before still holds.
        if (acked) lastAcked = acked;
        ASSERT_TRUE(PlayerPrefs::Open(dir.str()));
        const int64_t seq = PlayerPrefs::GetInt64("seq");
        ASSERT_GE(seq, lastAcked) << "after kill " << kills;
        // The child may die after storing a number and before sending it. If 41 was acknowledged,
        // the store may hold 41 or 42, but no more.
        ASSERT_LE(seq, lastAcked + 1);
        // The stored number may be one ahead of the acknowledged one, and the next child starts
        // from it.
        lastAcked = seq;
        PlayerPrefs::Close();
        ASSERT_TRUE(NothingMovedAside(dir)) << "after kill " << kills;
    }
    // The loop also ends at the deadline of 40 seconds, so a slow machine may do fewer than 300
    // rounds, but fewer than 100 would test too little.
    EXPECT_GE(kills, 100);
    EXPECT_GT(lastAcked, 0);
}

TEST(PlayerPrefsFaults, ADatabaseWithAnotherLayoutIsMovedAsideLikeACorruptOne) {
    TempDir dir;
    {
        sqlite3* db = nullptr;
        sqlite3_open((dir.path / "prefs.sqlite").c_str(), &db);
        // A valid SQLite file whose table has the expected name but other columns, so only a check
        // of the layout can tell it apart.
        sqlite3_exec(db, "CREATE TABLE prefs(name TEXT, data BLOB)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    LogCapture log;
    ASSERT_TRUE(PlayerPrefs::Open(dir.str()));
    EXPECT_TRUE(log.Has("unexpected store layout"));
    // Here the helper has to return false: the foreign file stays in the folder under a name with
    // the suffix.
    EXPECT_FALSE(NothingMovedAside(dir)) << "kept for inspection";
    PlayerPrefs::SetInt("k", 1);
    PlayerPrefs::Close();
    // The reopening shows that the store created in its place is complete and keeps its values.
    ASSERT_TRUE(PlayerPrefs::Open(dir.str()));
    EXPECT_EQ(PlayerPrefs::GetInt("k"), 1);
    PlayerPrefs::Close();
}
