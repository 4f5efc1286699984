#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"

namespace engine {
class Image;
class Text;
class EventSystem;
}  // namespace engine

namespace kit {

// The fade every screen runs when it opens and closes. Images and labels blend from the colours of
// the moment to their resting colours (entrance) or to transparent (exit). The UI event system is
// off while either runs, so no touch reaches any screen mid-animation.
class UIAnimation : public engine::Component {
  public:
    std::vector<engine::Ref<engine::Image>> listImage;
    std::vector<engine::Ref<engine::Text>> listText;
    std::vector<engine::Color> listColorImage;
    std::vector<engine::Color> listColorText;
    engine::AnimationCurve curve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    float duration = 0.2f;
    std::function<void()> OnShowFinish;
    std::function<void()> OnCloseFinish;

    // Template-building step: gathers every image and label under this object (also inactive
    // ones) with their present colours as resting colours.
    void Setup();
    void Show();
    void Close();
    void SetActivateEventSystem(bool on);
    bool IsAnimating() const { return blocking_; }

    void OnDisable() override;

  private:
    engine::Routine Entrance();
    engine::Routine Exit();
    void RecordStart();
    void Blend(float f, bool exit);
    void Finish(bool exit);

    engine::Ref<engine::EventSystem> eventSystem_;
    bool blocking_ = false;  // this animation switched the event system off
    std::vector<engine::Color> startImage_, startText_;
};

}  // namespace kit
