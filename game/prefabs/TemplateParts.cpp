/*
 * Small builders for the character templates: one creates an object already placed under its
 * parent, the other puts a ragdoll over a built rig and moves its bodies to the ragdoll layer.
 */
#include "game/prefabs/TemplateParts.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "game/common/LayerGame.h"
#include "game/gameplay/common/RagdollController.h"

namespace game {

engine::GameObject* Part(const char* name, engine::Transform* parent, engine::Vec3 local) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(local);
    return go;
}

RagdollController* AddRagdoll(engine::GameObject* owner, const engine::Rig& rig) {
    auto* ragdoll = owner->AddComponent<RagdollController>();
    ragdoll->BuildFromRig(rig);
    // The layer is set on each bone's own object; empty references are skipped.
    for (const auto& ref : ragdoll->ragdollRigidbodies)
        if (engine::Rigidbody* bone = ref.Get()) bone->gameObject()->layer = LayerGame::RAGDOLL_LAYER;
    return ragdoll;
}

}  // namespace game
