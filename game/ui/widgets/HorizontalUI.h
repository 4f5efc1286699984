#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Image;
}

namespace game {

struct GamePlayData;

// The HUD's row of enemy markers: one per enemy of the level, darkened left to right as they die.
class HorizontalUI : public engine::Component {
public:
    std::string lightSprite = "circle_marker_light";
    std::string darkSprite = "circle_marker_dark";
    std::vector<engine::Ref<engine::Image>> listElement;
    // Builds one marker under the given parent (the template of a marker).
    engine::Image* (*markerTemplate)(engine::Transform* parent) = nullptr;
    int maxElement = 0;
    int totalEnemyDie = 0;

    void SetUp(const GamePlayData& data);
    void ReduceElement();
};

}  // namespace game
