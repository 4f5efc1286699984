#pragma once
#include "engine/math/Vec2.h"

namespace engine {

class GameObject;

// What the event system tells a handler about the pointer. Positions are screen pixels.
struct PointerEventData {
    Vec2 position;
    Vec2 delta;
    Vec2 pressPosition;
    GameObject* pointerPress = nullptr;    // the object that took the press
    GameObject* pointerCurrent = nullptr;  // the top-most raycast target under the pointer
    bool cancelled = false;                // the press ended without a release (app paused)
};

// Interfaces a component implements to receive pointer notices from the EventSystem. A notice goes
// to the first object from the hit target up through its parents that has an enabled handler.
class IPointerDownHandler {
  public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& e) = 0;
};
class IPointerUpHandler {
  public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& e) = 0;
};
class IPointerClickHandler {
  public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& e) = 0;
};
class IPointerEnterHandler {
  public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& e) = 0;
};
class IPointerExitHandler {
  public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& e) = 0;
};
class IDragHandler {
  public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& e) = 0;
};

}  // namespace engine
