#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Vec3.h"
#include "engine/ui/PointerEvents.h"

namespace game {

struct ButtonPreset;

// Press-and-release effect of a game button: shrinks on press, grows back on release, plays the
// click sound on press and reports the click on release (also when released elsewhere).
class GButton : public engine::Component,
                public engine::IPointerDownHandler,
                public engine::IPointerUpHandler {
  public:
    std::string btnName;
    const ButtonPreset* buttonPreset = nullptr;  // null: ButtonPreset::Default()
    bool isShowCanvas = false;
    engine::Vec3 originalScale{1, 1, 1};

    void Awake() override;
    void OnPointerDown(const engine::PointerEventData& e) override;
    void OnPointerUp(const engine::PointerEventData& e) override;

    engine::Routine AnimDown();
    engine::Routine AnimUp();

  private:
    const ButtonPreset& Preset() const;
    engine::Routine Animate(engine::Vec3 from, engine::Vec3 to);
    engine::RoutineHandle routine_;
};

}  // namespace game
