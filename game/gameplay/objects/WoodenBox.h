#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vec3.h"
#include "engine/ui/UiEvent.h"

namespace game {

class Breakable;

// A box the hero can pull with the line and kick into the nearest enemy. The hero touching an
// unhooked box bursts it at once; a kicked box flies to an enemy and hurts it when it bursts.
class WoodenBox : public engine::Component {
  public:
    static constexpr int DAMAGE = 10;
    static constexpr int BLAST_CAPACITY = 3;
    static constexpr float COIN_CHANCE = 0.5f;
    static constexpr int MIN_COINS = 1, MAX_COINS = 9;

    bool isShowTutorial = false;
    engine::Ref<Breakable> breakable;
    bool isKicked = false;
    int speed = 20;
    float explosionRadius = 1;
    engine::Ref<engine::GameObject> canvasTutorial;
    engine::UiEvent<> OnKicked;
    float detectionRadius = 2;
    bool isBroken = false;
    engine::UiEvent<> OnBroken;
    int enemyLayer = 0;  // mask; the enemy layer when left unset
    engine::Vec3 direction{};

    bool IsPulled() const { return isPulled; }
    void SetIsPulled(bool pulled) { isPulled = pulled; }

    void Kick(engine::Vec3 kickPoint);
    void Broken(engine::Vec3 dir, engine::Vec3 pointHit);

    void Awake() override;
    void OnEnable() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

  private:
    bool FlyToTarget();
    void Blast();
    void DropCoins();
    bool isPulled = false;
};

}  // namespace game
