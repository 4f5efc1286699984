// The backend serving the web build's folder: the files with the types and headers the page needs,
// and nothing outside the folder however the path is spelled.
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <string>

#include "support/TempDir.h"
#include "tools/backend/ReferenceBackend.h"

namespace {

using testing_support::TempDir;
using testing_support::WriteFile;

// Each test gets its own folder and server. dir is declared before backend, so it is destroyed
// after it and the folder outlasts the server.
class BackendSite : public ::testing::Test {
  protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        fs::create_directories(dir.File("site/sub"));
        WriteFile(dir.File("site/index.html"), "<html>page</html>");
        // The length is given because the literal begins with a null byte, where a plain C string
        // would end.
        WriteFile(dir.File("site/index.wasm"), std::string("\0asm", 4));
        WriteFile(dir.File("site/sub/a.js"), "var a;");
        WriteFile(dir.File("site/.hidden"), "hidden");
        WriteFile(dir.File("secret.txt"), "secret");
        // The target lies beside the served folder and is linked from inside it, so climbing paths
        // and the link both lead to a real file.
        fs::create_symlink(dir.File("secret.txt"), dir.File("site/link.txt"));
        tools::ReferenceBackend::Options o;
        o.siteDir = dir.File("site");
        std::string error;
        ASSERT_TRUE(backend.Start(o, error)) << error;
    }

    TempDir dir;
    tools::ReferenceBackend backend;
};

TEST_F(BackendSite, ServesTheFolderWithThePagesHeaders) {
    httplib::Client http("127.0.0.1", backend.Port());
    struct Case {
        const char* path;
        const char* type;
        const char* body;
    };
    for (const Case& c : {Case{"/play/", "text/html; charset=utf-8", "<html>page</html>"},
                          Case{"/play/index.wasm", "application/wasm", nullptr},
                          Case{"/play/sub/a.js", "text/javascript; charset=utf-8", "var a;"}}) {
        auto r = http.Get(c.path);
        ASSERT_TRUE(r) << c.path;
        EXPECT_EQ(r->status, 200) << c.path;
        EXPECT_EQ(r->get_header_value("Content-Type"), c.type) << c.path;
        // Browsers need this pair of headers to treat the page as cross-origin isolated, which
        // SharedArrayBuffer depends on.
        EXPECT_EQ(r->get_header_value("Cross-Origin-Embedder-Policy"), "require-corp") << c.path;
        EXPECT_EQ(r->get_header_value("Cross-Origin-Opener-Policy"), "same-origin") << c.path;
        // The wasm case has no text to compare because of its null byte; its size is checked after
        // the loop.
        if (c.body) {
            EXPECT_EQ(r->body, c.body) << c.path;
        }
    }
    EXPECT_EQ(http.Get("/play/index.wasm")->body.size(), 4u);
}

TEST_F(BackendSite, NothingOutsideTheFolderIsRead) {
    httplib::Client http("127.0.0.1", backend.Port());
    // Paths climb out plainly and percent-encoded (%2e is a dot, %2f a slash, %5c a backslash);
    // others name a link, a dot file, a missing file, a folder and an absolute path.
    for (const char* path : {"/play/../secret.txt", "/play/%2e%2e/secret.txt", "/play/sub/../../secret.txt",
                             "/play/link.txt", "/play/.hidden", "/play/sub/..%2f..%2fsecret.txt",
                             "/play/..%5csecret.txt", "/play/missing.js", "/play/sub", "/play//etc/passwd"}) {
        auto r = http.Get(path);
        ASSERT_TRUE(r) << path;
        EXPECT_EQ(r->status, 404) << path;
        // This would also fail if the reply repeated a requested path containing the word.
        EXPECT_EQ(r->body.find("secret"), std::string::npos) << path;
    }
}

// With siteDir left at its default the server must still start, and answer the page's path with
// 404.
TEST(BackendSiteOff, WithoutAFolderThereIsNoPage) {
    tools::ReferenceBackend backend;
    std::string error;
    ASSERT_TRUE(backend.Start(tools::ReferenceBackend::Options{}, error)) << error;
    httplib::Client http("127.0.0.1", backend.Port());
    auto r = http.Get("/play/index.html");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 404);
}

}  // namespace
