// webline-backend: the maker's services on 127.0.0.1 for end-to-end runs of the game, with every
// collected event kept in a database and the maker's console at /console.
//   webline-backend --port 8080 [--data-dir D | --database postgres://…] [--settings S]
//   webline-backend demo --url http://127.0.0.1:8080/collect --players 2000
// Point the game at it with a settings file whose remoteConfigUrl / analyticsCollectorUrl are
// http://127.0.0.1:8080/remote-config and /collect (WEBLINE_SDK_SETTINGS=that-file), and
// WEBLINE_WORLD_TIME_URL=http://127.0.0.1:8080/worldtime.
#include <CLI/CLI.hpp>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>
#include <variant>

#include "engine/core/Resources.h"
#include "game/ads/RemoteConfigManager.h"
#include "sdk/analytics/CloudServiceManager.h"
#include "tools/backend/DemoPlayers.h"
#include "tools/backend/ReferenceBackend.h"

namespace {

// Written by the signal handlers and polled by main's wait loop; volatile sig_atomic_t is a type a
// handler may portably assign to.
volatile std::sig_atomic_t g_stop = 0;

// A file that can't be opened gives an empty string, not an error, so callers must judge the text
// themselves. Empty settings text, for instance, fails the JSON parse in main and ends the run.
std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// An environment variable set to nothing counts as unset. With XDG_DATA_HOME unset and HOME=/srv/u
// the result is /srv/u/.local/share/webline-backend; with neither, a folder relative to the
// working directory.
std::string DefaultDataDir() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/webline-backend";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/webline-backend";
    return "webline-backend-data";
}

// Every remote key the game and the SDK read, typed by its built-in default.
std::map<std::string, std::string> KnownKeys() {
    std::map<std::string, std::string> keys;
    auto add = [&keys](const sdk::RemoteConfigValues& values) {
        for (const auto& [k, v] : values)
            keys[k] = std::visit(
                [](const auto& x) -> std::string {
                    using T = std::decay_t<decltype(x)>;
                    // The tests are on exact types, and whatever is not bool, int64_t or double
                    // falls through to "text". The lambda's explicit return type turns every
                    // literal into the one std::string type std::visit needs.
                    if constexpr (std::is_same_v<T, bool>) return "bool";
                    if constexpr (std::is_same_v<T, int64_t>) return "integer";
                    if constexpr (std::is_same_v<T, double>) return "number";
                    return "text";
                },
                v);
    };
    // Order matters for a key present in both sets: the SDK's defaults are added last, so their
    // type replaces the game's.
    add(game::RemoteConfigManager::Defaults());
    add(sdk::CloudServiceManager::DefaultRemoteConfigValues());
    return keys;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Local reference backend for Webline"};
    tools::ReferenceBackend::Options o;
    std::string configPath, dataDir = DefaultDataDir(), settingsPath;
    cli.add_option("--port", o.port, "port on 127.0.0.1 (0 picks one)")->default_val(8080);
    cli.add_option("--remote-config", configPath, "JSON object of the starting remote values")
        ->check(CLI::ExistingFile);
    cli.add_option("--out", o.collectFile, "file the collected analytics lines are also appended to");
    cli.add_option("--data-dir", dataDir, "folder of the event database (SQLite, WAL)");
    cli.add_option("--database", o.database,
                   "postgres://user@host/db to keep the events in PostgreSQL instead");
    cli.add_option("--settings", settingsPath,
                   "JSON settings: {\"consoleToken\": \"…\"} (or WEBLINE_CONSOLE_TOKEN)")
        ->check(CLI::ExistingFile);
    cli.add_option("--max-body", o.maxBodyBytes, "largest request body taken, in bytes");
    cli.add_option("--site", o.siteDir, "the web build's folder (build/web), served at /play/")
        ->check(CLI::ExistingDirectory);

    tools::DemoOptions demo;
    CLI::App* demoCmd = cli.add_subcommand("demo", "post simulated players to a running backend");
    demoCmd->add_option("--url", demo.collectUrl, "the collector, e.g. http://127.0.0.1:8080/collect")
        ->required();
    demoCmd->add_option("--players", demo.players, "how many players");
    demoCmd->add_option("--seed", demo.seed, "random seed");
    // On a bad option or --help this macro prints the message and returns from main, so nothing
    // below runs with half-read options.
    CLI11_PARSE(cli, argc, argv);

    // Set ahead of the branch because both the demo players and the server take it.
    o.levelsDir = engine::Resources::ContentPath("levels");
    if (*demoCmd) {
        demo.levelsDir = o.levelsDir;
        std::string error;
        // A negative count signals failure, with the reason in error; zero or more is the number
        // of batches posted.
        const long posted = tools::PostDemoPlayers(demo, error);
        if (posted < 0) {
            std::fprintf(stderr, "webline-backend demo: %s\n", error.c_str());
            return 1;
        }
        std::printf("webline-backend demo: %d players, %ld batches posted\n", demo.players, posted);
        return 0;
    }

    o.remoteConfigJson = configPath.empty() ? "{}" : ReadText(configPath);
    if (o.database == ":memory:" || o.database.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(dataDir, ec);
        o.database = dataDir + "/events.db";
    }
    if (!settingsPath.empty()) {
        // With exceptions turned off, malformed JSON comes back as a discarded value, which has to
        // be ruled out before the object is searched.
        auto s = nlohmann::json::parse(ReadText(settingsPath), nullptr, false);
        if (s.is_discarded() || !s.is_object() ||
            (s.contains("consoleToken") && !s["consoleToken"].is_string())) {
            std::fprintf(stderr, "webline-backend: %s: expected {\"consoleToken\": \"…\"}\n",
                         settingsPath.c_str());
            return 2;
        }
        // The check above has ensured that a token, if present, is a string; a missing one leaves
        // the console off.
        o.consoleToken = s.value("consoleToken", "");
    }
    // The environment wins over the settings file, but an empty variable does not clear the file's
    // token.
    if (const char* t = std::getenv("WEBLINE_CONSOLE_TOKEN"); t && *t) o.consoleToken = t;
    // Tested after both sources are merged, so either one is held to the limit: 11 characters exit
    // with 2, 12 pass, and no token at all is accepted.
    if (!o.consoleToken.empty() && o.consoleToken.size() < 12) {
        std::fprintf(stderr, "webline-backend: the console token must have at least 12 characters\n");
        return 2;
    }
    o.knownConfigKeys = KnownKeys();

    tools::ReferenceBackend backend;
    std::string error;
    if (!backend.Start(o, error)) {
        std::fprintf(stderr, "webline-backend: %s\n", error.c_str());
        return 1;
    }
    std::printf("webline-backend listening on %s (events in %s; console %s)\n", backend.Url("").c_str(),
                backend.StorageDescription().c_str(),
                o.consoleToken.empty() ? "off: no token set" : (backend.Url("/console")).c_str());
    if (!o.siteDir.empty()) std::printf("webline-backend: the web build at %s\n", backend.Url("/play/").c_str());
    // Piped stdout is normally block-buffered, so without the flush a script waiting for the
    // address could see nothing while the loop below runs.
    std::fflush(stdout);
    std::signal(SIGINT, [](int) { g_stop = 1; });
    std::signal(SIGTERM, [](int) { g_stop = 1; });
    while (!g_stop) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Reached within about 100 ms of SIGINT or SIGTERM; returning normally lets the local
    // backend's destructor run.
    return 0;
}
