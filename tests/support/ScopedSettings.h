#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "support/TempDir.h"

namespace testing_support {

// Serves `relative` (say "settings/enemies.json") with `text` from a content folder of its own while
// it lives (everything else in it links to the real content), and keeps what is logged at warning
// level and up. `reset` drops the settings a template
// has cached; it runs on entry and exit so neither the test's file nor the shipped one leaks.
class ScopedSettings {
  public:
    ScopedSettings(const std::string& relative, const std::string& text, void (*reset)())
        : reset_(reset), root_(engine::Resources::ContentPath("")) {
        namespace fs = std::filesystem;
        const fs::path real(root_);
        const fs::path file = fs::path(dir_.path()) / relative;
        fs::create_directories(file.parent_path());
        WriteFile(file.string(), text);
        // Links the real content around the file, folder by folder down to it.
        for (fs::path at = file; at != fs::path(dir_.path()); at = at.parent_path()) {
            const fs::path from = real / fs::relative(at.parent_path(), dir_.path());
            std::error_code ec;
            for (const auto& e : fs::directory_iterator(from, ec))
                if (!fs::exists(at.parent_path() / e.path().filename()))
                    fs::create_symlink(e.path(), at.parent_path() / e.path().filename());
        }
        sink_ = engine::Log::AddSink([this](engine::LogLevel l, std::string_view m) {
            if (l >= engine::LogLevel::Warning) logged.emplace_back(m);
        });
        engine::Resources::SetContentRoot(dir_.path());
        if (reset_) reset_();
    }
    ~ScopedSettings() {
        engine::Resources::SetContentRoot(root_.substr(0, root_.size() - 1));
        if (reset_) reset_();
        engine::Log::RemoveSink(sink_);
    }
    ScopedSettings(const ScopedSettings&) = delete;
    ScopedSettings& operator=(const ScopedSettings&) = delete;

    // How many logged lines hold `text`.
    int Count(std::string_view text) const {
        int n = 0;
        for (const std::string& m : logged) n += m.find(text) != std::string::npos;
        return n;
    }
    const std::string& Dir() const { return dir_.path(); }

    std::vector<std::string> logged;

  private:
    TempDir dir_;
    void (*reset_)();
    std::string root_;
    int sink_ = 0;
};

}  // namespace testing_support
