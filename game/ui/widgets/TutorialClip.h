#pragma once
#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Vec2.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace game {

// The tutorial's moving picture, drawn from a few UI shapes instead of a video file: a finger that
// presses and drags (aim), the hero flying along its line to a wall (fly), or into an enemy that
// falls (strike). The clip loops on unscaled time, so the level's slow motion does not slow it.
class TutorialClip : public engine::Component {
  public:
    static constexpr float LOOP = 2.6f;  // seconds
    static constexpr int DOTS = 7;

    std::string clip;  // "tutorial_aim", "tutorial_fly" or "tutorial_strike"
    engine::Ref<engine::Image> finger, hero, target, wall;
    std::array<engine::Ref<engine::Image>, DOTS> dots;

    void Update() override;
    // Lays the pieces out for the clip at `t` seconds into its loop (also for tests and pictures).
    void Pose(float t);

  private:
    static void Place(engine::Image* image, engine::Vec2 at, float alpha);
};

}  // namespace game
