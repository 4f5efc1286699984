/*
 * Builds touch 0 on demand from the pointer state latched for the frame; without a touch the
 * caller gets a default Touch.
 */
#include "engine/input/Input.h"

namespace engine {

Touch Input::GetTouch(int index) {
    Touch t;
    if (index != 0 || touchCount() == 0) return t;
    t.position = state_.position;
    t.deltaPosition = state_.delta;
    // A cancel latches up as well, so it is tested before the release.
    if (state_.cancelled)
        t.phase = TouchPhase::Canceled;
    else if (state_.up)
        t.phase = TouchPhase::Ended;
    else if (state_.down)
        t.phase = TouchPhase::Began;
    else if (state_.delta.x != 0 || state_.delta.y != 0)
        t.phase = TouchPhase::Moved;
    else
        t.phase = TouchPhase::Stationary;
    return t;
}

}  // namespace engine
