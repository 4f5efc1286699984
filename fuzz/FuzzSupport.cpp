/*
 * Gives fuzz targets a silenced console log and a scratch folder named after the process id, made
 * on first use and removed at normal exit.
 */
#include "FuzzSupport.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"

namespace fuzz {

const std::string& ScratchDir() {
    static const std::string dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("webline-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        // Static because the exit handler captures nothing; built before the handler is
        // registered, so it outlives it.
        static const std::string removeAtExit = d.string();
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(removeAtExit, ec);
        });
        return d.string();
    }();
    return dir;
}

std::string WriteScratch(const std::string& relative, std::string_view bytes) {
    const std::filesystem::path p = std::filesystem::path(ScratchDir()) / relative;
    std::filesystem::create_directories(p.parent_path());
    // The temporary stream closes at the semicolon, before the path is returned.
    std::ofstream(p, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return p.string();
}

void QuietLog() {
    engine::Log::SetConsoleEnabled(false);
}

}  // namespace fuzz
