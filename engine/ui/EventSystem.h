#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vec2.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Graphic;

// Routes the pointer to the UI. Every frame (in its Update) it ray casts the latched pointer
// position against the screen-space canvases: canvases from the highest sorting order down, and
// inside a canvas the element drawn last first. The first raycast target hit wins and hides
// everything below it, also in lower canvases. The press goes to the first object from that target
// up its parents that handles pointer-down or click; the release goes back to that object, and a
// click follows only if the release lands on the same object. Switched off (disabled component or
// inactive object) nothing reaches the UI, and a press in progress is forgotten.
class EventSystem : public Component {
  public:
    // The first event system created; it stays current while switched off. Only the current one
    // routes the pointer, so a second event system (say, in a scene loaded on top) cannot double
    // every click; it takes over when the current one is destroyed.
    static EventSystem* current() { return current_.Get(); }

    // Whether the pointer is over a raycast target of a screen-space canvas right now (a live cast,
    // also while the event system is switched off).
    bool IsPointerOverGameObject() const;
    // The top-most raycast target at a screen position (pixels), or nullptr.
    static GameObject* Raycast(Vec2 screenPx, Graphic** graphic = nullptr);

    GameObject* pressedObject() const { return press_.Get(); }
    GameObject* hoveredObject() const { return hover_.Get(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    // One routing pass over the latched pointer state.
    void Process();

  private:
    static inline Ref<EventSystem> current_;
    Ref<GameObject> press_, drag_, hover_;
    PointerEventData data_;
};

}  // namespace engine
