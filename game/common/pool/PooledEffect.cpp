/*
 * Restarts the effect's particles on each activation and starts the wait that switches the object
 * off, which is what marks it free for its pool.
 */
#include "game/common/pool/PooledEffect.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "kit/helpers/GameHelper.h"

namespace game {

void PooledEffect::OnEnable() {
    if (auto* particles = GetComponentInChildren<engine::ParticleSystem>()) {
        particles->Stop(true);
        particles->Play();
    }
    StartCoroutine(Expire());
}

engine::Routine PooledEffect::Expire() {
    co_await kit::GameHelper::WaitForSeconds(lifetime);
    gameObject()->SetActive(false);
}

}  // namespace game
