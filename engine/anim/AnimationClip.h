#pragma once
#include <string>
#include <vector>

#include "engine/anim/BonePose.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace engine {

enum class Interpolation { Linear, Smooth };

struct Vec3Key {
    float time;  // seconds from the clip's start
    Vec3 value;
};
struct RotationKey {
    float time;
    Quat quat;   // used when the channel is keyed by quaternions
    Vec3 euler;  // degrees, used when the channel is keyed by Euler angles
};

struct Vec3Channel {
    Interpolation interpolation = Interpolation::Linear;
    std::vector<Vec3Key> keys;  // time order
    bool empty() const { return keys.empty(); }
    Vec3 Sample(float time) const;
};

// Euler keys interpolate angle by angle, so two keys 0° and 360° make one full turn; quaternion
// keys take the short way between neighbours.
struct RotationChannel {
    Interpolation interpolation = Interpolation::Linear;
    bool euler = false;
    std::vector<RotationKey> keys;
    bool empty() const { return keys.empty(); }
    Quat Sample(float time) const;
};

// Keyframes of one bone, found in a rig by name. A missing channel leaves that part of the
// bone at its rest pose.
struct BoneCurve {
    std::string bone;
    Vec3Channel position;
    RotationChannel rotation;
    Vec3Channel scale;

    void Sample(float time, BonePose& inOut) const;
};

// A call made when the playhead passes `time` (normalised, 0..1): the handler runs on every
// component of the animated character that answers to its name.
struct AnimationEvent {
    float time = 0;
    std::string function;
    std::string argument;
};

// One clip, loaded once and shared read-only by every animator that plays it.
struct AnimationClip {
    std::string name;
    float length = 1;  // seconds, > 0
    bool loop = false;
    std::vector<BoneCurve> curves;
    std::vector<AnimationEvent> events;  // sorted by time
};

}  // namespace engine
