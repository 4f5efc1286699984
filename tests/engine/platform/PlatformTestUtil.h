#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace platform_test {

// A unique folder per test, removed afterwards, so tests can run in parallel.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "webline-platform-XXXXXX").string();
        if (char* made = mkdtemp(tmpl.data())) path = made;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string str() const { return path.string(); }
};

// Collects log lines (markup stripped) for the lifetime of the object.
struct LogCapture {
    std::vector<std::string> lines;
    int id;
    LogCapture() {
        id = engine::Log::AddSink([this](engine::LogLevel, std::string_view msg) {
            lines.push_back(engine::Log::StripMarkup(msg));
        });
    }
    ~LogCapture() { engine::Log::RemoveSink(id); }
    bool Has(std::string_view part) const {
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

}  // namespace platform_test
