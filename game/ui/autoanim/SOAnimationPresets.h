#pragma once
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace game {

// One shared description of a staggered entrance or exit: for each kind (alpha, position, scale,
// rotation) whether it runs, its delay, per-element duration and stagger, and its curve; the
// away-state offsets; and what to start again afterwards.
struct SOAnimationPresets {
    enum class AutoTrigger { DoNothing = 0, TriggerEntranceAnimation = 1, TriggerExitAnimation = 2 };
    enum class Kind { Alpha = 0, Position = 1, Scale = 2, Rotation = 3 };
    static constexpr int KIND_COUNT = 4;

    bool useAlphaAnimation = true;
    float alphaDelay = 0;
    float alphaDuration = 0.5f;
    float delayPerElementAlpha = 0.2f;
    engine::AnimationCurve curveAlpha = engine::AnimationCurve::Linear(0, 0, 1, 1);

    bool usePositionAnimation = true;
    float positionDelay = 0;
    float positionDuration = 0.5f;
    float delayPerElementPosition = 0.2f;
    engine::AnimationCurve curvePosition = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);

    bool useScaleAnimation = true;
    float scaleDelay = 0;
    float scaleDuration = 0.5f;
    float delayPerElementScale = 0.2f;
    engine::AnimationCurve curveScale = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);

    bool useRotationAnimation = false;
    float rotationDelay = 0;
    float rotationDuration = 0.5f;
    float delayPerElementRotation = 0.2f;
    engine::AnimationCurve curveRotation = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);

    engine::Vec2 offsetPosition{0, 0};
    engine::Vec2 offsetScale{1, 1};
    engine::Vec3 offsetRotation{0, 0, 0};
    AutoTrigger autoTrigger = AutoTrigger::DoNothing;
    float autoTriggerTimer = 5;

    // Uniform access to one kind's settings.
    struct KindView {
        bool use;
        float delay;
        float duration;
        float delayPerElement;
        const engine::AnimationCurve* curve;
    };
    KindView Get(Kind k) const;

    // Reads a preset file's object (content/presets/*.json). Absent fields keep their defaults;
    // a bad field is logged with `where` and the field name, and keeps its default.
    static SOAnimationPresets FromJson(const nlohmann::json& j, std::string_view where);
};

}  // namespace game
