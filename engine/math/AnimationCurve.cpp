/*
 * Builds keyframe curves from code or JSON and samples them with cubic Hermite interpolation.
 * Evaluate finds its segment by binary search, so the keys must stay sorted by time: AddKey
 * inserts in place and SetKeys sorts the whole list. The constructor, the preset shapes and
 * FromJson all go through AddKey, where a repeated time replaces the earlier key.
 */
#include "engine/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) {
    keys_.reserve(keys.size());
    for (const Keyframe& k : keys) AddKey(k);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Equal times would divide by zero below, so the curve becomes a single key holding the end
    // value.
    if (t0 == t1) return AnimationCurve{{t0, v1, 0, 0}};
    // Going from 0 to 1 over 2 seconds gives a slope of 0.5, which the cubic reproduces as a
    // straight line.
    float slope = (v1 - v0) / (t1 - t0);
    return AnimationCurve{{t0, v0, 0, slope}, {t1, v1, slope, 0}};
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    if (t0 == t1) return AnimationCurve{{t0, v1, 0, 0}};
    return AnimationCurve{{t0, v0, 0, 0}, {t1, v1, 0, 0}};
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    return AnimationCurve{{t0, value, 0, 0}, {t1, value, 0, 0}};
}

void AnimationCurve::SetKeys(const std::vector<Keyframe>& keys) {
    keys_.assign(keys.begin(), keys.end());
    // Unlike AddKey, this keeps keys that share a time, in their given order, which makes a jump
    // in the curve.
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

int AnimationCurve::AddKey(Keyframe key) {
    auto it = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    if (it != keys_.end() && it->time == key.time) {
        *it = key;
    } else {
        // Inserting may reallocate, so the returned iterator replaces the old one before the index
        // is computed.
        it = keys_.insert(it, key);
    }
    return static_cast<int>(it - keys_.begin());
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    // NaN fails every comparison, so the search below would return the end iterator and be
    // dereferenced.
    if (std::isnan(time)) return keys_.front().value;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // The end checks above leave time strictly inside the curve, so hi has a key before it and is
    // never the end.
    auto hi = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& k1 = *hi;
    const Keyframe& k0 = *(hi - 1);
    float dt = k1.time - k0.time;
    if (dt <= 0.0f) return k1.value;
    float m0 = k0.outTangent;
    float m1 = k1.inTangent;
    // Holds the earlier value until the next key; an infinite tangent in the sum below could yield
    // NaN.
    if (std::isinf(m0) || std::isinf(m1)) return k0.value;
    float s = (time - k0.time) / dt;
    float s2 = s * s;
    float s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1;
    float h10 = s3 - 2 * s2 + s;
    float h01 = -2 * s3 + 3 * s2;
    float h11 = s3 - s2;
    // Tangents are slopes per unit of time while s runs from 0 to 1, hence the factor dt. With
    // flat tangents from 0 to 10, s = 0.25 gives h01 = 0.15625 and a value of 1.5625.
    return h00 * k0.value + h10 * dt * m0 + h01 * k1.value + h11 * dt * m1;
}

namespace {

bool ReadNumber(const nlohmann::json& j, float& out) {
    if (!j.is_number()) return false;
    out = j.get<float>();
    return true;
}

}  // namespace

bool AnimationCurve::FromJson(const nlohmann::json& j, std::string_view where, AnimationCurve& out) {
    auto fail = [&](size_t i, std::string_view what) {
        Log::Error(fmt::format("{}: animation curve key {}: {}", where, i, what));
        return false;
    };
    if (!j.is_array()) {
        Log::Error(fmt::format("{}: animation curve must be an array of keys", where));
        return false;
    }
    // Filled separately and moved to out only at the end, so a bad key leaves the caller's curve
    // untouched.
    AnimationCurve curve;
    curve.keys_.reserve(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        const nlohmann::json& e = j[i];
        Keyframe k;
        if (e.is_array()) {
            if (e.size() < 2 || e.size() > 4) return fail(i, "expected [time, value, inTangent, outTangent]");
            // The order matches the array form; omitted tangents keep their default of 0.
            float* fields[] = {&k.time, &k.value, &k.inTangent, &k.outTangent};
            for (size_t f = 0; f < e.size(); ++f)
                if (!ReadNumber(e[f], *fields[f])) return fail(i, "fields must be numbers");
        } else if (e.is_object()) {
            if (!e.contains("time") || !ReadNumber(e["time"], k.time))
                return fail(i, "\"time\" must be a number");
            if (!e.contains("value") || !ReadNumber(e["value"], k.value))
                return fail(i, "\"value\" must be a number");
            if (e.contains("inTangent") && !ReadNumber(e["inTangent"], k.inTangent))
                return fail(i, "\"inTangent\" must be a number");
            if (e.contains("outTangent") && !ReadNumber(e["outTangent"], k.outTangent))
                return fail(i, "\"outTangent\" must be a number");
        } else {
            return fail(i, "expected an object or an array");
        }
        // Tangents are not checked here, because Evaluate gives an infinite one a meaning.
        if (!std::isfinite(k.time) || !std::isfinite(k.value))
            return fail(i, "time and value must be finite");
        curve.AddKey(k);
    }
    out = std::move(curve);
    return true;
}

}  // namespace engine
