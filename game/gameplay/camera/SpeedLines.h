#pragma once

namespace engine {
class ParticleSystem;
class Transform;
}  // namespace engine

namespace game {

// The booster's speed lines: thin white streaks flying out from a ring around the middle of the
// view. They ride the camera at a fixed distance in front of it, nearer than the play plane even
// when the camera pulls back, so they stay over the level and keep their size on screen.
class SpeedLines {
  public:
    static constexpr float DISTANCE = 30.0f;  // in front of the camera, along its view
    static constexpr int MAX_LINES = 96;

    // A stopped effect under `camera`, for CameraFollow::fxSpeed.
    static engine::ParticleSystem* Create(engine::Transform* camera);
};

}  // namespace game
