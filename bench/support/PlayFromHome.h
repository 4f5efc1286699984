#pragma once
// Sessions for the benchmarks, started the way a returning player starts play.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/ui/UiPath.h"
#include "game/GameSession.h"

namespace bench {

// A data folder of this process's own under the system's temporary folder.
inline std::filesystem::path DataDir(const std::string& name) {
    return std::filesystem::temp_directory_path() / ("webline_" + name + "_" + std::to_string(::getpid()));
}

// The same, emptied, so stored progress never leaks between runs or sessions.
inline std::filesystem::path FreshDataDir(const std::string& name) {
    const std::filesystem::path dir = DataDir(name);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir, ec);
    return dir;
}

// A session as a returning player has it (tutorial done), offline as the tests run, its data in
// `dataDir`, playing `levelFile` when one is given.
inline std::unique_ptr<game::GameSession> NewSession(const std::filesystem::path& dataDir,
                                                     const std::string& levelFile = {}) {
    setenv("WEBLINE_WORLD_TIME_URL", "", 1);
    game::GameSession::Options o;
    o.dataDir = dataDir.string();
    o.levelFile = levelFile;
    o.storedValues = {{"CountTutorialFinish", "3"}};
    return std::make_unique<game::GameSession>(o);
}

// The loading screen, then the home screen's play button (tried until the screen takes it), then
// `settleFrames` more frames for the level's start.

inline void PlayFromHome(game::GameSession& session, int settleFrames) {
    constexpr double DT = 1.0 / 60.0;
    for (int i = 0; i < 60 * 8; ++i) {
        session.Frame(DT);
        if (i > 60 * 4 && i % 10 == 0 &&
            engine::UiPath::Tap("HomeCanvas/Play") == engine::UiPath::TapResult::Ok)
            break;
    }
    for (int i = 0; i < settleFrames; ++i) session.Frame(DT);
}

}  // namespace bench
