#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vec3.h"
#include "engine/physics/Collision.h"
#include "kit/events/EventParam.h"

namespace engine {
class LineRenderer;
}

namespace game {

// A permanent beam along the emitter's forward axis, stopped by the first obstacle; it burns
// the hero or an enemy standing in it every `attackInterval` seconds of real time. Once the level
// has ended it only shines: a won level must not be lost to it afterwards.
class Laser : public engine::Component {
  public:
    static constexpr int DAMAGE = 10;
    static constexpr float NO_HIT_LENGTH = 100;

    engine::Ref<engine::LineRenderer> lineRenderer;
    engine::Ref<engine::GameObject> fxHit;
    int layerNotMask = 0;
    float attackInterval = 2;
    float lastAttackTime = -1e9f;  // the first touch burns at once
    engine::RaycastHit hit;
    engine::Vec3 startPosition, endPosition;
    bool isEndGame = false;

    void OnEnable() override;
    void Update() override;

  private:
    void OnPlayGame(const kit::EventParam&) { isEndGame = false; }
    void OnEndGame(const kit::EventParam&) { isEndGame = true; }
};

}  // namespace game
