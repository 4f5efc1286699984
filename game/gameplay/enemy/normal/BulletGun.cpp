#include "game/gameplay/enemy/normal/BulletGun.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "game/common/GameSound.h"
#include "game/common/Method.h"
#include "game/common/Tag.h"
#include "game/controllers/AudioController.h"
#include "game/controllers/GameController.h"
#include "game/gameplay/common/HealthController.h"
#include "game/gameplay/enemy/normal/Gun.h"

namespace game {

void BulletGun::Update() {
    transform()->Translate(direction * (speed * engine::Time::deltaTime()));
}

void BulletGun::OnCollisionEnter(const engine::Collision& collision) {
    const engine::Vec2 p = collision.contactCount > 0 ? collision.contacts[0].point : engine::Vec2{};
    Hit(collision.gameObject, {p.x, p.y, 0});
}

void BulletGun::OnTriggerEnter(engine::Collider* other) {
    Hit(other ? other->gameObject() : nullptr, transform()->position());
}

void BulletGun::Hit(engine::GameObject* other, engine::Vec3 point) {
    // Several contacts may arrive in one step; the first one counts.
    if (spent_ || !other) return;
    spent_ = true;
    // A bullet still in the air when the level is won hurts no one.
    const bool levelOver = GameController::IsLevelOver();
    if (other->CompareTag(Tag::Player) && !levelOver) {
        if (HealthController* health = other->GetComponentInParent<HealthController>())
            health->TakeDamage(point, direction, DAMAGE, Method::Gun, gameObject());
        AudioController::PlaySound(GameSound::BulletHit);
    }
    // Its gun fires it again later; a bullet whose gun is gone is done for good.
    if (gun_.Get())
        gameObject()->SetActive(false);
    else
        engine::Destroy(gameObject());
}

void BulletGun::Rearm(Gun* gun, engine::Vec3 dir) {
    gun_ = gun;
    direction = dir;
    spent_ = false;
}

}  // namespace game
