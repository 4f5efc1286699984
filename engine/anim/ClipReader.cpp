/*
 * Turns JSON text into clips and controllers, checking values before they are stored. The Read
 * functions load a file and pass its text to the matching Parse function, which checks syntax and
 * version and then walks the document field by field. The helpers share one Errors object that
 * writes into the caller's error string, and they return false at the first problem, so the parse
 * stops and the half-built result is dropped. Controllers hold no clip data of their own: each
 * state's clip comes from the lookup the caller passes in.
 */
#include "engine/anim/ClipReader.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"

namespace engine {
namespace {

using nlohmann::json;

// Collects the first problem found, as "<source>: <field>: <problem>".
struct Errors {
    // Both members refer to the caller's strings, so an Errors must not outlive the parse call
    // that made it.
    std::string_view source;
    std::string& out;
    // The result is false in every case, so a reader can report and leave in one statement. Only
    // an empty string is written to, which keeps the innermost message when outer code fails as
    // well.
    bool Fail(std::string_view field, std::string_view problem) {
        if (out.empty()) out = std::string(source) + ": " + std::string(field) + ": " + std::string(problem);
        return false;
    }
};

bool ReadNumber(const json& j, const std::string& field, float& out, Errors& e) {
    if (!j.is_number()) return e.Fail(field, "expected a number");
    out = j.get<float>();
    // Tested after the conversion to float: 1e39 is a valid JSON number but too large for a float,
    // so it is refused here.
    if (!std::isfinite(out)) return e.Fail(field, "expected a finite number");
    return true;
}

// The array must hold exactly n numbers. On failure the entries before the bad one have already
// been written, so callers drop the whole buffer.
bool ReadFloats(const json& j, const std::string& field, float* out, size_t n, Errors& e) {
    if (!j.is_array() || j.size() != n)
        return e.Fail(field, "expected an array of " + std::to_string(n) + " numbers");
    for (size_t i = 0; i < n; ++i)
        if (!ReadNumber(j[i], field + "[" + std::to_string(i) + "]", out[i], e)) return false;
    return true;
}

bool ReadInterpolation(const json& j, const std::string& field, Interpolation& out, Errors& e) {
    if (j.is_string() && j == "linear")
        out = Interpolation::Linear;
    else if (j.is_string() && j == "smooth")
        out = Interpolation::Smooth;
    else
        return e.Fail(field, "expected \"linear\" or \"smooth\"");
    return true;
}

// A channel is either an array of keys (linear) or {"interpolation": ..., "keys": [...]}.
template <typename ReadKey>
bool ReadChannel(const json& j, const std::string& field, float length, Interpolation& interp,
                 ReadKey readKey, Errors& e) {
    // Points at the array itself or at the object's "keys" member, so one loop serves both forms.
    // The field name follows it, giving for example "bones.Hips.position[2].t" or
    // "bones.Hips.position.keys[2].t" in messages.
    const json* keys = &j;
    std::string keysField = field;
    if (j.is_object()) {
        // A misspelt member is reported instead of being silently ignored.
        for (auto& [k, v] : j.items())
            if (k != "interpolation" && k != "keys") return e.Fail(field + "." + k, "unknown field");
        // Without this member, interp keeps the value the caller's channel came with.
        if (j.contains("interpolation") &&
            !ReadInterpolation(j["interpolation"], field + ".interpolation", interp, e))
            return false;
        if (!j.contains("keys")) return e.Fail(field + ".keys", "missing");
        keys = &j["keys"];
        keysField = field + ".keys";
    }
    if (!keys->is_array() || keys->empty()) return e.Fail(keysField, "expected a non-empty array of keys");
    // Starts below zero so that a first key at time 0 passes the increasing-order test.
    float last = -1;
    for (size_t i = 0; i < keys->size(); ++i) {
        const json& key = (*keys)[i];
        const std::string kf = keysField + "[" + std::to_string(i) + "]";
        if (!key.is_object()) return e.Fail(kf, "expected an object");
        if (!key.contains("t")) return e.Fail(kf + ".t", "missing");
        float t = 0;
        if (!ReadNumber(key["t"], kf + ".t", t, e)) return false;
        // Allows for rounding in the file: with a length of 2, a key at 2.00005 is accepted and
        // handed on as 2, while one at 2.001 is refused.
        if (t < 0 || t > length + 1e-4f) return e.Fail(kf + ".t", "outside the clip (0 to length)");
        // Equal times are refused too, so two keys written with the same time cannot both enter a
        // channel.
        if (t <= last) return e.Fail(kf + ".t", "keys must be in increasing time order");
        last = t;
        if (!readKey(key, kf, std::min(t, length))) return false;
    }
    return true;
}

// Fills the curve channel by channel. ReadChannel checks the layout and times, and the lambdas
// below read the value of one key and append it. A channel the file leaves out gets no keys. The
// curve must arrive empty, since keys are appended to whatever is there.
bool ReadBone(const std::string& name, const json& j, float length, BoneCurve& curve, Errors& e) {
    const std::string field = "bones." + name;
    if (!j.is_object()) return e.Fail(field, "expected an object of channels");
    curve.bone = name;
    for (auto& [channel, value] : j.items()) {
        const std::string cf = field + "." + channel;
        if (channel == "position" || channel == "scale") {
            // Position and scale share one format, so only the target channel differs.
            Vec3Channel& ch = channel == "position" ? curve.position : curve.scale;
            auto readKey = [&](const json& key, const std::string& kf, float t) {
                if (!key.contains("value")) return e.Fail(kf + ".value", "missing");
                float v[3];
                if (!ReadFloats(key["value"], kf + ".value", v, 3, e)) return false;
                ch.keys.push_back({t, {v[0], v[1], v[2]}});
                return true;
            };
            if (!ReadChannel(value, cf, length, ch.interpolation, readKey, e)) return false;
        } else if (channel == "rotation") {
            RotationChannel& ch = curve.rotation;
            auto readKey = [&](const json& key, const std::string& kf, float t) {
                const bool hasEuler = key.contains("euler"), hasQuat = key.contains("quat");
                // Equal flags mean that both forms are present or neither is; both cases are
                // errors.
                if (hasEuler == hasQuat) return e.Fail(kf, "give exactly one of \"euler\" or \"quat\"");
                // The first key decides the form for the channel, and later keys must match it.
                if (!ch.keys.empty() && hasEuler != ch.euler)
                    return e.Fail(kf, "mixes Euler and quaternion keys in one channel");
                ch.euler = hasEuler;
                RotationKey k{t, {}, {}};
                if (hasEuler) {
                    float v[3];
                    if (!ReadFloats(key["euler"], kf + ".euler", v, 3, e)) return false;
                    k.euler = {v[0], v[1], v[2]};
                    // Euler keys keep their angles beside the converted quaternion, and they do
                    // not go through the hemisphere step below.
                    k.quat = Quat::Euler(k.euler);
                } else {
                    float v[4];
                    if (!ReadFloats(key["quat"], kf + ".quat", v, 4, e)) return false;
                    Quat q{v[0], v[1], v[2], v[3]};
                    // The dot product is the squared length, so this refuses lengths below 0.0001,
                    // which cannot be normalised meaningfully.
                    if (Quat::Dot(q, q) < 1e-8f) return e.Fail(kf + ".quat", "zero-length quaternion");
                    q = q.Normalized();
                    // Keep neighbours on one hemisphere so blending between them goes the short way.
                    if (!ch.keys.empty() && Quat::Dot(ch.keys.back().quat, q) < 0)
                        q = {-q.x, -q.y, -q.z, -q.w};
                    k.quat = q;
                }
                ch.keys.push_back(k);
                return true;
            };
            if (!ReadChannel(value, cf, length, ch.interpolation, readKey, e)) return false;
        } else {
            return e.Fail(cf, "unknown channel (position, rotation or scale)");
        }
    }
    return true;
}

// Event times are fractions of the clip, unlike key times, which are in seconds: 0.5 in a clip of
// 2 seconds means 1 second.
bool ReadEvents(const json& j, AnimationClip& clip, Errors& e) {
    if (!j.is_array()) return e.Fail("events", "expected an array");
    for (size_t i = 0; i < j.size(); ++i) {
        const json& ev = j[i];
        const std::string f = "events[" + std::to_string(i) + "]";
        if (!ev.is_object()) return e.Fail(f, "expected an object");
        AnimationEvent out;
        if (!ev.contains("time")) return e.Fail(f + ".time", "missing");
        if (!ReadNumber(ev["time"], f + ".time", out.time, e)) return false;
        if (out.time < 0 || out.time > 1)
            return e.Fail(f + ".time", "expected a normalised time from 0 to 1");
        // The order of the tests matters: indexing a const JSON object with an absent key is
        // undefined, and get would throw on a value that is not a string.
        if (!ev.contains("function") || !ev["function"].is_string() ||
            ev["function"].get<std::string>().empty())
            return e.Fail(f + ".function", "expected the handler's name");
        out.function = ev["function"].get<std::string>();
        if (ev.contains("argument")) {
            if (!ev["argument"].is_string()) return e.Fail(f + ".argument", "expected a string");
            out.argument = ev["argument"].get<std::string>();
        }
        clip.events.push_back(std::move(out));
    }
    // Events may stand in any order in the file. The stable sort leaves events with equal times in
    // their file order.
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    return true;
}

bool ParseDocument(std::string_view text, Errors& e, json& doc) {
    // The last argument turns exceptions off, so bad syntax yields a discarded value that the next
    // line tests.
    doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) return e.Fail("(file)", "not valid JSON");
    if (!doc.is_object()) return e.Fail("(file)", "expected a JSON object");
    if (!doc.contains("version")) return e.Fail("version", "missing");
    if (!doc["version"].is_number_integer()) return e.Fail("version", "expected an integer");
    const int version = doc["version"].get<int>();
    if (version < 1 || version > ClipReader::VERSION)
        return e.Fail("version", std::to_string(version) + " is not a version this build reads (1 to " +
                                     std::to_string(ClipReader::VERSION) + ")");
    return true;
}

}  // namespace

// Reads in binary mode, so the bytes arrive without newline translation. The output is replaced
// only once the file has opened.
bool ClipReader::ReadText(const std::string& path, std::string& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

std::shared_ptr<AnimationClip> ClipReader::ReadClip(const std::string& path, std::string& error) {
    std::string text;
    if (!ReadText(path, text, error)) return nullptr;
    return ParseClip(text, path, error);
}

std::shared_ptr<AnimationClip> ClipReader::ParseClip(std::string_view text, std::string_view source,
                                                     std::string& error) {
    // Fail keeps an existing message, so text left from an earlier call would hide the new
    // problem.
    error.clear();
    Errors e{source, error};
    json doc;
    if (!ParseDocument(text, e, doc)) return nullptr;
    auto clip = std::make_shared<AnimationClip>();
    if (!doc.contains("name") || !doc["name"].is_string() || doc["name"].get<std::string>().empty()) {
        e.Fail("name", "expected the clip's name");
        return nullptr;
    }
    clip->name = doc["name"].get<std::string>();
    if (!doc.contains("length")) {
        e.Fail("length", "missing");
        return nullptr;
    }
    // The length has to be known before the bones are read, because key times are checked against
    // it.
    if (!ReadNumber(doc["length"], "length", clip->length, e)) return nullptr;
    if (clip->length <= 0) {
        e.Fail("length", "expected a positive number of seconds");
        return nullptr;
    }
    if (doc.contains("loop")) {
        if (!doc["loop"].is_boolean()) {
            e.Fail("loop", "expected true or false");
            return nullptr;
        }
        clip->loop = doc["loop"].get<bool>();
    }
    if (doc.contains("bones")) {
        const json& bones = doc["bones"];
        if (!bones.is_object()) {
            e.Fail("bones", "expected an object keyed by bone name");
            return nullptr;
        }
        for (auto& [name, value] : bones.items()) {
            // A fresh curve for each bone gives ReadBone the empty channels it needs.
            BoneCurve curve;
            if (!ReadBone(name, value, clip->length, curve, e)) return nullptr;
            clip->curves.push_back(std::move(curve));
        }
    }
    if (doc.contains("events") && !ReadEvents(doc["events"], *clip, e)) return nullptr;
    return clip;
}

std::shared_ptr<AnimatorController> ClipReader::ReadController(const std::string& path,
                                                               const ClipLookup& clips, std::string& error) {
    std::string text;
    if (!ReadText(path, text, error)) return nullptr;
    return ParseController(text, path, clips, error);
}

std::shared_ptr<AnimatorController> ClipReader::ParseController(std::string_view text,
                                                                std::string_view source,
                                                                const ClipLookup& clips, std::string& error) {
    error.clear();
    Errors e{source, error};
    json doc;
    if (!ParseDocument(text, e, doc)) return nullptr;
    // At least one state is required; an empty object is refused.
    if (!doc.contains("states") || !doc["states"].is_object() || doc["states"].empty()) {
        e.Fail("states", "expected an object of state name -> clip");
        return nullptr;
    }
    auto controller = std::make_shared<AnimatorController>();
    for (auto& [state, value] : doc["states"].items()) {
        const std::string f = "states." + state;
        std::string clipId;
        float speed = 1;
        // A bare string is the short form and leaves the speed at 1.
        if (value.is_string()) {
            clipId = value.get<std::string>();
        } else if (value.is_object() && value.contains("clip") && value["clip"].is_string()) {
            clipId = value["clip"].get<std::string>();
            if (value.contains("speed") && !ReadNumber(value["speed"], f + ".speed", speed, e))
                return nullptr;
        } else {
            e.Fail(f, "expected a clip id or {\"clip\": id, \"speed\": n}");
            return nullptr;
        }
        // The lookup gets its own string. Writing into the shared one would make Fail keep the
        // lookup's text and lose the state's name.
        std::string clipError;
        auto clip = clips(clipId, clipError);
        if (!clip) {
            e.Fail(f, "clip '" + clipId + "' did not load (" + clipError + ")");
            return nullptr;
        }
        // The JSON library iterates objects in sorted key order, so state indices follow the names
        // and not the order in the file.
        controller->AddState(state, std::move(clip), speed);
    }
    if (doc.contains("default")) {
        // Checked after the loop, since FindState only knows the states added by then.
        if (!doc["default"].is_string() || controller->FindState(doc["default"].get<std::string>()) < 0) {
            e.Fail("default", "expected the name of one of the states");
            return nullptr;
        }
        controller->defaultState = doc["default"].get<std::string>();
    }
    return controller;
}

}  // namespace engine
