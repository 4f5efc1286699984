#pragma once
#include "engine/core/Component.h"

namespace engine {

// Fades, locks or lets clicks through a whole subtree. Alphas multiply down the tree; a group with
// ignoreParentGroups starts afresh.
class CanvasGroup final : public Component {
  public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // Product of the alphas from `go` up to the canvas (or up to a group that ignores its parents).
    static float GroupAlpha(const GameObject* go);
    static bool GroupsAllowInteraction(const GameObject* go);
};

}  // namespace engine
