#pragma once
#include <string>
#include <vector>

#include "game/gameplay/enemy/BaseNormalEnemyController.h"

namespace engine {
class AimIK;
}

namespace game {

class Detect;

// What the six walking kinds share on top of the base: the patrol switch, the wiring of the
// animation layer's turn and strike events, area subscriptions that come and go with the
// component, and the authored starting direction.
class NormalEnemy : public BaseNormalEnemyController {
  public:
    // The slots the weapon carriers share; a kind that does not aim or hold a weapon leaves them
    // empty. `animIK` is switched on and off with the component.
    engine::Ref<engine::GameObject> parentWeapon;
    engine::Ref<engine::GameObject> hipBone;
    engine::Ref<engine::AimIK> animIK;
    float timeSetWeightIK = 0.5f;

    // The strike event of the attack clips: the blow lands or the weapon leaves the hand.
    virtual void TakeDamage() {}
    // The wooden crate this enemy hides in has burst; only a kind that hides in one acts on it.
    virtual void BreakWoodenCrate() {}

    void RightDirection() { SetStartDirection(Direction::Right); }
    void LeftDirection() { SetStartDirection(Direction::Left); }

    void OnEnable() override;
    void OnDisable() override;

  protected:
    // The idle state shown when the enemy stands instead of patrolling.
    virtual const char* IdleAnim() const;
    // Whether the patrol switch drives the patrol (else it only shows the idle state).
    virtual bool Patrols() const { return isMovable; }
    // The areas whose cone x sign follows the authored starting direction.
    virtual void StartDirectionAreas(Direction d);
    // Subscribes the kind's area handlers; called on enable.
    virtual void SubscribeAreas() {}

    void SetMovable(bool value);
    void CrossFade(const char* anim, float transition = 0.1f);
    // Subscribes `enter`/`leave` to an area until the component is disabled.
    template <typename Enter, typename Leave>
    void Watch(Detect* area, Enter enter, Leave leave);
    void SetAreaEnabled(Detect* area, bool on);
    static void SetConeSign(Detect* area, Direction d);
    // Stops the running blend and starts a new one when the object is active.
    void BlendAim(engine::AimIK* ik, engine::Transform* target, float weight, float duration);

    // The ranged attackers entering range: aim `animIK` at `aim`, stop, restart the attack cycle
    // `cycle()` in `routine` and take the `stance`.
    template <typename Cycle>
    void EnterRange(engine::Transform* aim, float aimWeight, engine::RoutineHandle& routine, Cycle cycle,
                    const char* stance);
    // The throwers entering range: aim at the hero and throw `first` s in, then every
    // `duration + recovery` s.
    void EnterThrowRange(engine::RoutineHandle& routine, float aimWeight, float first, float duration,
                         float recovery);
    // The ranged attackers leaving range: lower the aim, stop the cycle and walk on.
    void LeaveRange(engine::RoutineHandle& routine);
    // `act` plays `first` s in, then every `duration + recovery` s while `*inRange`, each time
    // followed by `rest` after `duration`.
    static engine::Routine AttackCycle(NormalEnemy* self, const bool* inRange, const char* act,
                                       const char* rest, float first, float duration, float recovery);
    // A weapon from `templateName`, grown from nothing in `parentWeapon` (else the enemy): one this
    // enemy threw earlier once it has switched itself off, else a new one; null when the template
    // makes nothing.
    engine::GameObject* GrowWeapon(const std::string& templateName, float growDuration);

    engine::RoutineHandle ikRoutine;

  private:
    void SetStartDirection(Direction d);
    struct GrownWeapon {
        std::string templateName;
        engine::Ref<engine::GameObject> go;
    };
    std::vector<GrownWeapon> grownWeapons_;
};

}  // namespace game

#include "game/gameplay/enemy/Detect.h"

namespace game {

template <typename Enter, typename Leave>
void NormalEnemy::Watch(Detect* area, Enter enter, Leave leave) {
    if (!area) return;
    // Every area an enemy watches is heard until it is disabled, however many it watches.
    OwnWhileEnabled(area->OnTargetDetected.AddListener(enter));
    OwnWhileEnabled(area->OnTargetNotDetected.AddListener(leave));
}

template <typename Cycle>
void NormalEnemy::EnterRange(engine::Transform* aim, float aimWeight, engine::RoutineHandle& routine,
                             Cycle cycle, const char* stance) {
    BlendAim(animIK.Get(), aim, aimWeight, timeSetWeightIK);
    SetMovable(false);
    isPlayerInAreaAttack = true;
    StopCoroutine(routine);
    routine = StartCoroutine(cycle());
    CrossFade(stance);
    ShowExclamation();
}

}  // namespace game
