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
    // The run's seed as given to InitState (1 by default). Generators that must not disturb this
    // stream's order (the ad networks' fill decisions, which run on their own threads) derive
    // their seeds from it, so a run still repeats from its seed alone.
    static uint64_t RunSeed() { return seed_; }
    // A seed for such a generator: `base` for the run seed 1, another value for every other seed.
    static uint32_t DerivedSeed(uint32_t base);

  private:
    static uint64_t state_;
    static uint64_t seed_;
};

}  // namespace engine
