#pragma once

namespace app {

// The private writable memory of this process (heap, globals, thread-local data), copied once and
// written back on request: the solver's way to try many shots from one state in one process, where
// forking a process per try cost several times the try itself.
//
// Only for a process with one thread. The stack is left out: call Take and every Restore from the
// same frame, and keep there (or in memory mapped after Take) whatever must outlive a restore;
// anything on the heap or in a global goes back to what it was at Take. What lives in the kernel
// (files, sockets, timers) is not rewound.
namespace MemorySnapshot {

// Copies the memory. False, with the reason, when this process's memory cannot be kept this way
// (no /proc, an instrumented build whose shadow memory is terabytes, not enough address space);
// nothing has changed then. A second Take replaces the first.
bool Take(const char** why);

// Writes the copy back: pages written since are as they were, pages first touched since are
// released, the heap's end and memory mapped since are given back. False (with the reason) when
// the layout changed in a way it cannot undo (a region unmapped, a file mapped): the memory is then
// in no defined state and the process must end.
bool Restore(const char** why);

// Sets the allocator so that a restore seldom has a layout to undo: big blocks from the heap rather
// than mappings of their own, and the heap's end never handed back on the allocator's own. Take
// does it too; call it in the process the others are forked from, so that all of them allocate
// alike (addresses then repeat from one process to the next).
void KeepHeapInPlace();

}  // namespace MemorySnapshot
}  // namespace app
