#pragma once
#include <future>

namespace engine::Platform {

// Whether this build may start threads. The single-threaded browser build may not: background
// work there runs where it is awaited instead (AsyncLaunch), and workers run their tasks inline.
bool HasThreads();
// The launch policy for background preparation: async where threads exist, deferred where not.
// A deferred future reports std::future_status::deferred, never ready, until it is waited on.
std::launch AsyncLaunch();

// The preference store committed a transaction. Where the file system is not itself persistent
// (the browser's, kept in the page's storage) this writes the files through; elsewhere nothing.
void StoreCommitted();
// What WAL mode needs from the platform: false where files cannot share memory between
// connections (the browser), so the store keeps its lock and the WAL index in its own heap.
bool SharedMemoryFiles();

}  // namespace engine::Platform
