/*
 * Turns SDL mouse and finger events into pointer events queued on InputSystem, in pixels with the
 * origin at the bottom left. One finger is tracked from press to lift, and events from others are
 * refused meanwhile.
 */
#include "engine/input/SdlPointer.h"

#include <SDL.h>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"

namespace engine {

namespace {

// Flips y: on a screen 1920 high, a window y of 100 becomes 1820.
Vec2 FromWindow(int x, int y) {
    return {static_cast<float>(x), static_cast<float>(Screen::height() - y)};
}
// SDL gives finger positions as fractions of the window from its top left, so they are flipped
// before scaling.
Vec2 FromTouch(float nx, float ny) {
    return {nx * static_cast<float>(Screen::width()), (1.0f - ny) * static_cast<float>(Screen::height())};
}

}  // namespace

bool FeedSdlPointerEvent(InputSystem& input, const SDL_Event& e) {
    // Kept between calls; -1 means no finger is being tracked.
    static SDL_FingerID primary = -1;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
            if (e.type == SDL_MOUSEBUTTONDOWN)
                input.PointerDown(FromWindow(e.button.x, e.button.y));
            else
                input.PointerUp(FromWindow(e.button.x, e.button.y));
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
            input.PointerMove(FromWindow(e.motion.x, e.motion.y));
            return true;
        // The stale-finger test also needs an empty queue, since a press still waiting there has
        // not set the held state yet.
        case SDL_FINGERDOWN:
            // A finger whose lift was never seen (focus lost mid-touch) must not lock out every later one.
            if (primary != -1 && !Input::pointerHeldRaw() && input.Pending() == 0) primary = -1;
            if (primary != -1) return false;  // one finger plays; later fingers are ignored
            primary = e.tfinger.fingerId;
            input.PointerDown(FromTouch(e.tfinger.x, e.tfinger.y));
            return true;
        case SDL_FINGERMOTION:
            if (e.tfinger.fingerId != primary) return false;
            input.PointerMove(FromTouch(e.tfinger.x, e.tfinger.y));
            return true;
        case SDL_FINGERUP:
            if (e.tfinger.fingerId != primary) return false;
            // Released here so that the next finger down can become the tracked one.
            primary = -1;
            input.PointerUp(FromTouch(e.tfinger.x, e.tfinger.y));
            return true;
        default:
            return false;
    }
}

}  // namespace engine
