#pragma once
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;       // screen pixels, origin bottom-left
    Vec2 deltaPosition;  // since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

// The one pointer (left mouse button, first finger or script), as latched at the start of the frame
// by InputSystem: every reader sees the same values for the whole frame. Mouse button 0 and touch 0
// are two views of the same pointer; other buttons never report anything.
class Input {
  public:
    static bool GetMouseButtonDown(int button) { return button == 0 && !heldByOverlay_ && state_.down; }
    static bool GetMouseButton(int button) { return button == 0 && !heldByOverlay_ && state_.held; }
    static bool GetMouseButtonUp(int button) { return button == 0 && !heldByOverlay_ && state_.up; }
    // Screen pixels, x right, y up, z = 0. Keeps the last known position after a release.
    static Vec3 mousePosition() { return {state_.position.x, state_.position.y, 0}; }
    static Vec2 pointerPosition() { return state_.position; }
    static Vec2 pointerDelta() { return state_.delta; }
    // A touch exists while the finger is down and during the frame it is lifted or cancelled.
    static int touchCount() { return !heldByOverlay_ && (state_.held || state_.up) ? 1 : 0; }
    static Touch GetTouch(int index);
    // True once any pointer event has been seen (a mouse that never entered the window has no position).
    static bool pointerPresent() { return state_.present; }

    // While a full-screen overlay (an advertisement) holds the pointer, the game reads no pointer at
    // all; only the UI's event system, which routes it to the overlay, still sees it.
    static void SetHeldByOverlay(bool held) { heldByOverlay_ = held; }
    static bool heldByOverlay() { return heldByOverlay_; }
    // The pointer's own held state, overlay or not (finger tracking).
    static bool pointerHeldRaw() { return state_.held; }

  private:
    friend class InputSystem;
    friend class EventSystem;
    static inline bool heldByOverlay_ = false;
    struct State {
        bool down = false, held = false, up = false, cancelled = false, present = false;
        Vec2 position;
        Vec2 delta;
    };
    static State state_;
};

inline Input::State Input::state_{};

}  // namespace engine
