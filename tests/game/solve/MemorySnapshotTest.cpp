#include "app/MemorySnapshot.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

// The solver's in-process copy of memory, in forked children (one thread each, as the solver's
// runners are): whatever a try changes must be as it was after a restore, and what cannot be undone
// must be refused, not half done.

namespace snapshot = app::MemorySnapshot;

namespace {

int g_counter = 7;                   // initialised data
char g_zeroed[3 * 4096 + 100];       // zeroed data, more than a page
thread_local int t_local = 11;

// Runs `body` in a forked child; returns what it wrote to `out` (empty when all went well) or how
// it ended.
template <class Body>
std::string InChild(Body body) {
    int fds[2];
    if (pipe(fds) != 0) return "pipe failed";
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        body(fds[1]);
        _exit(0);
    }
    close(fds[1]);
    std::string said;
    char buf[256];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) said.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFSIGNALED(status)) said += " (child ended by signal " + std::to_string(WTERMSIG(status)) + ")";
    return said;
}

// Reports straight to the pipe: nothing here may live on the heap across a restore.
void Say(int fd, const char* what) {
    (void)!write(fd, what, std::strlen(what));
    (void)!write(fd, "; ", 2);
}

bool Resident(const void* page) {
    unsigned char v = 0;
    return mincore(const_cast<void*>(page), 4096, &v) == 0 && (v & 1);
}

// Runs `body` while another thread of this process waits (it is started before and joined after).
template <class Body>
void WhileASecondThreadWaits(Body body) {
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    std::thread t([&] {
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return done; });
    });
    body();
    {
        std::lock_guard lock(m);
        done = true;
    }
    cv.notify_all();
    t.join();
}

bool SnapshotsHere() {
    const std::string why = InChild([](int out) {
        const char* reason = nullptr;
        if (!snapshot::Take(&reason)) Say(out, reason);
    });
    return why.empty();
}

}  // namespace

TEST(MemorySnapshot, EveryChangeSinceTheCopyIsUndoneAgainAndAgain) {
    if (!SnapshotsHere()) GTEST_SKIP() << "this build keeps no copy of memory (sanitizer shadow)";
    const std::string said = InChild([](int out) {
        // Before the copy: a heap block, a mapping with one page touched.
        int* block = static_cast<int*>(std::malloc(64 * sizeof(int)));
        for (int i = 0; i < 64; ++i) block[i] = i;
        char* mapped = static_cast<char*>(
            mmap(nullptr, 16 * 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        mapped[0] = 'a';
        std::memset(g_zeroed, 0, sizeof g_zeroed);
        const char* why = nullptr;
        if (!snapshot::Take(&why)) return Say(out, why);
        for (int round = 0; round < 3; ++round) {
            // A try: globals, thread-local data, the old block, a page never touched, the heap's end
            // pushed out by many new blocks, and a new mapping left behind.
            g_counter = 100 + round;
            g_zeroed[2 * 4096 + 5] = 'z';
            t_local = 12;
            for (int i = 0; i < 64; ++i) block[i] = -i;
            mapped[9 * 4096] = 'b';
            void* const before = sbrk(0);
            for (int i = 0; i < 2000; ++i) {
                volatile char* p = static_cast<char*>(std::malloc(4000));
                p[0] = 1;
            }
            if (sbrk(0) == before) Say(out, "the heap's end did not move: the case proves nothing");
            void* fresh = mmap(nullptr, 8 * 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            static_cast<char*>(fresh)[0] = 'c';

            if (!snapshot::Restore(&why)) return Say(out, why);
            if (g_counter != 7) Say(out, "a global kept its new value");
            if (g_zeroed[2 * 4096 + 5] != 0) Say(out, "a zeroed global kept its new value");
            if (t_local != 11) Say(out, "a thread-local kept its new value");
            for (int i = 0; i < 64; ++i)
                if (block[i] != i) {
                    Say(out, "a heap block kept its new bytes");
                    break;
                }
            if (mapped[0] != 'a') Say(out, "a touched page lost its bytes");
            if (Resident(mapped + 9 * 4096) || mapped[9 * 4096] != 0) Say(out, "a page first touched since stayed");
            if (sbrk(0) != before) Say(out, "the heap's end stayed where the try left it");
            unsigned char v = 0;
            if (mincore(fresh, 4096, &v) == 0) Say(out, "a mapping made since is still there");
        }
        // The heap still works from the state it was put back to.
        std::free(block);
        void* again = std::malloc(1 << 20);
        std::memset(again, 1, 1 << 20);
        std::free(again);
    });
    EXPECT_EQ(said, "");
}

TEST(MemorySnapshot, RefusesWhatItCannotUndo) {
    if (!SnapshotsHere()) GTEST_SKIP() << "this build keeps no copy of memory (sanitizer shadow)";
    // A second thread may write while the copy is taken or put back: neither is done under it.
    EXPECT_EQ(InChild([](int out) {
                  WhileASecondThreadWaits([&] {
                      const char* why = nullptr;
                      if (snapshot::Take(&why)) Say(out, "took a copy with two threads");
                      else if (!why || !std::strstr(why, "thread")) Say(out, "no reason given");
                  });
              }),
              "");
    EXPECT_EQ(InChild([](int out) {
                  const char* why = nullptr;
                  if (!snapshot::Take(&why)) return Say(out, why);
                  WhileASecondThreadWaits([&] {
                      if (snapshot::Restore(&why)) Say(out, "restored with a second thread running");
                      else if (!why || !std::strstr(why, "thread")) Say(out, "no reason given");
                  });
              }),
              "");
    // Memory of the copy unmapped since: the restore says so instead of writing into nothing.
    EXPECT_EQ(InChild([](int out) {
                  char* region = static_cast<char*>(
                      mmap(nullptr, 4 * 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
                  region[0] = 1;
                  const char* why = nullptr;
                  if (!snapshot::Take(&why)) return Say(out, why);
                  munmap(region, 4 * 4096);
                  if (snapshot::Restore(&why)) Say(out, "restored over an unmapped region");
                  else if (!why || !std::strstr(why, "unmapped")) Say(out, "no reason given");
              }),
              "");
}
