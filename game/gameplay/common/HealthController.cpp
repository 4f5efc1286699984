/*
 * Keeps a health count and reports accepted hits and heals to listeners with the new total.
 */
#include "game/gameplay/common/HealthController.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace game {

void HealthController::TakeDamage(engine::Vec3 hitPoint, engine::Vec3 hitForce, int damage,
                                  std::string_view enemy, engine::GameObject* /*g*/) {
    // The grace test is strict, so a hit at exactly graceUntil lands.
    if (isProtected || engine::Time::time() < graceUntil) return;
    currentHealth -= damage;
    // Damage is already subtracted here; only the report is skipped.
    if (OnTakeDamage.Count() == 0) return;
    const float len = hitForce.Magnitude();
    const engine::Vec3 dir = len > 0.00001f ? hitForce / len : engine::Vec3{};
    OnTakeDamage.Invoke(hitPoint, dir, currentHealth, enemy);
}

void HealthController::Heal(int amount) {
    // Capped at maxHealth: 95 of 100 healed by 10 becomes 100.
    currentHealth = std::min(maxHealth, currentHealth + amount);
    OnHeal.Invoke(currentHealth);
}

}  // namespace game
