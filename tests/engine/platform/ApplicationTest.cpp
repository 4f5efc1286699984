/*
 * Checks the application-wide settings: data folder, frame rate, opening of links and network
 * reachability. They are static state shared by the whole process, so the default data folder is
 * examined in forked children and the parent only sets an explicit path. The link test turns
 * headless mode on before its first call and reads the opened links back from a list.
 */
#include "engine/platform/Application.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>
#include <fstream>

#include "PlatformTestUtil.h"

using engine::Application;
using platform_test::LogCapture;
using platform_test::TempDir;
namespace fs = std::filesystem;

TEST(Application, DataPathIsCreatedAndDefaultsToXdg) {
    TempDir dir;
    // The default is computed on first use, so it is checked in a child process with its own state.
    std::string xdg = (dir.path / "xdg").string();
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        setenv("XDG_DATA_HOME", xdg.c_str(), 1);
        bool ok = Application::persistentDataPath() == xdg + "/webline" && fs::is_directory(xdg + "/webline");
        // The child leaves through _exit, so it neither runs the remaining tests nor the parent's
        // exit handlers. Its exit code carries the result.
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "XDG_DATA_HOME/webline expected";

    child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The XDG rules call for absolute paths, so a relative value counts as unset.
        setenv("XDG_DATA_HOME", "relative/ignored", 1);
        setenv("HOME", dir.str().c_str(), 1);
        _exit(Application::persistentDataPath() == dir.str() + "/.local/share/webline" ? 0 : 1);
    }
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "a relative XDG_DATA_HOME falls back to HOME";

    // The trailing empty part adds a separator at the end. The stored path must come back without
    // it, and both missing folder levels must be created.
    Application::SetDataPath((dir.path / "a" / "b" / "").string());
    EXPECT_EQ(Application::persistentDataPath(), (dir.path / "a" / "b").string());
    EXPECT_TRUE(fs::is_directory(dir.path / "a" / "b"));
}

TEST(Application, VersionIdentifierAndFrameRate) {
    EXPECT_EQ(Application::version(), "1.0.0");
    EXPECT_FALSE(Application::identifier().empty());
    Application::SetTargetFrameRate(60);
    EXPECT_EQ(Application::targetFrameRate(), 60);
    // Zero is not kept as a rate: it reads back as -1.
    Application::SetTargetFrameRate(0);
    EXPECT_EQ(Application::targetFrameRate(), -1);
}

TEST(Application, OpenUrlAcceptsOnlyWebAndStoreLinks) {
    struct Case {
        const char* url;
        bool opens;
    };
    // The scheme is matched without regard to case, and market links pass for both details and
    // search. A missing host, a space, a line break or a leading dash is enough for a refusal.
    const Case cases[] = {
        {"https://example.com/app?id=1&adgroup=3%3Ba.b%3Bhome", true},
        {"HTTP://example.com", true},
        {"market://details?id=com.webline.game", true},
        {"market://search?q=pub:Maker", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"intent://scan/#Intent;scheme=zxing;end", false},
        {"market://../../bin/sh", false},
        {"https:///no-host", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--option", false},
        {"-https://example.com", false},
        {"", false},
    };
    Application::SetHeadless(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        Application::ClearOpenedUrls();
        LogCapture log;
        EXPECT_EQ(Application::OpenURL(c.url), c.opens);
        if (c.opens) {
            // The link is recorded exactly as given, with its upper-case scheme or escaped query
            // untouched.
            EXPECT_EQ(Application::openedUrls(), std::vector<std::string>{c.url});
        } else {
            EXPECT_TRUE(Application::openedUrls().empty());
            EXPECT_TRUE(log.Has("refused to open"));
        }
    }
}

TEST(Application, ReachabilityOverrideWins) {
    Application::SetInternetReachableOverride(false);
    EXPECT_FALSE(Application::internetReachable());
    Application::SetInternetReachableOverride(true);
    EXPECT_TRUE(Application::internetReachable());
    // An empty optional removes the override and brings the real check back.
    Application::SetInternetReachableOverride(std::nullopt);
    // The real check must answer quickly and consistently; its value depends on the machine.
    bool first = Application::internetReachable();
    EXPECT_EQ(Application::internetReachable(), first);
}
