#pragma once
#include <functional>

namespace engine {

// Work posted from other threads (HTTP completions, ad network callbacks) runs on the main thread
// at the start of the next frame, in posting order.
class MainThread {
public:
    static void Post(std::function<void()> fn);
    // Runs what has been posted so far; returns how many ran. Called by the runtime each frame.
    static int Drain();
    static bool IsMainThread();
    static void MarkCurrentAsMain();
};

}  // namespace engine
