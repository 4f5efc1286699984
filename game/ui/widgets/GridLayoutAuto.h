#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vec2.h"

namespace engine {
class GridLayoutGroup;
class RectTransform;
}  // namespace engine

namespace game {

// Spreads a grid's cells evenly over the width of a reference rectangle, once, when it starts.
class GridLayoutAuto : public engine::Component {
public:
    engine::Vec2 cellSize{300, 300};
    engine::Ref<engine::GridLayoutGroup> grid;
    engine::Ref<engine::RectTransform> referent;

    void Start() override;
    // (spacing, left padding) for a width and cell width.
    static void Compute(float width, float cellWidth, int& spacing, int& paddingLeft);
};

}  // namespace game
