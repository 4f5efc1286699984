#pragma once
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace engine {
class Animator;
}

namespace game {

// The animation layer every character uses: remembers the state last asked for, ignores a request
// for the state already current, and drops every request while the component is disabled.
class BaseAnimController : public engine::Component {
  public:
    std::string AnimDefault;
    engine::Animator* _animator = nullptr;

    const std::string& CurrentAnim() const { return currentAnim; }
    bool IsPause() const { return isPause; }

    virtual void CrossFade(std::string_view anim, float speed, float normalizedTransitionDuration, int layer,
                           float normalizedTimeOffset, float normalizedTransitionTime);
    virtual void CrossFadeDefault();

    void OnEnable() override;
    void OnDisable() override;

  protected:
    bool isPause = false;
    std::string currentAnim;
};

}  // namespace game
