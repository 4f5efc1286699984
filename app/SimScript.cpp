/*
 * Reads a sim script into a list of timed actions, then carries them out against the running game
 * as its clock reaches them. Load checks times, verbs and parameters up front, so those mistakes
 * show before an action runs; element paths need the live UI and are left to ApplyTap. ApplyDue
 * moves the cursor next_ through the list in file order and hands actions to Apply, which passes
 * them to the controller, runtime, pointer input, UI or event bus. Failures return false with a
 * message that names path and line, while milder trouble becomes a log warning.
 */
#include "SimScript.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiPath.h"
#include "game/controllers/GameController.h"
#include "kit/events/EventDispatcher.h"

namespace app {
namespace {

using Op = std::function<void(game::GameController&)>;

// Load checks "call" names against this table and Apply looks them up in it, so an entry added
// here is enough to make an operation scriptable. It is built on first use.
const std::map<std::string, Op>& Operations() {
    static const std::map<std::string, Op> ops = {
        {"PlayGame", [](game::GameController& g) { g.PlayGame(); }},
        {"CancelGame", [](game::GameController& g) { g.CancelGame(); }},
        {"Revive", [](game::GameController& g) { g.Revive(); }},
        {"OpenHome", [](game::GameController& g) { g.OpenHome(); }},
        {"LoadLevelTutorial", [](game::GameController& g) { g.LoadLevelTutorial(); }},
        {"LoadAndPlayLevel", [](game::GameController& g) { g.LoadAndPlayLevel(); }},
        {"BoosterSpeed", [](game::GameController& g) { g.BoosterSpeed(); }},
        {"ShowPopupWin", [](game::GameController& g) { g.ShowPopupWin(); }},
        {"ShowCrossPromotion", [](game::GameController& g) { g.ShowCrossPromotion(); }},
    };
    return ops;
}

}  // namespace

// Names come out in alphabetical order because they are copied from a std::map. The list is built
// once, and the returned reference stays valid until the program exits.
const std::vector<std::string>& SimScript::CallNames() {
    static std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (auto& [k, v] : Operations()) n.push_back(k);
        return n;
    }();
    return names;
}

// Appends to actions_ as it goes: when a line is bad, the actions of the lines before it stay in
// the list, so a caller must heed the false. A second Load would add to the first one's actions
// and would not rewind next_.
bool SimScript::Load(const std::string& path, std::string& error) {
    path_ = path;
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::string text;
    int lineNo = 0;
    double lastT = 0;
    // Zero means no action has been read yet, as line numbers start at 1.
    int lastLine = 0;
    while (std::getline(in, text)) {
        ++lineNo;
        auto where = [&] { return path + ":" + std::to_string(lineNo) + ": "; };
        // A line is one JSON object and nothing else: stray bytes (NULs, control codes) mean a
        // damaged or mis-saved file.
        for (unsigned char c : text)
            if (c < 0x20 && c != '\t' && c != '\r') {
                // The byte is compared as unsigned char, so UTF-8 text with bytes of 0x80 and up
                // is not taken for control codes. Tab and carriage return pass, which lets files
                // with CRLF line ends load.
                error = where() + "control byte " + std::to_string(c) +
                        " in the line (only JSON text is allowed)";
                return false;
            }
        // Blank lines are skipped after being counted, so line numbers in messages match the file.
        if (text.find_first_not_of(" \t\r") == std::string::npos) continue;
        // With exceptions turned off, broken JSON comes back as a discarded value, tested below.
        auto j = nlohmann::json::parse(text, nullptr, false);
        if (j.is_discarded() || !j.is_object()) {
            error = where() + "not a JSON object";
            return false;
        }
        ScriptAction a;
        a.line = lineNo;
        if (!j.contains("t") || !j["t"].is_number()) {
            error = where() + "\"t\" (seconds) is missing or not a number";
            return false;
        }
        a.t = j["t"].get<double>();
        // Both ends are allowed: 0 and MAX_TIME itself pass.
        if (!std::isfinite(a.t) || a.t < 0 || a.t > MAX_TIME) {
            error = where() + "\"t\" must be a time in seconds from 0 to " +
                    std::to_string(static_cast<long>(MAX_TIME));
            return false;
        }
        // Counts keys whatever their values, so a line with both "tap" and "call" is refused
        // instead of one of them being silently dropped. A count of zero gets through here and
        // ends in the last else below.
        int actions = 0;
        for (const char* k : {"pointer", "call", "tap", "event", "app"}) actions += j.contains(k) ? 1 : 0;
        if (actions > 1) {
            error = where() + "one action per line (found " + std::to_string(actions) +
                    " of \"pointer\", \"call\", \"tap\", \"event\", \"app\")";
            return false;
        }
        // Only a warning, because the order still has a meaning: ApplyDue stops at the first
        // action not yet due, so an action at 3 written after one at 5 waits until 5.
        if (lastLine && a.t < lastT)
            engine::Log::Warning("WARNING: " + where() + "\"t\" " + std::to_string(a.t) +
                                 " is earlier than line " + std::to_string(lastLine) +
                                 "'s; actions run in file order, so this one runs late");
        lastT = std::max(lastT, a.t);
        lastLine = lineNo;
        // Null stands for a missing key and for a value that is not text, so {"t":1,"call":5}
        // falls through to "unknown action". The pointer looks into j and is good for this pass of
        // the loop only.
        auto str = [&](const char* key) -> const std::string* {
            return j.contains(key) && j[key].is_string() ? j[key].get_ptr<const std::string*>() : nullptr;
        };
        if (const std::string* p = str("pointer")) {
            if (*p != "down" && *p != "move" && *p != "up") {
                error = where() + "\"pointer\" must be \"down\", \"move\" or \"up\", not \"" + *p + "\"";
                return false;
            }
            if (!j.contains("x") || !j["x"].is_number() || !j.contains("y") || !j["y"].is_number()) {
                error = where() + "a pointer action needs numeric \"x\" and \"y\"";
                return false;
            }
            a.kind = ScriptAction::Kind::Pointer;
            a.verb = *p;
            a.x = j["x"].get<float>();
            a.y = j["y"].get<float>();
        } else if (const std::string* c = str("call")) {
            // Refusing unknown names here is what lets Apply use at() without handling a miss.
            if (!Operations().count(*c)) {
                error = where() + "unknown operation \"" + *c + "\" for \"call\"";
                return false;
            }
            a.kind = ScriptAction::Kind::Call;
            a.verb = *c;
        } else if (const std::string* tp = str("tap")) {
            a.kind = ScriptAction::Kind::Tap;
            a.verb = *tp;
        } else if (const std::string* ev = str("event")) {
            a.kind = ScriptAction::Kind::Event;
            a.verb = *ev;
            // Finds the id by comparing names. The search ends at UseBoosterSpeed, so an id
            // numbered above it would be refused as unknown until this bound moves. No match
            // leaves a.event at None.
            for (int id = 1; id <= static_cast<int>(kit::EventID::UseBoosterSpeed); ++id)
                if (*ev == kit::EventName(static_cast<kit::EventID>(id)))
                    a.event = static_cast<kit::EventID>(id);
            if (a.event == kit::EventID::None) {
                error = where() + "unknown bus event \"" + *ev + "\" for \"event\"";
                return false;
            }
            if (j.contains("param")) {
                // The integer test has to precede the general number test, which is true for
                // integers too: 3 is stored as an int, 3.0 as a float. Null has the same effect as
                // leaving "param" out.
                const auto& p = j["param"];
                if (p.is_string())
                    a.param = p.get<std::string>();
                else if (p.is_boolean())
                    a.param = p.get<bool>();
                else if (p.is_number_integer())
                    a.param = p.get<int>();
                else if (p.is_number())
                    a.param = p.get<float>();
                else if (!p.is_null()) {
                    error = where() + "\"param\" must be a text, a number, true/false or null";
                    return false;
                }
            }
        } else if (const std::string* ap = str("app")) {
            if (*ap != "pause" && *ap != "resume") {
                error = where() + "\"app\" must be \"pause\" or \"resume\", not \"" + *ap + "\"";
                return false;
            }
            a.kind = ScriptAction::Kind::App;
            a.verb = *ap;
        } else {
            error =
                where() + "unknown action (expected \"pointer\", \"call\", \"tap\", \"event\" or \"app\")";
            return false;
        }
        actions_.push_back(std::move(a));
    }
    return true;
}

// Several actions can run in one call. A failed action does not advance next_, so calling again
// would try the same one again. The tolerance covers rounding: a time written 0.016667 is about
// 3.3e-7 past a clock of 1/60, and still runs on that frame.
bool SimScript::ApplyDue(double now, std::string& error) {
    while (next_ < actions_.size() && actions_[next_].t <= now + TIME_TOLERANCE) {
        if (!Apply(actions_[next_], error)) return false;
        ++next_;
    }
    return true;
}

// Uses the same tolerance as ApplyDue, so an action at 10 in a run of 10 seconds is not reported.
// It goes through the whole list whatever next_ says, and can be called before the run.
void SimScript::WarnBeyond(double seconds) const {
    for (const ScriptAction& a : actions_)
        if (a.t > seconds + TIME_TOLERANCE)
            engine::Log::Warning("WARNING: " + path_ + ":" + std::to_string(a.line) + ": \"t\" " +
                                 std::to_string(a.t) + " is past the end of this run (" +
                                 std::to_string(seconds) + " s) and never runs");
}

bool SimScript::Apply(const ScriptAction& a, std::string& error) {
    auto where = [&] { return path_ + ":" + std::to_string(a.line) + ": "; };
    switch (a.kind) {
        case ScriptAction::Kind::Call: {
            // Looked up anew for each call, as the controller may not exist yet. A call timed too
            // early is an error, not a silent skip.
            game::GameController* g = game::GameController::Instance();
            if (!g) {
                error = where() + "\"" + a.verb + "\": the game scene is not running yet";
                return false;
            }
            Operations().at(a.verb)(*g);
            return true;
        }
        case ScriptAction::Kind::App:
            // Load lets through only "pause" and "resume", so anything but "pause" means resume
            // here.
            engine::Runtime::Get()->SetPaused(a.verb == "pause");
            return true;
        case ScriptAction::Kind::Pointer:
            if (engine::InputSystem* in = engine::InputSystem::Current()) {
                in->ScriptPointer(a.verb, a.x, a.y);
                return true;
            }
            error = where() + "no pointer input in this session";
            return false;
        case ScriptAction::Kind::Tap:
            return ApplyTap(a, error);
        case ScriptAction::Kind::Event:
            kit::EventDispatcherExtension::PostEvent(nullptr, a.event, a.param);
            return true;
    }
    return true;
}

// Sorts tap outcomes in two: those that depend on what the game is showing only warn and return
// true, while a path or session that cannot work returns false and stops ApplyDue at this action.
bool SimScript::ApplyTap(const ScriptAction& a, std::string& error) {
    auto where = [&] { return path_ + ":" + std::to_string(a.line) + ": "; };
    using R = engine::UiPath::TapResult;
    const engine::EventSystem* events = engine::EventSystem::current();
    // Read before the tap, so that the warning tells what state the press met and not one that the
    // tap brought about.
    const bool uiListens = events && events->enabled() && events->gameObject()->activeInHierarchy();
    const R r = engine::UiPath::Tap(a.verb);
    switch (r) {
        case R::Ok:
            // A screen mid-fade takes no touch: the press goes nowhere, as it would for a player.
            if (!uiListens)
                engine::Log::Warning("WARNING: " + where() + "tap \"" + a.verb +
                                     "\": the UI is not taking touches right now (a screen is animating)");
            return true;
        case R::Inactive:
        case R::Covered:
            // The game decides what is up when; the run goes on and the trace says what happened.
            engine::Log::Warning("WARNING: " + where() + "tap \"" + a.verb +
                                 "\": " + engine::UiPath::Describe(r));
            return true;
        case R::NotFound:
        case R::NotOnScreen:
        case R::NoInput:
            error = where() + "tap \"" + a.verb + "\": " + engine::UiPath::Describe(r);
            return false;
    }
    return true;
}

}  // namespace app
