#pragma once

namespace engine {

// Returns every engine-wide service to the state a fresh process starts in: clocks, scenes,
// registered templates, layers and their collision matrix, physics switches, screen size, the
// overlay's hold on the pointer, sounds, opened links, queued main-thread work, web transfers and
// the random state. Read-only content caches (clips) stay: they hold files, not state. Call it
// with no runtime alive; a game session calls it before it builds anything.
void ResetEngineState();

}  // namespace engine
