#pragma once
#include <string>
#include <vector>

namespace app {

// A sim script: JSON lines, times in real seconds since start, applied in order.
//   {"t":1.0,"pointer":"down","x":0.5,"y":0.5}   (also "move", "up"; normalised, origin bottom-left)
//   {"t":2.0,"call":"PlayGame"}                   (a public GameController operation)
//   {"t":3.0,"tap":"HomeCanvas/Play"}             (a named UI element)
//   {"t":4.0,"app":"pause"}                       (or "resume")
struct ScriptAction {
    enum class Kind { Pointer, Call, Tap, App };
    double t = 0;
    Kind kind = Kind::Call;
    std::string verb;  // pointer phase, operation name, element path, or pause/resume
    float x = 0, y = 0;
    int line = 0;
};

class SimScript {
public:
    // False with `error` naming the file and line of the first bad line.
    bool Load(const std::string& path, std::string& error);
    // Applies every action due by `now`; false with `error` when one cannot be carried out.
    bool ApplyDue(double now, std::string& error);
    bool Done() const { return next_ >= actions_.size(); }

    static const std::vector<std::string>& CallNames();

private:
    bool Apply(const ScriptAction& a, std::string& error);
    std::vector<ScriptAction> actions_;
    size_t next_ = 0;
    std::string path_;
};

}  // namespace app
