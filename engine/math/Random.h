#pragma once
#include <cstdint>

namespace engine {

// Small deterministic generator (xorshift*), seeded from `webline sim --seed` so runs repeat.
class Random {
public:
    static void InitState(uint64_t seed);
    // Uniform in [min, max] for floats.
    static float Range(float min, float max);
    // Uniform in [min, max) for integers, like the engines the game was written against.
    static int Range(int min, int max);
    static float Value();  // [0, 1]
    static uint64_t Next();

private:
    static uint64_t state_;
};

}  // namespace engine
