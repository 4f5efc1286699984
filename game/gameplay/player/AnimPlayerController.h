#pragma once
#include <string_view>

#include "game/common/Base/BaseAnimController.h"

namespace game {

// The hero's animation layer: frozen plays for the aim poses and the idle entry points that the
// landing clips call when they end.
class AnimPlayerController : public BaseAnimController {
  public:
    // Always acts, even for the state already playing; speed 0 holds the pose at `normalizedTime`.
    void Play(std::string_view anim, int layer, float normalizedTime, float speed);

    void OnPlayGroundIdle();
    void OnPlayWallIdle();
    void OnPlayCeilingIdle();

    bool OnMessage(std::string_view handler, std::string_view arg) override;
};

}  // namespace game
