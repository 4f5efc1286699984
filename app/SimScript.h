#pragma once
#include <string>
#include <vector>

#include "kit/events/EventID.h"
#include "kit/events/EventParam.h"

namespace app {

// A sim script: JSON lines, times in real seconds since start, applied in order.
//   {"t":1.0,"pointer":"down","x":0.5,"y":0.5}   (also "move", "up"; normalised, origin bottom-left)
//   {"t":2.0,"call":"PlayGame"}                   (a public GameController operation)
//   {"t":3.0,"tap":"HomeCanvas/Play"}             (a named UI element)
//   {"t":4.0,"app":"pause"}                       (or "resume")
//   {"t":5.0,"event":"PlayerDied","param":"Sword"}  (a bus event, as gameplay would post it;
//                                                 "param" optional: text, number or true/false)
//
// Tap paths are object names from a screen's root, joined by "/": the first name is the screen
// ("HomeCanvas", "GameCanvas", "TutorialCanvas", "SkinCanvas", "PopupWin", "PopupFail",
// "PopupLose", "PopupNewCharacter", "PopupTutorialComplete", "PopupPause", …), the last the button's own name
// ("Play", "Skin", "Setting", "Home", "Booster", "TapToStart", "Skip", "Reward", "NoThanks",
// "Revive", "Restart", "Unlock", "Free", "LoseIt", "Continue", "Back", "TabCommon", "TabRare",
// "TabEpic", "RandomMoney", "RandomAd", "Pause", and on "PopupPause" "Resume", "Settings", "Home",
// "Leave", "Stay"). Names in between may be left out: "PopupWin/NoThanks"
// finds the button inside the popup's panel. A shop cell is "SkinCanvas/Cell" (the first one).
// The tap presses at the element's centre on that frame and releases on the next, so whatever is
// drawn on top of it takes the touch, and a screen in its fade takes none. A path that names
// nothing is an error; a hidden or covered element only warns (the log line is in the trace).
struct ScriptAction {
    enum class Kind { Pointer, Call, Tap, App, Event };
    double t = 0;
    Kind kind = Kind::Call;
    std::string verb;  // pointer phase, operation name, element path, or pause/resume
    float x = 0, y = 0;
    kit::EventID event = kit::EventID::None;
    kit::EventParam param;
    int line = 0;
};

class SimScript {
  public:
    // An action is due on the first frame whose clock is at most this far before its time, so a
    // time written to six decimals (f/60 rounded up) still lands on frame f.
    static constexpr double TIME_TOLERANCE = 1e-6;
    // Times past this are refused as mistakes: no run is that long.
    static constexpr double MAX_TIME = 1e7;

    // False with `error` naming the file and line of the first bad line.
    bool Load(const std::string& path, std::string& error);
    // Applies every action due by `now` (the frame's clock), in file order; false with `error`
    // when one cannot be carried out.
    bool ApplyDue(double now, std::string& error);
    // Warns about actions that a run of `seconds` never reaches.
    void WarnBeyond(double seconds) const;
    const std::vector<ScriptAction>& Actions() const { return actions_; }
    bool Done() const { return next_ >= actions_.size(); }

    static const std::vector<std::string>& CallNames();

  private:
    bool Apply(const ScriptAction& a, std::string& error);
    bool ApplyTap(const ScriptAction& a, std::string& error);
    std::vector<ScriptAction> actions_;
    size_t next_ = 0;
    std::string path_;
};

}  // namespace app
