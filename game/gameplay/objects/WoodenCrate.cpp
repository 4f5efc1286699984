/*
 * Bursts the crate once and sets off everything tied to that moment. OnCollisionEnter decides by
 * the other object's tag whether a contact counts and which direction goes to the Breakable;
 * Broken then does the work and can also be called directly. Both test isBroken, so several
 * contacts give one burst. A returning axe is put away only after its direction has been used.
 */
#include "game/gameplay/objects/WoodenCrate.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "game/common/GameSound.h"
#include "game/common/Tag.h"
#include "game/controllers/AudioController.h"
#include "game/gameplay/enemy/normal/NormalEnemy.h"
#include "game/gameplay/objects/Axe.h"
#include "game/gameplay/objects/Breakable.h"
#include "game/gameplay/objects/ObjectHelper.h"
#include "game/gameplay/player/PlayerController.h"

namespace game {

void WoodenCrate::OnCollisionEnter(const engine::Collision& collision) {
    engine::GameObject* other = collision.gameObject;
    if (isBroken || !other) return;
    const engine::Vec3 point = collision.contactCount > 0 ? engine::Vec3{collision.contacts[0].point.x,
                                                                         collision.contacts[0].point.y, 0}
                                                          : transform()->position();
    if (other->CompareTag(Tag::Player)) {
        PlayerController* hero = other->GetComponentInParent<PlayerController>();
        const engine::Vec3 d = hero ? hero->MoveDirection() : engine::Vec3{};
        // The push goes against the hero's horizontal movement: d.x = -0.6 pushes towards +x,
        // while 0.6 or exactly 0 pushes towards -x. Without a PlayerController d stays zero and
        // the crate still bursts.
        if (hero) hero->GetHit(point, d.x < 0 ? engine::Vec3{1, 0, 0} : engine::Vec3{-1, 0, 0});
        Broken(d, point);
    } else if (other->CompareTag(Tag::Axe)) {
        Axe* axe = other->GetComponent<Axe>();
        // An axe that is not on its way back leaves the crate whole.
        if (!axe || !axe->IsReturn()) return;
        Broken(axe->Direction(), point);
        axe->DeactivateAxe();
    } else if (other->CompareTag(Tag::Dumbbell)) {
        Broken({0, -1, 0}, point);
    }
}

void WoodenCrate::Broken(engine::Vec3 direction, engine::Vec3 pointHit) {
    if (isBroken) return;
    // Set before the calls below, so a call back into Broken from one of them returns at once.
    isBroken = true;
    ObjectHelper::HitEffectAt(pointHit);
    AudioController::PlaySound(GameSound::WoodBoxBreak);
    if (engine::Renderer* r = mesh.Get()) r->SetEnabled(false);
    if (engine::Collider* c = col.Get()) c->SetEnabled(false);
    if (engine::Rigidbody* r = rigidbody.Get()) r->SetIsKinematic(false);
    for (auto& p : prices)
        if (engine::GameObject* go = p.Get()) go->SetActive(true);
    if (Breakable* b = breakable.Get()) b->Break(direction);
    if (NormalEnemy* enemy = normalEnemy.Get(); enemy && enemy->enabled()) enemy->BreakWoodenCrate();
}

}  // namespace game
