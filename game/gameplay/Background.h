#pragma once
#include "engine/core/Component.h"
#include "kit/events/EventParam.h"

namespace game {

// The backdrop: from the start of play it rises with the camera at 80 % of its vertical travel.
class Background : public engine::Component {
  public:
    static constexpr float PARALLAX = 0.8f;
    bool isMove = false;
    // Share of the camera's rise this layer follows: 1 keeps it fixed on screen (a sky), less lets
    // the world slide past it. The themed backdrops stack layers of different shares.
    float parallax = PARALLAX;

    void OnEnable() override;
    void OnDisable() override;

  private:
    void OnPlayGame(const kit::EventParam&);
    void Follow(engine::Vec3 cameraDelta);
    bool subscribed_ = false;
};

}  // namespace game
