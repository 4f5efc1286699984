/*
 * Checks that JSON values survive a write and a read, that errors name the file, and that a failed
 * write leaves the old content in place. Each test works in its own temporary folder, and two of
 * them count its entries to show that no helper file stays behind. Errors arrive in two ways, as
 * an optional string and as a log line, and both are checked.
 */
#include "engine/platform/JsonFile.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "PlatformTestUtil.h"

using engine::JsonFile;
using nlohmann::json;
using platform_test::LogCapture;
using platform_test::TempDir;
namespace fs = std::filesystem;

TEST(JsonFile, WriteThenReadRoundTrips) {
    TempDir dir;
    std::string path = (dir.path / "cross_promotion_ads.json").string();
    json value = json::array({{{"id", 1}, {"title", "关卡"}, {"ctaTexts", {"Play", "Go"}}}});
    ASSERT_TRUE(JsonFile::Write(path, value));
    json back;
    ASSERT_TRUE(JsonFile::Read(path, back));
    EXPECT_EQ(back, value);
    // Nothing but the file itself is left in the folder.
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path)) ++entries;
    EXPECT_EQ(entries, 1);
}

TEST(JsonFile, ParseErrorNamesTheFileAndByte) {
    TempDir dir;
    std::string path = (dir.path / "level.json").string();
    // The second of the two commas in a row is the error. Counting the opening brace as byte 1, it
    // is byte 33.
    std::ofstream(path) << R"({"version": 1, "enemies": [1, 2,, 3]})";
    LogCapture log;
    json out;
    std::string error;
    EXPECT_FALSE(JsonFile::Read(path, out, &error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    // Bytes count from 1, like the column.
    EXPECT_NE(error.find("at byte 33"), std::string::npos) << error;
    EXPECT_TRUE(log.Has("level.json"));
}

TEST(JsonFile, MissingFileIsAnErrorThatCanStayQuiet) {
    TempDir dir;
    std::string path = (dir.path / "absent.json").string();
    json out;
    std::string error;
    {
        LogCapture log;
        // The last argument keeps the log quiet. The error string is still filled in, as checked
        // after this block.
        EXPECT_FALSE(JsonFile::Read(path, out, &error, true));
        EXPECT_TRUE(log.lines.empty());
    }
    EXPECT_NE(error.find("absent.json"), std::string::npos);
    // The first capture has ended with its block, so this one sees only the loud call.
    LogCapture log;
    EXPECT_FALSE(JsonFile::Read(path, out));
    EXPECT_TRUE(log.Has("cannot read"));
}

TEST(JsonFile, FailedWriteKeepsTheOldFile) {
    TempDir dir;
    std::string path = (dir.path / "settings.json").string();
    ASSERT_TRUE(JsonFile::Write(path, json{{"old", true}}));
    // A file-size limit makes the write fail half-way, for root too; the child keeps it to itself.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Going over the size limit raises SIGXFSZ, which ends the process by default. When it is
        // ignored, the write returns an error that JsonFile can report.
        signal(SIGXFSZ, SIG_IGN);
        // Both the soft and the hard limit are 64 bytes, far less than the 1000 characters about
        // to be written.
        rlimit limit{64, 64};
        setrlimit(RLIMIT_FSIZE, &limit);
        std::string error;
        bool wrote = JsonFile::Write(path, json{{"new", std::string(1000, 'n')}}, -1, &error);
        _exit(!wrote && error.find("settings.json") != std::string::npos ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the write should fail with a named error";
    json back;
    // The parent has no size limit and reads what is really on disk.
    ASSERT_TRUE(JsonFile::Read(path, back));
    EXPECT_EQ(back, (json{{"old", true}}));
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path)) ++entries;
    EXPECT_EQ(entries, 1) << "the temporary file is removed";
}
