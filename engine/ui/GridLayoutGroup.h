#pragma once
#include "engine/ui/LayoutGroup.h"

namespace engine {

// Cells of cellSize in rows and columns. Flexible fits as many cells along the start axis as the
// inner size allows (at least one); the fixed constraints set the column or row count.
class GridLayoutGroup : public LayoutGroup {
  public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vec2 cellSize{100, 100};
    Vec2 spacing;
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

  protected:
    void Arrange(Vec2 size) override;
};

}  // namespace engine
