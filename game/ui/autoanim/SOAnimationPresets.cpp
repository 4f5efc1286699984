/*
 * Turns a JSON object into animation presets and gives uniform access to the settings of each
 * kind. Reading starts from a default preset, and each field is overwritten only by a valid value,
 * so one bad field is logged without spoiling the others. Keys that are not asked for are ignored.
 */
#include "game/ui/autoanim/SOAnimationPresets.h"

#include <string>

#include <nlohmann/json.hpp>

#include "kit/debug/HBDebug.h"

namespace game {

// The view's curve points into this preset, so the view must not outlive it.
SOAnimationPresets::KindView SOAnimationPresets::Get(Kind k) const {
    switch (k) {
        case Kind::Alpha: return {useAlphaAnimation, alphaDelay, alphaDuration, delayPerElementAlpha, &curveAlpha};
        case Kind::Position:
            return {usePositionAnimation, positionDelay, positionDuration, delayPerElementPosition, &curvePosition};
        case Kind::Scale: return {useScaleAnimation, scaleDelay, scaleDuration, delayPerElementScale, &curveScale};
        case Kind::Rotation:
            return {useRotationAnimation, rotationDelay, rotationDuration, delayPerElementRotation, &curveRotation};
    }
    // Reached only by a value outside the enum; the view is switched off but still has a usable
    // curve pointer.
    return {false, 0, 0, 0, &curveAlpha};
}

namespace {

// Reads single fields of one object, leaving the output as it was when a key is absent or its
// value is rejected. It holds a reference to the JSON, which must outlive it.
struct Reader {
    const nlohmann::json& j;
    std::string where;

    // For example, a negative alphaDelay in a preset called "popup" logs: popup: "alphaDelay" must
    // be a number of seconds >= 0.
    void Bad(const char* key, const char* what) const {
        kit::HBDebug::LogError(where + ": \"" + key + "\" must be " + what);
    }
    void Bool(const char* key, bool& out) const {
        auto it = j.find(key);
        if (it == j.end()) return;
        if (it->is_boolean())
            out = it->get<bool>();
        else
            Bad(key, "true or false");
    }
    // Whole numbers and zero are accepted, so 1 is read as 1.0; -0.5 or "1" is logged and the
    // default stays.
    void Seconds(const char* key, float& out) const {
        auto it = j.find(key);
        if (it == j.end()) return;
        if (it->is_number() && it->get<float>() >= 0)
            out = it->get<float>();
        else
            Bad(key, "a number of seconds >= 0");
    }
    // Checking is left to the curve's own reader, which gets a dotted path such as
    // popup.curveAlpha for its messages.
    void Curve(const char* key, engine::AnimationCurve& out) const {
        auto it = j.find(key);
        if (it != j.end()) engine::AnimationCurve::FromJson(*it, where + "." + key, out);
    }
    // Meant for N of 2 or 3, and the array must have exactly that length.
    template <typename V, int N>
    void Vector(const char* key, V& out) const {
        auto it = j.find(key);
        if (it == j.end()) return;
        if (!it->is_array() || it->size() != N) return Bad(key, N == 2 ? "[x, y]" : "[x, y, z]");
        // Numbers are gathered here first, so a bad second entry, as in [1, "a"], can't leave the
        // output half changed.
        float v[3] = {0, 0, 0};
        for (int i = 0; i < N; ++i) {
            if (!(*it)[static_cast<size_t>(i)].is_number()) return Bad(key, "an array of numbers");
            v[i] = (*it)[static_cast<size_t>(i)].template get<float>();
        }
        if constexpr (N == 2)
            out = V{v[0], v[1]};
        else
            out = V{v[0], v[1], v[2]};
    }
};

}  // namespace

SOAnimationPresets SOAnimationPresets::FromJson(const nlohmann::json& j, std::string_view where) {
    SOAnimationPresets p;
    // With no object to read fields from, the caller still gets a complete preset, made of
    // defaults.
    if (!j.is_object()) {
        kit::HBDebug::LogError(std::string(where) + ": an animation preset must be an object");
        return p;
    }
    Reader r{j, std::string(where)};
    r.Bool("useAlphaAnimation", p.useAlphaAnimation);
    r.Seconds("alphaDelay", p.alphaDelay);
    r.Seconds("alphaDuration", p.alphaDuration);
    r.Seconds("delayPerElementAlpha", p.delayPerElementAlpha);
    r.Curve("curveAlpha", p.curveAlpha);
    r.Bool("usePositionAnimation", p.usePositionAnimation);
    r.Seconds("positionDelay", p.positionDelay);
    r.Seconds("positionDuration", p.positionDuration);
    r.Seconds("delayPerElementPosition", p.delayPerElementPosition);
    r.Curve("curvePosition", p.curvePosition);
    r.Bool("useScaleAnimation", p.useScaleAnimation);
    r.Seconds("scaleDelay", p.scaleDelay);
    r.Seconds("scaleDuration", p.scaleDuration);
    r.Seconds("delayPerElementScale", p.delayPerElementScale);
    r.Curve("curveScale", p.curveScale);
    r.Bool("useRotationAnimation", p.useRotationAnimation);
    r.Seconds("rotationDelay", p.rotationDelay);
    r.Seconds("rotationDuration", p.rotationDuration);
    r.Seconds("delayPerElementRotation", p.delayPerElementRotation);
    r.Curve("curveRotation", p.curveRotation);
    r.Vector<engine::Vec2, 2>("offsetPosition", p.offsetPosition);
    r.Vector<engine::Vec2, 2>("offsetScale", p.offsetScale);
    r.Vector<engine::Vec3, 3>("offsetRotation", p.offsetRotation);
    r.Seconds("autoTriggerTimer", p.autoTriggerTimer);
    // Names must match exactly, including case. A value that isn't a string is handled like an
    // unknown name: logged, with the default kept.
    if (auto it = j.find("autoTrigger"); it != j.end()) {
        const std::string v = it->is_string() ? it->get<std::string>() : "";
        if (v == "DoNothing")
            p.autoTrigger = AutoTrigger::DoNothing;
        else if (v == "TriggerEntranceAnimation")
            p.autoTrigger = AutoTrigger::TriggerEntranceAnimation;
        else if (v == "TriggerExitAnimation")
            p.autoTrigger = AutoTrigger::TriggerExitAnimation;
        else
            r.Bad("autoTrigger", "DoNothing, TriggerEntranceAnimation or TriggerExitAnimation");
    }
    return p;
}

}  // namespace game
