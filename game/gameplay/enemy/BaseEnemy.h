#pragma once
#include <string_view>

#include "engine/core/Component.h"
#include "engine/math/Vec3.h"
#include "engine/ui/UiEvent.h"
#include "game/gameplay/common/Direction.h"
#include "kit/events/EventParam.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

namespace game {

class Detect;
class EnemyAnimController;
class GraySkin;
class HealthController;
class RagdollController;

// What every enemy shares: hits through its own health controller, waking with the level, holding
// attacks while the hero is dead, and the one-time death (slow-motion beat, grey skin, ragdoll,
// hit effect, EnemyDead, shrink and removal).
class BaseEnemy : public engine::Component {
  public:
    static constexpr float DEATH_TIME_SCALE = 0.1f;
    static constexpr float DEATH_TIME_SCALE_DURATION = 0.5f;
    static constexpr float RAGDOLL_HIT_FORCE = 20;
    static constexpr float HIT_EFFECT_LIFT = 0.8f;
    static constexpr float HIT_EFFECT_DEPTH = -2;
    static constexpr float SHRINK_DELAY = 3;
    static constexpr float SHRINK_DURATION = 0.25f;

    bool isDied = false;
    engine::UiEvent<> OnDeath;
    bool IsWakeUp = false;
    int damage = 10;
    engine::Ref<RagdollController> ragdollController;
    engine::Ref<EnemyAnimController> animController;
    engine::Ref<HealthController> healthController;
    Direction bodyDirection = Direction::Right;
    Direction faceDirection = Direction::Right;
    // The grey-out effect started at death.
    engine::Ref<GraySkin> graySkin;
    engine::Ref<engine::Collider> collider;
    engine::Ref<Detect> attackArea;
    bool isPlayerInAreaAttack = false;
    engine::Ref<engine::GameObject> rootBone;
    engine::Ref<engine::Rigidbody> rigidbody;

    Direction FaceDirection() const { return faceDirection; }
    Direction BodyDirection() const { return bodyDirection; }

    virtual void OnHealthChanged(engine::Vec3 hitPoint, engine::Vec3 hitForce, int currentHealth,
                                 std::string_view enemy);
    virtual void Death(engine::Vec3 hitPoint, engine::Vec3 direction, std::string_view enemy);
    virtual void GetHit(engine::Vec3 /*hitPoint*/, engine::Vec3 /*direction*/) {}
    virtual void SetCanAttack(bool value) = 0;
    virtual void SetWakeUp(bool value) = 0;

    void OnEnable() override;
    void OnDisable() override;

    // Observer of every enemy death (the sim trace): (enemy object's name, cause from Method or empty).
    using DeathObserver = void (*)(std::string_view name, std::string_view method);
    static void SetDeathObserver(DeathObserver o) { s_deathObserver = o; }

  protected:
    void OnPlayerDied(const kit::EventParam&) { SetCanAttack(false); }
    void OnPlayerRevive(const kit::EventParam&) { SetCanAttack(true); }

  private:
    static inline DeathObserver s_deathObserver = nullptr;
};

}  // namespace game
