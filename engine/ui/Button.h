#pragma once
#include <functional>

#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// A push button. onClick fires on a release over the same button that took the press. The pointer
// callbacks and the press hook fire only while the button is interactable; other components on the
// object (sound, analytics, press animations) can take the raw notices through the handler
// interfaces instead, which the event system delivers regardless of interactable.
class Button : public Selectable,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler,
               public IPointerEnterHandler,
               public IPointerExitHandler {
  public:
    UiEvent<> onClick;
    UiEvent<const PointerEventData&> onPointerDown;
    UiEvent<const PointerEventData&> onPointerUp;
    UiEvent<const PointerEventData&> onPointerEnter;
    UiEvent<const PointerEventData&> onPointerExit;
    // Called with true on press and false on release, for a press-scale effect.
    std::function<void(Button&, bool pressed)> pressHook;

    // Clicks from code (and the sim): fires onClick when interactable. Returns whether it fired.
    bool Click();

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerClick(const PointerEventData& e) override;
    void OnPointerEnter(const PointerEventData& e) override;
    void OnPointerExit(const PointerEventData& e) override;
    void OnDisable() override;
};

}  // namespace engine
