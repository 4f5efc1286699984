/*
 * Ends a thrown bomb's flight in one blast: sound, camera shake, a pooled effect, then damage to
 * at most one victim. Both the end of the arc and a strike lead here.
 */
#include "game/gameplay/objects/Bomb.h"
#include "game/gameplay/camera/ScreenShake.h"

#include "engine/core/GameObject.h"
#include "game/common/GameSound.h"
#include "game/common/Method.h"
#include "game/common/pool/FxBombProvider.h"
#include "game/controllers/AudioController.h"
#include "game/gameplay/common/HealthController.h"

namespace game {

void Bomb::Explode() {
    if (IsDeactivate) return;  // one blast per throw
    AudioController::PlaySound(GameSound::BombExplode);
    ScreenShake::Shake(ScreenShake::BLAST, 0.4f);
    // Without a pool or a free effect the blast still does its damage, just unseen.
    if (FxBombProvider* pool = FxBombProvider::Instance()) {
        if (engine::GameObject* fx = pool->GetPooledObject()) {
            fx->transform()->SetPosition(transform()->position());
            fx->SetActive(true);
        }
    }
    if (engine::GameObject* victim = FindVictim())
        if (HealthController* health = victim->GetComponentInParent<HealthController>())
            health->TakeDamage(transform()->position(), isReturn ? direction : engine::Vec3{}, damage,
                               Method::Bomb, gameObject());
    // Comes last because the damage above still reads the position, `isReturn` and `direction`.
    Deactivate();
}

}  // namespace game
