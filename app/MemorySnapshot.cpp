#include "MemorySnapshot.h"

#include <fcntl.h>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

// Nothing here may use the heap or a library call that might: Restore rewrites the heap (and the
// allocator's own state) while it runs. Everything it needs lives in one mapping of its own, made
// before the first copy and left out of it.

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define WEBLINE_SNAPSHOT_REFUSED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define WEBLINE_SNAPSHOT_REFUSED 1
#endif
#endif

namespace app::MemorySnapshot {
namespace {

constexpr uintptr_t PAGE = 4096;
constexpr size_t ARENA_BYTES = size_t{4} << 30;  // address space only: pages are used as written
constexpr size_t MAX_REGIONS = 4096;
constexpr size_t MAPS_BYTES = size_t{1} << 20;
constexpr size_t TOUCH_PAGES = 8;
constexpr uint64_t PM_PRESENT = uint64_t{1} << 63, PM_SWAPPED = uint64_t{1} << 62;

struct Region {
    uintptr_t from, to;
    size_t firstPage;  // index of its first page in the page tables below
    bool full;         // every page held at Take: nothing can have been touched for the first time
    bool anonymous;    // no file behind it
};

struct Arena {
    size_t count;
    Region regions[MAX_REGIONS];
    uintptr_t brk;         // the heap's end at Take
    uintptr_t vsize;       // the virtual size at Take
    unsigned char* held;   // per page: 1 when its bytes are kept
    uint64_t* pagemap;     // scratch: one entry per page of the largest region
    unsigned char* data;   // the kept pages, in order
    size_t currentCount;   // Restore: the layout now
    Region current[MAX_REGIONS];
    char maps[MAPS_BYTES];
};

Arena* g_arena = nullptr;
size_t g_arenaUsed = 0;

[[maybe_unused]] void* ArenaTake(size_t bytes) {
    const size_t at = (g_arenaUsed + 63) & ~size_t{63};
    if (at + bytes > ARENA_BYTES) return nullptr;
    g_arenaUsed = at + bytes;
    return reinterpret_cast<char*>(g_arena) + at;
}

bool ParseHex(const char*& p, uintptr_t& out) {
    uintptr_t v = 0;
    const char* start = p;
    for (;; ++p) {
        const char c = *p;
        if (c >= '0' && c <= '9')
            v = v * 16 + static_cast<uintptr_t>(c - '0');
        else if (c >= 'a' && c <= 'f')
            v = v * 16 + static_cast<uintptr_t>(c - 'a' + 10);
        else
            break;
    }
    out = v;
    return p != start;
}

// The private writable regions of this process from /proc/self/maps, less this file's own mapping
// and the main thread's stack (the caller's frames live there).
bool ReadLayout(Region* out, size_t& count, const char** why) {
    count = 0;
    const int fd = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        *why = "cannot read /proc/self/maps";
        return false;
    }
    size_t len = 0;
    for (;;) {
        if (len + 1 >= MAPS_BYTES) {
            close(fd);
            *why = "the memory map is too long";
            return false;
        }
        const ssize_t n = read(fd, g_arena->maps + len, MAPS_BYTES - 1 - len);
        if (n < 0) {
            close(fd);
            *why = "cannot read /proc/self/maps";
            return false;
        }
        if (n == 0) break;
        len += static_cast<size_t>(n);
    }
    close(fd);
    g_arena->maps[len] = '\0';
    const uintptr_t arenaFrom = reinterpret_cast<uintptr_t>(g_arena), arenaTo = arenaFrom + ARENA_BYTES;
    for (const char* p = g_arena->maps; *p;) {
        const char* line = p;
        while (*p && *p != '\n') ++p;
        const char* end = p;
        if (*p) ++p;
        const char* q = line;
        uintptr_t from = 0, to = 0;
        if (!ParseHex(q, from) || *q != '-' || !ParseHex(++q, to) || *q != ' ') continue;
        ++q;
        if (end - q < 4) continue;
        const bool writable = q[1] == 'w', priv = q[3] == 'p';
        // The name, if any, comes after the fifth field.
        const char* name = q;
        for (int field = 0; field < 4 && name < end; ++field) {
            while (name < end && *name != ' ') ++name;
            while (name < end && *name == ' ') ++name;
        }
        const bool named = name < end;
        if (!writable || !priv) continue;
        if (from >= arenaFrom && to <= arenaTo) continue;
        if (named && (std::strncmp(name, "[stack]", 7) == 0 || std::strncmp(name, "[vsyscall]", 10) == 0))
            continue;
        if (count == MAX_REGIONS) {
            *why = "too many memory regions";
            return false;
        }
        const bool heap = named && std::strncmp(name, "[heap]", 6) == 0;
        out[count++] = Region{from, to, 0, false, !named || heap};
    }
    return true;
}

// One pagemap entry per page of [from, to).
bool ReadPagemap(int fd, uintptr_t from, uintptr_t to, uint64_t* entries) {
    const size_t pages = (to - from) / PAGE;
    const size_t bytes = pages * sizeof(uint64_t);
    size_t done = 0;
    while (done < bytes) {
        const ssize_t n = pread(fd, reinterpret_cast<char*>(entries) + done, bytes - done,
                                static_cast<off_t>((from / PAGE) * sizeof(uint64_t) + done));
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool Held(uint64_t entry) {
    return (entry & (PM_PRESENT | PM_SWAPPED)) != 0;
}

// Gives back what lies inside `r` (a region now) but outside every region of the copy: memory
// mapped since Take, anonymous only (anything else cannot be undone here).
bool ReleaseExtra(const Region& r, const char** why) {
    uintptr_t at = r.from;
    for (size_t i = 0; i < g_arena->count && at < r.to; ++i) {
        const Region& s = g_arena->regions[i];
        if (s.to <= at || s.from >= r.to) continue;
        if (s.from > at) {
            if (!r.anonymous) {
                *why = "a file was mapped writable since the copy";
                return false;
            }
            if (munmap(reinterpret_cast<void*>(at), s.from - at) != 0) {
                *why = "cannot unmap memory mapped since the copy";
                return false;
            }
        }
        at = s.to;
    }
    if (at < r.to) {
        if (!r.anonymous) {
            *why = "a file was mapped writable since the copy";
            return false;
        }
        if (munmap(reinterpret_cast<void*>(at), r.to - at) != 0) {
            *why = "cannot unmap memory mapped since the copy";
            return false;
        }
    }
    return true;
}

// Every region of the copy must still be mapped writable: inside one region now.
bool StillMapped(const Region& s) {
    for (size_t i = 0; i < g_arena->currentCount; ++i) {
        const Region& r = g_arena->current[i];
        if (r.from <= s.from && s.to <= r.to) return true;
    }
    return false;
}

// Calls `fn(address, bytes)` for each run of kept pages of `r`, in order (the order the kept bytes
// are stored in).
template <class Fn>
void ForEachHeldRun(const Arena& a, const Region& r, Fn fn) {
    const size_t n = (r.to - r.from) / PAGE;
    for (size_t k = 0; k < n;) {
        if (!a.held[r.firstPage + k]) {
            ++k;
            continue;
        }
        size_t run = 1;
        while (k + run < n && a.held[r.firstPage + k + run]) ++run;
        fn(r.from + k * PAGE, run * PAGE);
        k += run;
    }
}

// A small file of /proc read whole into `buf` (no heap), terminated; false when it cannot be read.
bool ReadSmall(const char* path, char* buf, size_t size) {
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const ssize_t n = read(fd, buf, size - 1);
    close(fd);
    if (n <= 0) return false;
    buf[n] = '\0';
    return true;
}

// The number of threads this process has, from /proc/self/status; 0 when it cannot tell.
int Threads() {
    char buf[4096];
    if (!ReadSmall("/proc/self/status", buf, sizeof buf)) return 0;
    const char* at = std::strstr(buf, "\nThreads:");
    return at ? std::atoi(at + 9) : 0;
}

// The process's virtual size in bytes (field 23 of /proc/self/stat), 0 when it cannot tell. It
// changes with any mapping made or removed, at a small fraction of the cost of the memory map.
uintptr_t VirtualSize() {
    char buf[1024];
    if (!ReadSmall("/proc/self/stat", buf, sizeof buf)) return 0;
    // The name (field 2) may hold spaces: count from its closing parenthesis.
    const char* p = std::strrchr(buf, ')');
    if (!p) return 0;
    int field = 2;
    while (*p && field < 23) {
        if (*p++ == ' ') ++field;
    }
    uintptr_t v = 0;
    while (*p >= '0' && *p <= '9') v = v * 10 + static_cast<uintptr_t>(*p++ - '0');
    return v;
}

}  // namespace

bool Take(const char** why) {
    static const char* unused = nullptr;
    if (!why) why = &unused;
#ifdef WEBLINE_SNAPSHOT_REFUSED
    *why = "not in a build with sanitizer shadow memory";
    return false;
#else
    if (!g_arena) {
        void* mem = mmap(nullptr, ARENA_BYTES, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                         -1, 0);
        if (mem == MAP_FAILED) {
            *why = "cannot reserve address space for the copy";
            return false;
        }
        g_arena = static_cast<Arena*>(mem);
    }
    if (Threads() != 1) {
        *why = "the process has more than one thread";
        return false;
    }
    g_arenaUsed = sizeof(Arena);
    KeepHeapInPlace();
    Arena& a = *g_arena;
    a.count = 0;
    if (!ReadLayout(a.regions, a.count, why)) return false;
    size_t pages = 0, largest = 0;
    for (size_t i = 0; i < a.count; ++i) {
        const size_t n = (a.regions[i].to - a.regions[i].from) / PAGE;
        a.regions[i].firstPage = pages;
        pages += n;
        if (n > largest) largest = n;
    }
    a.held = static_cast<unsigned char*>(ArenaTake(pages));
    a.pagemap = static_cast<uint64_t*>(ArenaTake(largest * sizeof(uint64_t)));
    if (!a.held || !a.pagemap) {
        *why = "the process maps more memory than the copy has room for";
        return false;
    }
    const int pm = open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
    if (pm < 0) {
        *why = "cannot read /proc/self/pagemap";
        return false;
    }
    size_t saved = 0;
    for (size_t i = 0; i < a.count; ++i) {
        Region& r = a.regions[i];
        if (!ReadPagemap(pm, r.from, r.to, a.pagemap)) {
            close(pm);
            *why = "cannot read /proc/self/pagemap";
            return false;
        }
        const size_t n = (r.to - r.from) / PAGE;
        size_t missing = 0;
        for (size_t k = 0; k < n; ++k) missing += Held(a.pagemap[k]) ? 0 : 1;
        // A region with a few untouched pages is touched whole now, which changes no byte (an
        // untouched page reads as zeros or as the file's bytes, and is written with what it reads):
        // a restore then need not look for pages touched since.
        if (missing > 0 && missing <= TOUCH_PAGES) {
            for (size_t k = 0; k < n; ++k)
                if (!Held(a.pagemap[k])) {
                    volatile unsigned char* b = reinterpret_cast<volatile unsigned char*>(r.from + k * PAGE);
                    *b = *b;
                    a.pagemap[k] = PM_PRESENT;
                }
            missing = 0;
        }
        r.full = missing == 0;
        for (size_t k = 0; k < n; ++k) {
            const bool h = Held(a.pagemap[k]);
            a.held[r.firstPage + k] = h ? 1 : 0;
            saved += h ? 1 : 0;
        }
    }
    close(pm);
    a.data = static_cast<unsigned char*>(ArenaTake(saved * PAGE));
    if (!a.data) {
        *why = "the process holds more memory than the copy has room for";
        return false;
    }
    unsigned char* out = a.data;
    for (size_t i = 0; i < a.count; ++i)
        ForEachHeldRun(a, a.regions[i], [&](uintptr_t at, size_t bytes) {
            std::memcpy(out, reinterpret_cast<const void*>(at), bytes);
            out += bytes;
        });
    a.brk = reinterpret_cast<uintptr_t>(sbrk(0));
    a.vsize = VirtualSize();
    return true;
#endif
}

bool Restore(const char** why) {
    static const char* unused = nullptr;
    if (!why) why = &unused;
    if (!g_arena || g_arenaUsed == 0) {
        *why = "no copy was taken";
        return false;
    }
    Arena& a = *g_arena;
    // The heap's end first: the allocator's state, put back below, knows only the old one.
    if (reinterpret_cast<uintptr_t>(sbrk(0)) != a.brk && brk(reinterpret_cast<void*>(a.brk)) != 0) {
        *why = "cannot move the heap's end back";
        return false;
    }
    // The same virtual size: nothing was mapped or unmapped since (in practice: a mapping made and
    // another of the same size removed is not something the game does between two shots).
    if (a.vsize == 0 || VirtualSize() != a.vsize) {
        // A thread started since maps a stack of its own: that is not memory to give back.
        if (Threads() != 1) {
            *why = "a thread was started since the copy";
            return false;
        }
        if (!ReadLayout(a.current, a.currentCount, why)) return false;
        for (size_t i = 0; i < a.count; ++i)
            if (!StillMapped(a.regions[i])) {
                *why = "memory of the copy was unmapped since";
                return false;
            }
        for (size_t i = 0; i < a.currentCount; ++i)
            if (!ReleaseExtra(a.current[i], why)) return false;
        if (VirtualSize() != a.vsize) {
            *why = "the memory's layout changed in a way the copy cannot undo";
            return false;
        }
    }
    int pm = -1;
    const unsigned char* in = a.data;
    for (size_t i = 0; i < a.count; ++i) {
        const Region& r = a.regions[i];
        const size_t n = (r.to - r.from) / PAGE;
        if (!r.full) {
            // Pages first touched since the copy go back to what an untouched page is (zeros, or
            // the file's bytes).
            // An anonymous region's pages are present where the system says they are resident,
            // which it tells more cheaply than the page map (for a file's pages it would answer for
            // the file instead).
            unsigned char* resident = reinterpret_cast<unsigned char*>(a.pagemap);
            if (r.anonymous && mincore(reinterpret_cast<void*>(r.from), r.to - r.from, resident) == 0) {
                for (size_t k = n; k-- > 0;) a.pagemap[k] = (resident[k] & 1) ? PM_PRESENT : 0;
            } else {
                if (pm < 0) pm = open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
                if (pm < 0 || !ReadPagemap(pm, r.from, r.to, a.pagemap)) {
                    if (pm >= 0) close(pm);
                    *why = "cannot read /proc/self/pagemap";
                    return false;
                }
            }
            for (size_t k = 0; k < n;) {
                if (a.held[r.firstPage + k] || !Held(a.pagemap[k])) {
                    ++k;
                    continue;
                }
                size_t run = 1;
                while (k + run < n && !a.held[r.firstPage + k + run] && Held(a.pagemap[k + run])) ++run;
                if (madvise(reinterpret_cast<void*>(r.from + k * PAGE), run * PAGE, MADV_DONTNEED) != 0) {
                    close(pm);
                    *why = "cannot release pages touched since the copy";
                    return false;
                }
                k += run;
            }
        }
        ForEachHeldRun(a, r, [&](uintptr_t at, size_t bytes) {
            std::memcpy(reinterpret_cast<void*>(at), in, bytes);
            in += bytes;
        });
    }
    if (pm >= 0) close(pm);
    return true;
}

void KeepHeapInPlace() {
    // The largest threshold the allocator takes: blocks below it come from the heap, not mappings
    // of their own; and the heap's end is never handed back on the allocator's own.
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(4 * 1024 * 1024 * sizeof(long)));
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
}

}  // namespace app::MemorySnapshot
