#pragma once
#include <string_view>

#include "engine/ui/UiEvent.h"
#include "game/common/Base/BaseAnimController.h"

namespace game {

// An enemy's animation layer. Clip events mark when a turn counts as done and when a blow lands;
// while `Fall` is set the fall clip holds and every other request is ignored.
class EnemyAnimController : public BaseAnimController {
  public:
    engine::UiEvent<> ChangeFaceDirection;
    engine::UiEvent<> ChangeBodyDirection;
    engine::UiEvent<> OnTakeDamage;
    bool Fall = false;

    void EventFlipFace() { ChangeFaceDirection.Invoke(); }
    void EventFlipBody() { ChangeBodyDirection.Invoke(); }
    void EventTakeDamage() { OnTakeDamage.Invoke(); }

    void CrossFade(std::string_view anim, const CrossFadeOptions& options = {}) override;

    bool OnMessage(std::string_view handler, std::string_view arg) override;
};

}  // namespace game
