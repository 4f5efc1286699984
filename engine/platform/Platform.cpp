/*
 * Answers for a platform with threads, shared-memory files and a persistent file system.
 */
#include "engine/platform/Platform.h"

namespace engine::Platform {

bool HasThreads() {
    return true;
}
std::launch AsyncLaunch() {
    return std::launch::async;
}
void StoreCommitted() {}
bool SharedMemoryFiles() {
    return true;
}

}  // namespace engine::Platform
