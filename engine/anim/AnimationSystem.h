#pragma once
#include <cstddef>

#include "engine/core/Runtime.h"

namespace engine {

class Animator;

// Advances every enabled animator on an active object once per frame, after the frame's
// routines and before LateUpdate, by the scaled frame time (so animation follows the time scale).
class AnimationSystem : public RuntimeSystem {
  public:
    void OnAnimate(float deltaTime) override;

    // Animators join while enabled; joining or leaving during the step takes effect next frame.
    static void Register(Animator* animator);
    static void Unregister(Animator* animator);
    static size_t ActiveCount();
};

}  // namespace engine
