#pragma once
#include "engine/ui/LayoutGroup.h"

namespace engine {

// A row or a column. Along the axis children keep their own size, unless the group controls that
// size and force-expands, in which case they share the inner length equally. Across the axis a
// controlled child fills the inner extent. The block of children is aligned by childAlignment.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
  public:
    float spacing = 0;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;

  protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
    void Arrange(Vec2 size) override;

  private:
    bool vertical_;
};

}  // namespace engine
