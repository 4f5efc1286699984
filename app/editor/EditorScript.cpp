/*
 * Turns a script of one JSON object per line into timed steps, each holding an input for the
 * editor or a wait for the solver. Load reads the file and passes its text to Parse, which checks
 * line by line and stops at the first bad one with a "source:line:" message. Points are not
 * converted here: a step keeps the raw numbers or the target name together with the space they are
 * given in. After a failure steps_ still holds the steps before the bad line, so the result must
 * be checked first.
 */
#include "EditorScript.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace app::editor {

namespace {

// In seconds. The error message in Parse spells this limit out, so the two must change together.
constexpr double MAX_TIME = 1e7;

// Peels modifiers off the front until no usable plus is left; the rest is the key. "ctrl+shift+z"
// sets ctrl, then shift, and leaves "z". Modifiers must be lower case, and the key name itself is
// not checked.
bool ParseKey(const std::string& spec, EditorInput& in, std::string& problem) {
    std::string rest = spec;
    for (;;) {
        const size_t plus = rest.find('+');
        // A plus at the very end belongs to the key, so "ctrl++" means ctrl with "+", and "+"
        // alone is a key too.
        if (plus == std::string::npos || plus + 1 >= rest.size()) break;
        const std::string mod = rest.substr(0, plus);
        if (mod == "ctrl")
            in.ctrl = true;
        else if (mod == "shift")
            in.shift = true;
        else if (mod == "alt")
            in.alt = true;
        else {
            problem = "unknown modifier \"" + mod + "\" (ctrl, shift or alt)";
            return false;
        }
        rest = rest.substr(plus + 1);
    }
    // Only an empty spec gets here, since the loop never cuts away the last character.
    if (rest.empty()) {
        problem = "\"key\" names no key";
        return false;
    }
    in.key = rest;
    return true;
}

}  // namespace

bool EditorScript::Load(const std::string& path, std::string& error) {
    // If the file cannot be opened, Parse is not reached and steps from an earlier load stay in
    // place.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return Parse(ss.str(), path, error);
}

// Works on text from anywhere; source is only used to name the place in messages. Blank text
// succeeds with no steps.
bool EditorScript::Parse(const std::string& all, const std::string& source, std::string& error) {
    steps_.clear();
    std::istringstream lines(all);
    std::string text;
    int lineNo = 0;
    double last = 0;
    while (std::getline(lines, text)) {
        ++lineNo;
        const std::string where = source + ":" + std::to_string(lineNo) + ": ";
        // The unsigned type matters: as signed char, the bytes of UTF-8 letters would be negative
        // and count as control bytes. The carriage return is allowed so that files with Windows
        // line ends pass.
        for (unsigned char c : text)
            if (c < 0x20 && c != '\t' && c != '\r') {
                error = where + "control byte " + std::to_string(c) + " in the line (only JSON text is allowed)";
                return false;
            }
        // Blank lines are skipped after being counted, so the reported numbers match the file.
        if (text.find_first_not_of(" \t\r") == std::string::npos) continue;
        // The false turns exceptions off; bad JSON comes back as a discarded value, tested next.
        const auto j = nlohmann::json::parse(text, nullptr, false);
        if (j.is_discarded() || !j.is_object()) {
            error = where + "not a JSON object";
            return false;
        }
        ScriptStep s;
        s.line = lineNo;
        if (!j.contains("t") || !j["t"].is_number()) {
            error = where + "\"t\" (seconds) is missing or not a number";
            return false;
        }
        s.t = j["t"].get<double>();
        if (!std::isfinite(s.t) || s.t < 0 || s.t > MAX_TIME) {
            error = where + "\"t\" must be a time in seconds from 0 to 10000000";
            return false;
        }
        // Equal times are allowed, so several steps can share one moment and keep their order in
        // the file.
        if (s.t < last) {
            error = where + "\"t\" is earlier than the line before";
            return false;
        }
        last = s.t;
        int actions = 0;
        // Exactly one of these keys must be present, which is why the last branch below can take
        // "wait" for granted.
        for (const char* k : {"pointer", "wheel", "key", "text", "wait"}) actions += j.contains(k) ? 1 : 0;
        if (actions != 1) {
            error = where + "one action per line: \"pointer\", \"wheel\", \"key\", \"text\" or \"wait\"";
            return false;
        }
        // Fills in the step's space and its point or target. The first complete form wins, in the
        // order tested, and a mix such as "x" with "ny" matches none. The problem text has no file
        // or line; the caller puts those in front.
        auto point = [&](std::string& problem) {
            auto num = [&](const char* k) { return j.contains(k) && j[k].is_number(); };
            if (num("x") && num("y")) {
                s.space = ScriptStep::Space::Pixels;
                s.input.at = {j["x"].get<float>(), j["y"].get<float>()};
            } else if (num("nx") && num("ny")) {
                s.space = ScriptStep::Space::Normalised;
                s.input.at = {j["nx"].get<float>(), j["ny"].get<float>()};
            } else if (num("wx") && num("wy")) {
                s.space = ScriptStep::Space::World;
                s.input.at = {j["wx"].get<float>(), j["wy"].get<float>()};
            } else if (j.contains("palette") && j["palette"].is_string()) {
                s.space = ScriptStep::Space::Palette;
                s.target = j["palette"].get<std::string>();
                return true;
            } else if (j.contains("field") && j["field"].is_string()) {
                s.space = ScriptStep::Space::Field;
                s.target = j["field"].get<std::string>();
                return true;
            } else {
                problem = "needs a point: numeric \"x\" and \"y\" (pixels), \"nx\" and \"ny\" (0–1) or \"wx\" and "
                          "\"wy\" (world), \"palette\" (a template's name) or \"field\" (a property's key)";
                return false;
            }
            // A number that fits a double can exceed the range of float: 1e39 would become
            // infinite. The named targets return earlier, as they carry no numbers.
            if (!std::isfinite(s.input.at.x) || !std::isfinite(s.input.at.y)) {
                problem = "the point is not finite";
                return false;
            }
            return true;
        };
        std::string problem;
        if (j.contains("pointer")) {
            const auto& p = j["pointer"];
            const std::string verb = p.is_string() ? p.get<std::string>() : "";
            if (verb == "down")
                s.input.kind = EditorInput::Kind::PointerDown;
            else if (verb == "move")
                s.input.kind = EditorInput::Kind::PointerMove;
            else if (verb == "up")
                s.input.kind = EditorInput::Kind::PointerUp;
            else {
                error = where + "\"pointer\" must be \"down\", \"move\" or \"up\"";
                return false;
            }
            // Without "button" the step keeps the left button, the default of EditorInput.
            if (j.contains("button")) {
                const std::string b = j["button"].is_string() ? j["button"].get<std::string>() : "";
                if (b == "left")
                    s.input.button = EditorInput::Button::Left;
                else if (b == "middle")
                    s.input.button = EditorInput::Button::Middle;
                else if (b == "right")
                    s.input.button = EditorInput::Button::Right;
                else {
                    error = where + "\"button\" must be \"left\", \"middle\" or \"right\"";
                    return false;
                }
            }
            if (j.contains("key") || !point(problem)) {
                error = where + "a pointer action " + (problem.empty() ? "takes no \"key\"" : problem);
                return false;
            }
        } else if (j.contains("wheel")) {
            // The type is tested first, so an empty problem means the number was wrong and a
            // filled one means the point was. The "key" branch tells its two failures apart in the
            // same way.
            if (!j["wheel"].is_number() || !point(problem)) {
                error = where + (problem.empty() ? "\"wheel\" must be a number of steps" : "a wheel action " + problem);
                return false;
            }
            s.input.kind = EditorInput::Kind::Wheel;
            s.input.wheel = j["wheel"].get<float>();
        } else if (j.contains("key")) {
            if (!j["key"].is_string() || !ParseKey(j["key"].get<std::string>(), s.input, problem)) {
                error = where + (problem.empty() ? "\"key\" must be a text such as \"ctrl+z\"" : problem);
                return false;
            }
            // A key step is only a press; Parse produces no KeyUp.
            s.input.kind = EditorInput::Kind::KeyDown;
        } else if (j.contains("text")) {
            if (!j["text"].is_string()) {
                error = where + "\"text\" must be a text";
                return false;
            }
            s.input.kind = EditorInput::Kind::Text;
            // The control byte test saw the raw line, so an escaped \n passes it and arrives here
            // as a real newline.
            s.input.text = j["text"].get<std::string>();
        } else {
            if (!j["wait"].is_string() || j["wait"].get<std::string>() != "solve") {
                error = where + "\"wait\" must be \"solve\"";
                return false;
            }
            // The input keeps its defaults, which read as a pointer move, so wait must be looked
            // at before the input is used.
            s.wait = true;
        }
        // Reached only when the whole line has passed, so steps_ never holds a half-filled step.
        steps_.push_back(std::move(s));
    }
    return true;
}

}  // namespace app::editor
