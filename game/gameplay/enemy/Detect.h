#pragma once
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/ui/UiEvent.h"

namespace game {

// A vision cone in the x-y plane. Watches the hero's origin and a point `heightTarget` above it
// (its upper body) and reports entering and leaving. Pure geometry: nothing blocks the view.
class Detect : public engine::Component {
  public:
    engine::Ref<engine::GameObject> target;  // the hero, picked up once it exists
    float heightTarget = 2.05f;
    float visionRadius = 10;
    float visionAngle = 45;  // full opening, degrees
    engine::Vec3 direction{1, 0, 0};
    engine::Color colorArea{0, 0, 1, 0.2f};
    bool isTargetDetected = false;

    engine::UiEvent<> OnTargetDetected;
    engine::UiEvent<> OnTargetNotDetected;

    engine::Vec3 Direction() const { return direction; }
    void SetDirection(engine::Vec3 d) { direction = d; }

    // Strict: on the radius or on the half angle is outside.
    static bool IsInside(engine::Vec2 origin, engine::Vec2 point, engine::Vec2 axis, float radius,
                         float fullAngle);
    // One vision test against the current target.
    void Check();

    void OnEnable() override { isTargetDetected = false; }
    void OnDisable() override;
    void Update() override { Check(); }
};

}  // namespace game
