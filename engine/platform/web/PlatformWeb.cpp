#include <emscripten.h>

#include "engine/platform/Platform.h"

namespace engine::Platform {

bool HasThreads() {
#ifdef __EMSCRIPTEN_PTHREADS__
    return true;
#else
    return false;
#endif
}

std::launch AsyncLaunch() {
    return HasThreads() ? std::launch::async : std::launch::deferred;
}

// The page's script (weblineStore in the shell) copies the data folder to IndexedDB; a commit
// made while a copy runs starts another once it ends, so the last one is always written.
void StoreCommitted() {
    EM_ASM({
        if (Module.weblineStore) Module.weblineStore.changed();
    });
}

bool SharedMemoryFiles() {
    return false;
}

}  // namespace engine::Platform
