#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vec3.h"
#include "kit/events/EventParam.h"

namespace game {

// Spikes hurt a hero or enemy touching them, at most every half second of real time, and only
// while a level is being played. Whatever keeps touching is hurt again after each interval.
class Spike : public engine::Component {
  public:
    static constexpr float HIT_INTERVAL = 0.5f;
    static constexpr int MAX_TOUCHING = 8;

    int damage = 10;
    float lastTimeHit = -1e9f;
    bool isGamePlay = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

  private:
    void OnPlayGame(const kit::EventParam&);
    void OnEndGame(const kit::EventParam&);
    void Touch(engine::GameObject* other, engine::Vec3 awayNormal);
    void Hit(engine::GameObject* other, engine::Vec3 awayNormal);
    void Untouch(engine::GameObject* other);

    struct Touching {
        engine::Ref<engine::GameObject> go;
        engine::Vec3 away;
    };
    std::vector<Touching> touching;
};

}  // namespace game
