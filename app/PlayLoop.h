#pragma once
#include <chrono>
#include <string>

namespace app {

// `webline play`: the game in a resizable window. Mouse = finger; Esc pauses and resumes like a trip
// to the background; F11 toggles full screen; focus loss pauses.
int RunPlay(const std::string& dataDir, std::chrono::steady_clock::time_point launched);

}  // namespace app
