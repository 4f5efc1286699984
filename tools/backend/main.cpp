// webline-backend: the maker's services on 127.0.0.1 for end-to-end runs of the game.
//   webline-backend --port 8080 --remote-config values.json --out collected.jsonl
// Point the game at it with a settings file whose remoteConfigUrl / analyticsCollectorUrl are
// http://127.0.0.1:8080/remote-config and /collect (WEBLINE_SDK_SETTINGS=that-file), and
// WEBLINE_WORLD_TIME_URL=http://127.0.0.1:8080/worldtime.
#include <CLI/CLI.hpp>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "tools/backend/ReferenceBackend.h"

namespace {
volatile std::sig_atomic_t g_stop = 0;
}

int main(int argc, char** argv) {
    CLI::App cli{"Local reference backend for Webline"};
    int port = 8080;
    std::string configPath, outPath;
    cli.add_option("--port", port, "port on 127.0.0.1 (0 picks one)");
    cli.add_option("--remote-config", configPath, "JSON object of remote-configuration values")->check(CLI::ExistingFile);
    cli.add_option("--out", outPath, "file the collected analytics lines are appended to");
    CLI11_PARSE(cli, argc, argv);

    std::string config = "{}";
    if (!configPath.empty()) {
        std::ifstream in(configPath);
        std::stringstream ss;
        ss << in.rdbuf();
        config = ss.str();
    }
    tools::ReferenceBackend backend;
    if (!backend.Start(port, config, outPath)) {
        std::fprintf(stderr, "webline-backend: cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    std::printf("webline-backend listening on %s\n", backend.Url("").c_str());
    std::fflush(stdout);
    std::signal(SIGINT, [](int) { g_stop = 1; });
    std::signal(SIGTERM, [](int) { g_stop = 1; });
    while (!g_stop) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return 0;
}
