#pragma once
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace engine {
class Animator;
}

namespace game {

// How a state is faded in. The defaults are the characters' usual request.
struct CrossFadeOptions {
    float speed = 1;          // the animator's playback speed once the state starts
    float transition = 0.1f;  // fade length, as a fraction of the length of the state being left
    int layer = 0;
    float timeOffset = 0;      // where the new state starts, normalised to its length
    float transitionTime = 0;  // how far through the fade it starts
};

// The animation layer every character uses: remembers the state last asked for, ignores a request
// for the state already current, and drops every request while the component is disabled.
class BaseAnimController : public engine::Component {
  public:
    std::string AnimDefault;
    engine::Animator* animator = nullptr;

    const std::string& CurrentAnim() const { return currentAnim; }
    bool IsPause() const { return isPause; }

    virtual void CrossFade(std::string_view anim, const CrossFadeOptions& options = {});
    virtual void CrossFadeDefault();

    void OnEnable() override;
    void OnDisable() override;

  protected:
    bool isPause = false;
    std::string currentAnim;
};

}  // namespace game
