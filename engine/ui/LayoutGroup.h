#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vec2.h"
#include "engine/ui/UiTypes.h"

namespace engine {

class RectTransform;

struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
};

// Places the active children of its object. Laid out when enabled, every LateUpdate (so before
// drawing) and on demand with SetLayoutNow. Children are re-anchored to the top-left corner of this element and
// get their position (and, where the group controls it, their size); sizes are canvas units.
class LayoutGroup : public Component {
  public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    void SetLayoutNow();
    // Also on enable, so a screen shown this frame is not drawn once with its children unplaced.
    void OnEnable() override { SetLayoutNow(); }
    void LateUpdate() override { SetLayoutNow(); }

  protected:
    virtual void Arrange(Vec2 size) = 0;
    // x, y: offsets of the child's top-left corner from this element's top-left, y downwards.
    static void Place(RectTransform* child, float x, float y, float w, float h);
    static Vec2 SizeOf(const RectTransform* child);
    std::vector<RectTransform*> children_;  // reused on every layout

  private:
    void Gather();
};

}  // namespace engine
