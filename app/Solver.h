#pragma once
#include <string>

namespace app {

// `webline solve`: searches shot sequences that win a level, on the real game code, headless.
struct SolveOptions {
    std::string levelPath;   // one level (--level)
    int number = 0;          // the level number it is played as; 0: from the file name
    std::string outPath;     // the winning sequence as a sim script
    bool all = false;        // every shipped level and tutorial
    bool write = false;      // --all: content/levels/solutions/<name>.jsonl
    bool report = false;     // --all: the difficulty table
    std::string plotPath;    // --all: difficulty against level number, as a PNG
    int jobs = 0;            // worker processes; 0: one per core
    double idleSeconds = 0;  // > 0: no search, only check the hero is left unhurt that long
    int beam = 6;            // states kept per shot
    int maxShots = 0;        // longest sequence tried; 0: from the number of enemies
    // One level: after each shot of the search, a line `progress {"shot":…,"maxShots":…,"tried":…,
    // "kills":…,"enemies":…}` on stdout (flushed), for a caller that shows a progress bar ("maxShots"
    // may grow while a search without a given --max-shots still makes progress).
    bool progress = false;
};

// Exit status: 0 solved (or idle-fair), 1 not, 2 bad input.
int RunSolve(const SolveOptions& options);

}  // namespace app
