/*
 * Both queries climb from the object itself to the hierarchy root and skip disabled groups, so a
 * switched-off group neither fades nor locks.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace engine {

float CanvasGroup::GroupAlpha(const GameObject* go) {
    float a = 1;
    for (const Transform* t = go->transform(); t; t = t->parent()) {
        const auto* g = t->gameObject()->GetComponent<CanvasGroup>();
        if (!g || !g->enabled()) continue;
        a *= g->alpha;
        // Tested after this group has counted: alpha 0.5 below an ignoring group of 0.8 gives 0.4,
        // whatever lies higher.
        if (g->ignoreParentGroups) break;
    }
    return a;
}

bool CanvasGroup::GroupsAllowInteraction(const GameObject* go) {
    for (const Transform* t = go->transform(); t; t = t->parent()) {
        const auto* g = t->gameObject()->GetComponent<CanvasGroup>();
        if (!g || !g->enabled()) continue;
        if (!g->interactable) return false;
        if (g->ignoreParentGroups) break;
    }
    return true;
}

}  // namespace engine
