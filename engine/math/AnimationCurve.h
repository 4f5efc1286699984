#pragma once
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;   // slope arriving at the key
    float outTangent = 0;  // slope leaving the key
};

// A value over time drawn through keyframes with cubic Hermite segments. Outside the keys the
// curve holds the first or last value. An infinite tangent makes its segment a step.
class AnimationCurve {
  public:
    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keys);

    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float value);

    // Reads [{"time":0,"value":0,"inTangent":0,"outTangent":2}, ...] or [[t, v, in, out], ...].
    // On bad input logs an error naming `where` and the key, and returns false leaving `out` as it was.
    static bool FromJson(const nlohmann::json& j, std::string_view where, AnimationCurve& out);

    float Evaluate(float time) const;
    // Inserts in time order; a key at an existing time replaces it. Returns its index.
    int AddKey(Keyframe key);
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0, 0}); }
    int length() const { return static_cast<int>(keys_.size()); }
    const Keyframe& operator[](int i) const { return keys_[static_cast<size_t>(i)]; }
    const std::vector<Keyframe>& keys() const { return keys_; }
    void SetKeys(const std::vector<Keyframe>& keys);  // reuses capacity
    void Clear() { keys_.clear(); }
    bool empty() const { return keys_.empty(); }
    float StartTime() const { return keys_.empty() ? 0.0f : keys_.front().time; }
    float EndTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

  private:
    std::vector<Keyframe> keys_;
};

}  // namespace engine
