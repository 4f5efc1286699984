#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/math/Vec3.h"
#include "engine/tween/Tween.h"
#include "game/gameplay/miniboss/BaseMiniBoss.h"

namespace engine {
class BoxCollider;
struct Collision;
class GameObject;
class Image;
class Transform;
}  // namespace engine

namespace game {

class Detect;
class EnemyAnimController;
class HeroState;

// The fight every boss shares: the two bars, turning toward the flying hero, touch damage, the
// knock-back sweep and the relocation after a non-fatal hit. Each boss supplies its figure and its
// own hit reaction and attack.
class MiniBossFight : public BaseMiniBoss {
  public:
    static constexpr int TOUCH_DAMAGE = 10;
    static constexpr float HP_BAR_DURATION = 0.5f;
    static constexpr float TURN_DURATION = 0.5f;
    static constexpr float KNOCK_BACK_MAX = 3;
    static constexpr float KNOCK_BACK_BOX = 0.95f;
    static constexpr float KNOCK_BACK_DURATION = 0.75f;
    static constexpr float LOOK_PAUSE = 0.2f;
    static constexpr float DRAIN_RATE = 2;
    static constexpr float JUMP_HEIGHT = 2;

    engine::Ref<engine::BoxCollider> boxCollider;
    engine::Ref<engine::GameObject> model;
    engine::Ref<engine::GameObject> canvas;
    engine::Ref<engine::Image> hpBar;
    engine::Ref<engine::Image> attackBar;
    std::vector<engine::Ref<engine::GameObject>> points;
    int countHit = 0;
    float timeSetWeightIK = 0.5f;
    float speedFillAttackBar = 0.4f;
    bool isHit = false;
    float speed = 8;
    engine::Vec3 rotationLeft{0, -90, 0};
    engine::Vec3 rotationRight{0, 90, 0};
    engine::Tween taskRotation;

    void GetHit(engine::Vec3 hitPoint, engine::Vec3 direction) override;
    void OnHealthChanged(engine::Vec3 hitPoint, engine::Vec3 hitForce, int currentHealth,
                         std::string_view enemy) override;
    // Also ends a running hit reaction, so a dead boss is not carried on to its next point, and
    // switches off the attack area and the bars.
    void Death(engine::Vec3 hitPoint, engine::Vec3 direction, std::string_view enemy) override;
    // Listens to the attack area's entry and exit and to the attack clip's strike moment.
    void OnEnable() override;
    // The strike moment of the attack clip.
    virtual void TakeDamage() {}
    void LookPlayer();
    void Start() override;
    void Update() override { LookPlayer(); }
    void OnCollisionEnter(const engine::Collision& collision) override;

    // Where the knock-back along `d` stops: the distance to the first obstacle the shrunken box
    // meets, or KNOCK_BACK_MAX in open space.
    float KnockBackDistance(engine::Vec3 d) const;
    // The point for the current hit count. Past the last authored point the boss stays where it
    // was knocked to: the reaction still completes, so it never stays untouchable.
    engine::GameObject* NextPoint() const;

    // The hero: the attack area's target, else the player.
    engine::GameObject* Hero() const;
    const HeroState* HeroStateOf(engine::GameObject* hero) const;

  protected:
    // The transform the knock-back moves (`modelGoblin` or `modelVenom`).
    virtual engine::Transform* Figure() const = 0;
    virtual engine::Routine HitReaction(engine::Vec3 direction) = 0;
    virtual void OnEnterArea() {}
    virtual void OnLeaveArea() {}
    // The boss's attack loop, run while the hero is in the attack area.
    virtual engine::Routine AttackSequence() = 0;
    // Stops a running attack loop and starts a new one.
    void RestartAttack();

    void Fade(const char* clip);
    // The reaction of the jumping bosses: knocked back, then a jump to the next point; the attack
    // area is off meanwhile (its leave handler stops a running attack).
    engine::Routine JumpHitReaction(engine::Vec3 direction);

    // One frame of the bar's charge or drain; false once it is full (empty) or the boss died.
    // Attacks loop `while (ChargeStep()) co_await NextFrame{}`.
    bool ChargeStep();
    bool DrainStep();
    // Detaches `model` and the figures, brings the boss and `model` to `at` and re-attaches them.
    void Reanchor(engine::Vec3 at, engine::Transform* const* figures, int count);
    // The jump of Venom and the Docter to the next point; returns its duration.
    float JumpToNextPoint();
    // The sweep and the figure's flight shared by every reaction; returns the new position.
    engine::Vec3 KnockBackTarget(engine::Vec3 direction) const;

    engine::RoutineHandle hitRoutine_;
    engine::RoutineHandle attackRoutine_;
    engine::RoutineHandle ikRoutine_;  // the Goblin's aim blend; the others only ever stop it

  private:
};

}  // namespace game
