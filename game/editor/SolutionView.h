#pragma once
#include <string>
#include <vector>

#include "engine/math/Vec2.h"

namespace game::editor {

// A solver result made drawable: for each shot, where the hero stood, the aim line and the path it
// flew until it came to rest again.
struct SolutionView {
    struct Shot {
        double pressAt = 0;                // seconds since the run started
        float angle = 0;                   // degrees, 0 up, 90 left, counter-clockwise (as the solver writes)
        engine::Vec2 from;                 // the hero at the press
        engine::Vec2 aimTo;                // the end of the aim line (from + a few metres along the aim)
        std::vector<engine::Vec2> flight;  // hero positions from the release until the next press / the end
    };
    std::vector<Shot> shots;
    bool won = false;  // the replay reached the win popup
    double wonAt = -1;
    std::string error;  // why the replay could not run (bad level, bad script line)

    // One JSON line, so a child process can hand the view to the editor's window.
    std::string ToJson() const;
    static bool FromJson(const std::string& text, SolutionView& out);
};

// Replays a solution script (the sim script `webline solve --out` writes) on the level through the
// game's own headless session at the sim's fixed 60 Hz, recording the hero. Deterministic: the same
// level and script give the same view. Runs a game session of its own, so call it where no other
// session is alive (a test process, or a child process of the editor).
class SolutionReplay {
  public:
    struct Options {
        std::string levelPath;    // the level file to play
        int number = 0;           // played as this level number (health, ads); 0: from the file name
        std::string scriptText;   // JSON lines
        double extraSeconds = 8;  // played past the last action
        std::string dataDir;      // a scratch data folder (created; left for the caller to remove)
    };
    static SolutionView Replay(const Options& options);

    // content/levels/solutions/<name>.jsonl for content/levels/<name>.json.
    static std::string SolutionPath(const std::string& levelPath);
    // Writes the script next to the level (creating the folder); false with `error`.
    static bool SaveSolution(const std::string& levelPath, const std::string& scriptText, std::string& error);
};

}  // namespace game::editor
