#pragma once
#include <chrono>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace app {

// `webline play`: the game in a resizable window. Mouse = finger; Esc opens the pause screen during
// play (and resumes from it); F11 toggles full screen; focus loss pauses like a trip to the
// background, and play waits on the pause screen when the window comes back.
struct PlayOptions {
    std::string dataDir;
    uint64_t seed = 1;
    std::string levelFile;                                    // played in place of every level
    std::vector<std::pair<std::string, std::string>> stored;  // stored before the game starts
};
int RunPlay(const PlayOptions& o, std::chrono::steady_clock::time_point launched);

}  // namespace app
