#pragma once
#include "engine/core/Component.h"

namespace game {

// Marks the radius within which an enemy senses the hero; an authoring aid, nothing reads it in play.
class FeelPlayer : public engine::Component {
  public:
    float radius = 5;
};

}  // namespace game
