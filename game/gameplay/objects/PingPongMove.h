#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/UiEvent.h"
#include "game/gameplay/enemy/normal/NodeData.h"

namespace game {

enum class ModeDirection { Direction2D = 0, DirectionHorizontal = 1, DirectionVertical = 2, None = 3 };

// Moves its object through a list of nodes for ever, cruising between them, slowing down near
// each and waiting its delay there. Runs in the physics step.
class PingPongMove : public engine::Component {
  public:
    static constexpr float AT_NODE = 0.001f;

    float maxSpeed = 1;
    float minSpeed = 0.2f;
    float speed = 0;
    std::vector<NodeData> listNodeData;
    float distanceBeginsToDecelerate = 0.5f;
    float acceleration = 1.2f;
    bool speedingUp = false;
    bool controlDirection = false;
    ModeDirection mode = ModeDirection::None;
    engine::Ref<engine::GameObject> target;
    int countPointMove = 0;
    int indexPoint = 0;
    float timeFinishNode = 0;
    // The index of the next node, raised when the object leaves a node.
    engine::UiEvent<int> OnMoveToPointFinish;
    int offsetRotation = 90;

    void UpdateDirection();
    void UpdateDirectionHorizontal();

    void OnEnable() override;
    void FixedUpdate() override;

  private:
    void Turn();
    int NodeIndex() const { return countPointMove > 0 ? indexPoint % countPointMove : 0; }
};

}  // namespace game
