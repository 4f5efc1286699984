#pragma once
#include <cstdint>
#include <string>

namespace tools {

// Simulated players for filling a console: each has a skill, plays the shipped levels in order over
// a few days, dies to what the level holds, watches some ads and gives up when a level beats it
// too often. Their lines go to `collectUrl` as the game's collector sends them (one installation
// and numbered batches each), so the console reads them through the real path.
struct DemoOptions {
    std::string collectUrl;
    std::string levelsDir;  // the level files: the causes of death come from what each one holds
    int players = 2000;
    uint64_t seed = 1;
    int64_t todayMs = 0;  // 0: now; first opens fall in the two weeks before it
};

// Returns the number of batches posted, or -1 with `error`.
long PostDemoPlayers(const DemoOptions& options, std::string& error);

}  // namespace tools
