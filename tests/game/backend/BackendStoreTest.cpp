// The backend's event store through its HTTP face, on SQLite and on a real local PostgreSQL server.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <glob.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "support/TempDir.h"
#include "tools/backend/ReferenceBackend.h"

namespace {

using nlohmann::json;
const std::string TOKEN = "test-console-token-0123";

// Runs a command and returns its output with the error stream mixed in. The exit status is
// dropped, so callers judge success by the text or by the files left behind. If popen fails, the
// result is empty.
std::string Shell(const std::string& cmd) {
    std::string out;
    if (FILE* p = popen((cmd + " 2>&1").c_str(), "r")) {
        char buf[512];
        while (std::fgets(buf, sizeof buf, p)) out += buf;
        pclose(p);
    }
    return out;
}

// Tries the two common folders first, then the versioned ones, and returns an empty string if the
// tool is in none of them.
std::string PgTool(const std::string& name) {
    for (const char* dir : {"/usr/local/bin", "/usr/bin"})
        if (std::filesystem::exists(std::string(dir) + "/" + name)) return std::string(dir) + "/" + name;
    // Zeroed so that globfree below is valid even when nothing matched.
    glob_t g{};
    std::string found;
    // glob sorts its matches, so the last one is taken: with 14 and 16 installed, that is 16.
    if (glob(("/usr/lib/postgresql/*/bin/" + name).c_str(), 0, nullptr, &g) == 0 && g.gl_pathc > 0)
        found = g.gl_pathv[g.gl_pathc - 1];
    globfree(&g);
    return found;
}

// A PostgreSQL server of its own in a temporary folder, on a Unix socket only (no TCP port is
// opened); root runs it as the postgres user, as the server refuses to run as root.
class LocalPostgres {
  public:
    // Creates a database cluster, starts a server on it and returns true only once pg_ctl reports
    // it started. The folder and the stop command go into members along the way, so the destructor
    // can also clean up after a start that failed halfway.
    bool Start(std::string& why) {
        const std::string initdb = PgTool("initdb"), pgctl = PgTool("pg_ctl");
        if (initdb.empty() || pgctl.empty()) {
            why = "PostgreSQL's initdb/pg_ctl are not installed (scripts/setup.sh installs postgresql)";
            return false;
        }
        char tmpl[] = "/tmp/webline-pg-XXXXXX";
        if (!mkdtemp(tmpl)) return false;
        dir_ = tmpl;
        // mkdtemp opens the folder to its owner alone, but when root runs the test the postgres
        // user has to write here.
        chmod(dir_.c_str(), 0777);
        const std::string as = getuid() == 0 ? "runuser -u postgres -- " : "";
        const std::string data = dir_ + "/data";
        // Local connections need no password, and nothing is flushed to disk, as the data is
        // thrown away after the test.
        std::string out = Shell(as + initdb + " -D " + data + " -A trust -U webline --no-sync");
        // initdb writes this file into the data folder; it serves as the sign of success because
        // Shell returns no status.
        if (!std::filesystem::exists(data + "/PG_VERSION")) {
            why = "initdb failed: " + out;
            return false;
        }
        // -w makes pg_ctl wait for the server, so its verdict is in the output. -k puts the socket
        // into the temporary folder, so the fixed port, which is only part of the socket's file
        // name, does not clash with a server in another folder.
        out = Shell(as + pgctl + " -D " + data + " -w -l " + dir_ + "/log -o \"-c listen_addresses='' -k " +
                    dir_ + " -p 5433 -c fsync=off\" start");
        started_ = out.find("server started") != std::string::npos;
        if (!started_) why = "the server did not start: " + out + Shell("cat " + dir_ + "/log");
        stop_ = as + pgctl + " -D " + data + " -m immediate stop";
        return started_;
    }
    // The server is stopped first, as it still has files open in the folder that is then removed.
    ~LocalPostgres() {
        if (started_) Shell(stop_);
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }
    // A host that is a path tells libpq to look there for the Unix socket; folder and port must
    // match those given at the start.
    std::string Url() const { return "postgresql://webline@/postgres?host=" + dir_ + "&port=5433"; }

  private:
    std::string dir_, stop_;
    bool started_ = false;
};

// Plays both sides: Post uploads events as a game installation, and Api reads the console's
// answers with the token.
struct Client {
    httplib::Client http;
    explicit Client(const tools::ReferenceBackend& b) : http("127.0.0.1", b.Port()) {}
    // Body and batch id are sent as given, so that tests can pass malformed ones.
    httplib::Result Post(const std::string& body, const std::string& batch, const std::string& install = "p1",
                         int64_t clockMs = 1'700'000'000'000) {
        return http.Post("/collect",
                         {{"X-Webline-Install", install},
                          {"X-Webline-Batch", batch},
                          {"X-Webline-Clock", std::to_string(clockMs)}},
                         body, "application/json");
    }
    // No reply, or a status other than 200, gives a null json. Tests that need the status itself
    // call http directly.
    json Api(const std::string& path) {
        auto r = http.Get("/console/api/" + path, {{"Authorization", "Bearer " + TOKEN}});
        return r && r->status == 200 ? json::parse(r->body) : json();
    }
};

// params is a list of [key, value] pairs rather than an object, as the sample events below show.
std::string Line(const std::string& name, json params) {
    return json{{"t", 1.0}, {"kind", "analytics"}, {"name", name}, {"params", params}}.dump();
}

std::string Batch(std::initializer_list<std::string> lines) {
    std::string s = "[";
    // The size passes 1 once a line follows the bracket, so a comma goes before each line but the
    // first; no lines give "[]".
    for (const std::string& l : lines) s += (s.size() > 1 ? "," : "") + l;
    return s + "]";
}

// Runs every test once per database named by the parameter. The backends are local to the tests,
// so they are gone before the fixture stops the PostgreSQL server.
class BackendStore : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        if (std::string(GetParam()) == "postgres") {
            std::string why;
            // A server that cannot be started skips the test with the reason instead of failing
            // it, and the test body does not run.
            if (!pg_.Start(why)) GTEST_SKIP() << why;
            database_ = pg_.Url();
        } else {
            database_ = dir_.File("events.db");
        }
    }
    // Names the same database on each call within a test, which lets a second backend find what
    // the first one stored.
    tools::ReferenceBackend::Options Options() const {
        tools::ReferenceBackend::Options o;
        o.database = database_;
        o.consoleToken = TOKEN;
        o.knownConfigKeys = {{"interstitial_ads_interval", "integer"}, {"iap_enabled", "bool"}};
        o.maxBodyBytes = 64 * 1024;
        return o;
    }

    testing_support::TempDir dir_;
    LocalPostgres pg_;
    std::string database_;
};

// time_spent is sent as text, yet the level's median must come out as the number 12.
const std::string WON1 =
    Line("level_end", json::array({json::array({"level", 1}), json::array({"method", nullptr}),
                                   json::array({"pass", "True"}), json::array({"time_spent", "12"})}));
const std::string START1 =
    Line("level_start", json::array({json::array({"level", 1}), json::array({"skin", "A"})}));
const std::string FAIL2 =
    Line("level_failed", json::array({json::array({"level", 2}), json::array({"method", "Gun"})}));

TEST_P(BackendStore, EverythingSurvivesARestartAndAResentBatchCountsOnce) {
    {
        // The inner scope destroys this backend before the next one opens the database, so the
        // totals further down come from storage and not from memory.
        tools::ReferenceBackend backend;
        std::string error;
        ASSERT_TRUE(backend.Start(Options(), error)) << error;
        Client c(backend);
        auto r = c.Post(Batch({START1, WON1, FAIL2}), "b1");
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 200) << r->body;
        // The same batch again (a retry after a lost reply): acknowledged, not counted.
        r = c.Post(Batch({START1, WON1, FAIL2}), "b1");
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 200);
        EXPECT_NE(r->body.find("duplicate"), std::string::npos) << r->body;
        // The same batch id from another installation is another batch.
        ASSERT_EQ(c.Post(Batch({START1}), "b1", "p2")->status, 200);
    }
    tools::ReferenceBackend again;
    std::string error;
    ASSERT_TRUE(again.Start(Options(), error)) << error;
    Client c(again);
    const json totals = c.Api("totals");
    // Three events from p1 and one from p2 make 4; the resent batch adds nothing. The two batches
    // share the id b1 and differ only in the installation.
    EXPECT_EQ(totals["events"], 4);
    EXPECT_EQ(totals["players"], 2);
    EXPECT_EQ(totals["batches"], 2);
    const json funnel = c.Api("funnel");
    // Level 2 has a failure but no start, and only level 1 gets a row: started by both players,
    // won by one.
    ASSERT_EQ(funnel.size(), 1u);
    EXPECT_EQ(funnel[0]["started"], 2);
    EXPECT_EQ(funnel[0]["won"], 1);
    EXPECT_EQ(c.Api("level?n=2")["deaths"]["Gun"], 1);
    EXPECT_EQ(c.Api("level?n=1")["timeMedian"], 12.0);
}

TEST_P(BackendStore, BadBatchesAreRefusedWithAClearStatusAndStoreNothing) {
    tools::ReferenceBackend backend;
    std::string error;
    ASSERT_TRUE(backend.Start(Options(), error)) << error;
    Client c(backend);
    // The cases fail at different depths: no array, a line that is no object, an object without
    // params, an overlong batch id, and a body above the 64 KiB limit. The last is 70 KiB of
    // spaces in brackets, a valid empty array, so only its size can get it refused.
    struct Case {
        std::string body, batch;
        int status;
        const char* says;
    } cases[] = {
        {"{\"kind\":\"analytics\"}", "x1", 400, "not a JSON array"},
        {"[1, 2]", "x2", 400, "line 0: expected an object"},
        {"[{\"kind\":\"analytics\",\"name\":\"e\"}]", "x3", 400, "line 0: \\\"params\\\" missing"},
        {Batch({START1}), std::string(200, 'b'), 400, "batch id"},
        {"[" + std::string(70 * 1024, ' ') + "]", "x4", 413, ""},
    };
    for (const Case& k : cases) {
        auto r = c.Post(k.body, k.batch);
        ASSERT_TRUE(r) << k.batch;
        EXPECT_EQ(r->status, k.status) << k.batch << ": " << r->body;
        EXPECT_NE(r->body.find(k.says), std::string::npos) << r->body;
    }
    // Checked once after all the cases, so an event left behind by any of them shows up here.
    EXPECT_EQ(c.Api("totals")["events"], 0);
}

TEST_P(BackendStore, TheConsoleAnswersOnlyToItsTokenAndItsEditsReachTheRemoteValues) {
    tools::ReferenceBackend backend;
    std::string error;
    ASSERT_TRUE(backend.Start(Options(), error)) << error;
    httplib::Client http("127.0.0.1", backend.Port());
    // Near misses are included: the right token one character short, and the whole token without
    // the word Bearer.
    for (const char* header :
         {"", "Bearer wrong-token-0123456", "Bearer test-console-token-012", "test-console-token-0123"}) {
        httplib::Headers h;
        if (*header) h.emplace("Authorization", header);
        auto r = http.Get("/console/api/totals", h);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 401) << "'" << header << "'";
    }
    auto post = [&](const json& body) {
        return http.Post("/console/api/config", {{"Authorization", "Bearer " + TOKEN}}, body.dump(),
                         "application/json");
    };
    EXPECT_EQ(post({{"key", "interstitial_ads_interval"}, {"value", "7"}})->status,
              400);  // text for an integer
    EXPECT_EQ(post({{"key", "no_such_key"}, {"value", 7}})->status, 400);
    EXPECT_EQ(post({{"key", "interstitial_ads_interval"}, {"value", 7}})->status, 200);
    // Key and value are acceptable here, so the 401 can only come from the missing header.
    EXPECT_EQ(http.Post("/console/api/config", json{{"key", "iap_enabled"}, {"value", false}}.dump(),
                        "application/json")
                  ->status,
              401);
    // Read without a token, unlike the console's paths, and it must already hold the accepted
    // edit.
    auto rc = http.Get("/remote-config");
    ASSERT_TRUE(rc);
    EXPECT_EQ(json::parse(rc->body)["interstitial_ads_interval"], 7);
    const json config = Client(backend).Api("config");
    // Of the four edits tried, two got 400 and one 401; only the accepted one may enter the
    // history.
    ASSERT_EQ(config["history"].size(), 1u);
    EXPECT_EQ(config["history"][0]["new"], 7);
}

// The parameter becomes part of the test's name, so a new value has to keep to characters that
// GoogleTest allows there, such as letters and digits.
INSTANTIATE_TEST_SUITE_P(Databases, BackendStore, ::testing::Values("sqlite", "postgres"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
