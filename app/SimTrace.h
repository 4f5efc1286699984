#pragma once
#include <cstdio>
#include <string>

namespace app {

// Writes the sim trace: one JSON object per line, each with "t" (real seconds since start) and
// "kind" (event, analytics, property, screen, sound, log, kill: an enemy's death with its cause,
// screenshot, url: a link the game opened, {"kind":"url","url":"market://details?id=…"}, ad: an
// ad coming up or going, {"kind":"ad","action":"show","format":"banner","network":"sim_backup",
// "unit":"…","placement":"…"}).
class SimTrace {
  public:
    explicit SimTrace(const std::string& path);
    // Lines into a stream this trace does not own, each after `prefix` (the browser build's console).
    SimTrace(std::FILE* out, std::string prefix);
    ~SimTrace();
    bool ok() const { return file_ != nullptr; }
    void Write(const std::string& jsonLine);
    // A picture taken now: {"kind":"screenshot","file":"aim.png","hero":"wall"} (the file name, not its
    // folder; what the hero was doing: aim, flight, fall, dead, ground, ceiling, wall; no "hero" when
    // none is playing), so a room can show the moment it pictured.
    void WriteScreenshot(const std::string& path);

    // Routes every source of trace lines into the current trace.
    void Install();
    void Uninstall();

  private:
    std::FILE* file_ = nullptr;
    bool ownsFile_ = true;
    std::string prefix_;
    int logSink_ = 0;
};

}  // namespace app
