#pragma once

namespace physics_test {

// Counts calls to the global operator new between Start and Stop (the test program replaces it).
struct AllocationCounter {
    static void Start();
    static long Stop();
};

}  // namespace physics_test
