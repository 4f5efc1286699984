#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "kit/events/EventParam.h"

namespace game {

class BaseBox;

// The scene's popup queue: popups asked for with SendShowRequest come one after another, each
// once the one before has closed. A priority popup jumps to the front.
class BaseCanvasController : public engine::Component {
  public:
    static BaseCanvasController* Instance() { return s_instance.Get(); }

    void AddPopup(BaseBox* popup, bool priority);
    size_t QueuedCount() const { return listPopupToShow.size(); }
    BaseBox* LatestPopupShow() const;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void OnPopupClose(const kit::EventParam&);

  protected:
    std::vector<engine::Ref<BaseBox>> listPopupToShow;
    engine::Ref<BaseBox> latestPopupShow;

  private:
    void NextPopup();
    static inline engine::Ref<BaseCanvasController> s_instance;
};

}  // namespace game
