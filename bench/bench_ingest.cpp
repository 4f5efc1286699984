// Events per second into the backend's SQLite store, in batches as the collector sends them,
// against a plain prepared-insert loop into the same kind of file with the same batching.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "tools/backend/EventStore.h"

namespace {

constexpr int LINES = 100;  // per batch, as the collector posts at most

// Gives a path in a folder named by process id, so two runs at once do not share a database. The
// benchmark library may call a benchmark function several times while it settles the iteration
// count, and each call starts again from an empty file. The -wal and -shm side files go too, since
// SQLite would otherwise find an old log beside a new database.
std::string TempFile(const char* name) {
    const std::string dir =
        std::filesystem::temp_directory_path() / ("webline-ingest-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = dir + "/" + name;
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
    return path;
}

std::string Body() {
    nlohmann::json lines = nlohmann::json::array();
    for (int i = 0; i < LINES; ++i)
        lines.push_back({{"t", i * 0.1},
                         {"kind", "analytics"},
                         {"name", i % 2 ? "level_start" : "player_die"},
                         {"params", nlohmann::json::array({nlohmann::json::array({"level", i % 60 + 1}),
                                                           nlohmann::json::array({"x_position", -3.0}),
                                                           nlohmann::json::array({"y_position", 4.0})})}});
    return lines.dump();
}

void BM_IngestStore(benchmark::State& state) {
    std::string error;
    auto store = tools::EventStore::Open(TempFile("store.db"), error);
    if (!store) return state.SkipWithError(error.c_str());
    const std::string body = Body();
    long n = 0;
    for (auto _ : state) {
        // The count makes each batch id new within a run (b0, b1, ...), while the body, built
        // before the timing, stays the same.
        tools::EventStore::Batch b{"bench", "b" + std::to_string(n++), 1'700'000'000'000, body};
        if (store->Add(b, error) != tools::EventStore::AddResult::Stored)
            return state.SkipWithError(error.c_str());
    }
    // Counted in lines, not batches: 50 iterations report 5,000 items.
    state.SetItemsProcessed(state.iterations() * LINES);
}

// The floor: the same rows' worth of columns bound into one prepared insert per line.
void BM_IngestPlainInsertLoop(benchmark::State& state) {
    sqlite3* db = nullptr;
    sqlite3_open(TempFile("plain.db").c_str(), &db);
    sqlite3_exec(
        db,
        "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
        "CREATE TABLE e (install TEXT, batch TEXT, seq INTEGER, name TEXT, level INTEGER, params TEXT)",
        nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO e VALUES (?, ?, ?, ?, ?, ?)", -1, &st, nullptr);
    const std::string params = R"([["level",1],["x_position",-3.0],["y_position",4.0]])";
    long n = 0;
    for (auto _ : state) {
        const std::string batch = "b" + std::to_string(n++);
        // One transaction per batch; without it SQLite would commit each of the 100 rows
        // separately.
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (int i = 0; i < LINES; ++i) {
            sqlite3_bind_text(st, 1, "bench", -1, SQLITE_STATIC);
            // Copied by SQLite because a binding outlives the reset, while this string dies with
            // the iteration. The static bindings point at literals or at params, which outlives
            // the statement.
            sqlite3_bind_text(st, 2, batch.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(st, 3, i);
            sqlite3_bind_text(st, 4, i % 2 ? "level_start" : "player_die", -1, SQLITE_STATIC);
            sqlite3_bind_int(st, 5, i % 60 + 1);
            sqlite3_bind_text(st, 6, params.c_str(), -1, SQLITE_STATIC);
            sqlite3_step(st);
            // A stepped statement must be reset before it accepts new bindings.
            sqlite3_reset(st);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    // Finalized first, as sqlite3_close refuses to close a connection that still has statements.
    sqlite3_finalize(st);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * LINES);
}

BENCHMARK(BM_IngestPlainInsertLoop)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IngestStore)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
