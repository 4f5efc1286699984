#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/physics/Collision.h"

namespace game {

struct FrontData {
    engine::RaycastHit hit;
};

// A ray probe along the segment between two points in the x-y plane.
class Raycaster : public engine::Component {
  public:
    engine::Transform* startPoint = nullptr;
    engine::Transform* endPoint = nullptr;
    int layerNotCheck = 0;

    const std::string& Name() const { return name; }
    float Distance() const { return distance; }
    // The record of the last probe when it hit something; null otherwise.
    FrontData* GetData();

    void OnEnable() override;

  private:
    std::string name = "null";
    float distance = 0;
    engine::RaycastHit hits[1];
    FrontData frontData;
};

}  // namespace game
