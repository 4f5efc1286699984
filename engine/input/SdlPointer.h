#pragma once

union SDL_Event;

namespace engine {

class InputSystem;

// Feeds one SDL event to the pointer: left mouse button and motion, and the first finger. Touches
// also arrive as synthetic mouse events, which are skipped so a finger counts once. Window
// coordinates are taken to be Screen pixels (top-left origin, flipped here). Returns true when used.
bool FeedSdlPointerEvent(InputSystem& input, const SDL_Event& event);

}  // namespace engine
