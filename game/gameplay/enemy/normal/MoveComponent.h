#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/UiEvent.h"
#include "game/gameplay/enemy/normal/NodeData.h"

namespace game {

// Walks its object from point to point in the x-y plane with a simple speed ramp: towards
// `maxSpeed` while far from the point, towards `minSpeed` close to it. Arrival is judged on x.
class MoveComponent : public engine::Component {
  public:
    float maxSpeed = 1;
    float minSpeed = 0.2f;
    float speed = 0;
    std::vector<NodeData> listNodeData;
    float distanceBeginsToDecelerate = 0.5f;
    float acceleration = 1.2f;  // units/s², speeding up and slowing down alike
    bool speedingUp = true;     // far from the point: heading for maxSpeed, else for minSpeed
    int countPointMove = 0;
    int indexPoint = 0;  // grows without bound; used modulo the count
    float timeFinishNode = 0;
    bool isMoveToPointEnd = false;
    float offset = 0.01f;

    engine::UiEvent<int> OnMoveToPointEnd;
    engine::UiEvent<int> OnMoveToPointStart;

    int CurrentIndex() const { return countPointMove > 0 ? indexPoint % countPointMove : 0; }
    engine::Transform* Target() const;

    void OnEnable() override;
    void FixedUpdate() override;
    // Leaves the current point for the next.
    virtual void OnWaitStart();

  protected:
    engine::Ref<engine::GameObject> target;
};

}  // namespace game
