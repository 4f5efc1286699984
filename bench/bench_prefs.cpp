/*
 * Times single PlayerPrefs reads and writes against a store already filled with 200 integers and
 * one 600-character string. Each benchmark builds its own Store in a fresh temporary directory,
 * which is removed when the benchmark returns.
 */
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/platform/PlayerPrefs.h"

using engine::PlayerPrefs;

namespace {

struct Store {
    std::filesystem::path dir;
    Store() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "webline-bench-XXXXXX").string();
        // mkdtemp replaces the trailing X characters in place, so it needs the writable buffer
        // from data().
        dir = mkdtemp(tmpl.data());
        PlayerPrefs::Open(dir.string());
        for (int i = 0; i < 200; ++i) PlayerPrefs::SetInt("key" + std::to_string(i), i);
        PlayerPrefs::SetString("JsonCharacterDatas", std::string(600, 'x'));
    }
    ~Store() {
        PlayerPrefs::Close();
        std::filesystem::remove_all(dir);
    }
};

void BM_GetInt(benchmark::State& state) {
    Store store;
    for (auto _ : state) benchmark::DoNotOptimize(PlayerPrefs::GetInt("key150"));
}
BENCHMARK(BM_GetInt);

void BM_GetStringJson(benchmark::State& state) {
    Store store;
    for (auto _ : state) benchmark::DoNotOptimize(PlayerPrefs::GetString("JsonCharacterDatas"));
}
BENCHMARK(BM_GetStringJson);

void BM_SetInt(benchmark::State& state) {
    Store store;
    int v = 0;
    // The value changes on each pass, so no write repeats the previous one.
    for (auto _ : state) PlayerPrefs::SetInt("CurrentHealth", ++v);
}
BENCHMARK(BM_SetInt);

}  // namespace

BENCHMARK_MAIN();
