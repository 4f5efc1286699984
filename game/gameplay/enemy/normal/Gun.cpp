/*
 * Fires bullets and recycles them, and turns the gun into a loose body once its owner lets go.
 * Fire looks in bullets_ for one that is switched off and makes another if there is none; a bullet
 * switches itself off on contact while its gun exists, which returns it to the pool. Release and
 * Drop are two ways to part from the owner.
 */
#include "game/gameplay/enemy/normal/Gun.h"

#include "engine/anim/AimIK.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/math/Quat.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"
#include "game/common/LayerGame.h"
#include "game/controllers/GameController.h"
#include "game/gameplay/LevelData.h"
#include "game/gameplay/enemy/normal/BulletGun.h"

namespace game {

void Gun::Fire(engine::Vec3 direction) {
    // Solves the aim now, so that the muzzle position read below fits the current aim.
    if (engine::AimIK* ik = aimIK.Get()) ik->UpdateSolver();
    engine::Transform* muzzle = headGun ? headGun->transform() : transform();
    // A zero direction gives nothing to look along, so the bullet then keeps the identity
    // rotation.
    const engine::Quat turn =
        direction.SqrMagnitude() > 0 ? engine::Quat::LookRotation(direction) : engine::Quat::Identity();
    BulletGun* b = nullptr;
    for (const engine::Ref<BulletGun>& spare : bullets_)
        if (BulletGun* candidate = spare.Get(); candidate && !candidate->gameObject()->activeSelf()) {
            b = candidate;
            break;
        }
    if (b) {
        b->transform()->SetPositionAndRotation(muzzle->position(), turn);
        // Done before the bullet is switched on: until Rearm clears its spent flag, it would
        // ignore contacts.
        b->Rearm(this, direction);
        b->gameObject()->SetActive(true);
    } else {
        engine::GameObject* go =
            engine::Resources::Instantiate(bulletTemplate, muzzle->position(), engine::Quat::Identity());
        if (!go) {
            engine::Log::Error("Gun: no bullet template \"" + bulletTemplate + "\"");
            return;
        }
        go->transform()->SetRotation(turn);
        b = go->GetComponent<BulletGun>();
        if (!b) return;
        b->Rearm(this, direction);
        // Drops references to bullets that no longer exist, so the list doesn't fill up with dead
        // entries.
        std::erase_if(bullets_, [](const engine::Ref<BulletGun>& r) { return !r.Get(); });
        bullets_.emplace_back(b);
    }
    bullet = b;
}

void Gun::OnDestroy() {
    // Spent bullets go with their gun; those still flying finish their flight and go on contact.
    for (const engine::Ref<BulletGun>& spare : bullets_)
        if (BulletGun* b = spare.Get(); b && !b->gameObject()->activeSelf()) engine::Destroy(b->gameObject());
    bullets_.clear();
}

void Gun::Release(engine::Vec3 direction) {
    transform()->SetParent(GameController::LevelRoot());
    gameObject()->layer = LayerGame::PIECE_LAYER;
    if (engine::Collider* c = GetComponent<engine::Collider>()) c->SetEnabled(true);
    if (engine::Rigidbody* r = GetComponent<engine::Rigidbody>()) {
        r->SetIsKinematic(false);
        r->SetUseGravity(true);
        r->SetInterpolation(engine::RigidbodyInterpolation::Interpolate);
        r->SetConstraints(0);
        // The push uses x and y alone: direction (1, 0, 0) gives an impulse of (10, 0).
        r->AddForce({direction.x * RELEASE_IMPULSE, direction.y * RELEASE_IMPULSE},
                    engine::ForceMode::Impulse);
    }
    // The tween ends 3 + 0.25 = 3.25 s from now, when the gun may be gone, so the callback looks
    // it up again through the Ref.
    engine::Ref<engine::GameObject> self = gameObject();
    engine::Tweens::Scale(transform(), 0.0f, SHRINK_DURATION)
        .SetDelay(SHRINK_DELAY)
        .SetEase(engine::Ease::InBack)
        .OnComplete([self] {
            if (engine::GameObject* go = self.Get()) go->SetActive(false);
        });
}

void Gun::Drop() {
    transform()->SetParent(nullptr);
    if (engine::Rigidbody* r = GetComponent<engine::Rigidbody>()) {
        r->SetIsKinematic(false);
        r->SetUseGravity(true);
        r->SetConstraints(0);
    }
}

}  // namespace game
