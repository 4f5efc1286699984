#pragma once
#include <string>
#include <vector>

namespace app::editor {

// `webline edit [FILE]`: the level editor in a window, or driven by a script (offscreen with a fixed
// clock when asked), taking pictures at given times.
struct EditOptions {
    std::string file;
    std::string scriptPath;
    std::vector<std::string> screenshots;  // "T:FILE.png"
    bool offscreen = false;
    int width = 1280, height = 800;
    std::string dataDir;  // the editor's scratch folder; default a fresh temporary one
};

// 0 when the session ended normally, 1 when something it was asked to do failed, 2 on bad input.
int RunEdit(const EditOptions& options);

}  // namespace app::editor
