#pragma once
#include <chrono>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace app {

// `webline play`: the game in a resizable window. Mouse = finger; Esc pauses and resumes like a trip
// to the background; F11 toggles full screen; focus loss pauses.
struct PlayOptions {
    std::string dataDir;
    uint64_t seed = 1;
    std::string levelFile;                                    // played in place of every level
    std::vector<std::pair<std::string, std::string>> stored;  // stored before the game starts
};
int RunPlay(const PlayOptions& o, std::chrono::steady_clock::time_point launched);

}  // namespace app
