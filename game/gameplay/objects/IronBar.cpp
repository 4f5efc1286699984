/*
 * Hands the bar's physics over to its children: its own collider and body stop taking part, theirs
 * start, and a coroutine later destroys the bar.
 */
#include "game/gameplay/objects/IronBar.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace game {

void IronBar::Break() {
    if (isBreak) return;
    isBreak = true;
    if (auto* c = GetComponent<engine::Collider>()) c->SetEnabled(false);
    if (auto* r = GetComponent<engine::Rigidbody>()) r->SetIsKinematic(true);
    // Only direct children are freed, and a child may lack a body or a collider; deeper
    // descendants are left as they are.
    for (engine::Transform* child : transform()->children()) {
        engine::GameObject* go = child->gameObject();
        if (auto* r = go->GetComponent<engine::Rigidbody>()) r->SetIsKinematic(false);
        if (auto* c = go->GetComponent<engine::Collider>()) c->SetEnabled(true);
    }
    StartCoroutine(DestroyLater());
}

engine::Routine IronBar::DestroyLater() {
    co_await engine::WaitForSeconds(DESTROY_DELAY);
    engine::Destroy(gameObject());
}

}  // namespace game
