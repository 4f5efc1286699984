#include "game/gameplay/objects/Dumbbell.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "game/common/GameSound.h"
#include "game/common/Tag.h"
#include "game/controllers/AudioController.h"

namespace game {

void Dumbbell::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.gameObject && collision.gameObject->CompareTag(Tag::Player)) Activate();
}

// The trigger part the hero brushes is usually a sensor: a kinematic hero makes no collision.
void Dumbbell::OnTriggerEnter(engine::Collider* other) {
    if (other && other->gameObject()->CompareTag(Tag::Player)) Activate();
}

void Dumbbell::Activate() {
    if (isActivated) return;
    isActivated = true;
    AudioController::PlaySound(GameSound::ChainBreak);
    std::vector<engine::Collider*> own;
    gameObject()->GetComponents(own);
    for (engine::Collider* c : own) c->SetEnabled(false);
    if (engine::Rigidbody* r = anchorRigidbody.Get()) r->SetIsKinematic(true);
    std::vector<engine::Joint*> joints;
    for (auto& ref : ropeRigidbodies) {
        if (engine::Rigidbody* r = ref.Get()) {
            r->SetConstraints(0);
            r->SetIsKinematic(false);
            // Cut the rope where it hangs from the anchor, or the weight would only swing.
            r->gameObject()->GetComponents(joints);
            for (engine::Joint* j : joints)
                if (anchorRigidbody && j->connectedBody.Get() == anchorRigidbody.Get()) j->SetEnabled(false);
        }
    }
    if (engine::Rigidbody* r = dumbbellRigidbody.Get()) {
        r->SetIsKinematic(false);
        r->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);  // z and the other rotations do not
                                                                          // exist in the plane
    }
}

}  // namespace game
