#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vec3.h"
#include "kit/events/EventParam.h"

namespace engine {
class LineRenderer;
class ParticleSystem;
class Renderer;
}  // namespace engine

namespace game {

enum class LaserState { Green = 0, Yellow = 1, Red = 2 };

// A beam between two posts cycling green (off), yellow (warning) and red (on) in game time; while
// red it burns everything in the beam every `attackInterval` seconds. Once the level has ended it
// keeps cycling but burns nothing.
class LaserCouple : public engine::Component {
  public:
    static constexpr int DAMAGE = 10;
    static constexpr int MAX_VICTIMS = 16;
    static constexpr float BEAM_WIDTH = 0.5f;
    static constexpr float BEAM_GROW_SPEED = 5;
    static constexpr float BEAM_HALF_THICKNESS = 0.15f;
    static constexpr engine::Color RED{1, 0, 0, 1};
    static constexpr engine::Color YELLOW{1, 0.92156863f, 0.015686275f, 1};
    static constexpr engine::Color GREEN{0, 1, 0, 1};

    engine::Ref<engine::LineRenderer> lineRenderer;
    engine::Ref<engine::GameObject> startPoint, endPoint;
    engine::Ref<engine::Renderer> indicatorLightRight, indicatorLightLeft;
    std::vector<engine::Ref<engine::ParticleSystem>> particleSystems;
    int layerNotMask = 0;
    float attackInterval = 2;
    float timeGreen = 10, timeYellow = 10, timeRed = 10;
    float lastAttackTime = -1e9f, lastTimeChangeState = 0;
    engine::Vec3 direction{};
    LaserState state = LaserState::Green;
    engine::Vec3 boxCenter{}, boxSize{};
    bool isEndGame = false;

    void SetState(LaserState newState);

    void OnEnable() override;
    void Start() override;
    void Update() override;

  private:
    void OnPlayGame(const kit::EventParam&) { isEndGame = false; }
    void OnEndGame(const kit::EventParam&) { isEndGame = true; }
    void SetLights(engine::Color c);
    void Burn(float now);
    engine::Routine GrowBeam();
};

}  // namespace game
