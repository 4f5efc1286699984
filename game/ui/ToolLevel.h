#pragma once
#include "engine/core/Component.h"

namespace engine {
class Text;
}

namespace game {

// Hidden developer panel on the home screen: steps the stored level and reloads it.
class ToolLevel : public engine::Component {
  public:
    engine::Ref<engine::Text> textLevel;

    void TangLevel();
    void GiamLevel();
    void OnEnable() override;

  private:
    void Step(int delta);
    void ShowLevel();
};

}  // namespace game
