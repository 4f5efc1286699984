/*
 * Every draw advances one shared 64-bit state, so the order of calls decides the results as much
 * as the seed does.
 */
#include "engine/math/Random.h"

namespace engine {

uint64_t Random::state_ = 0x9E3779B97F4A7C15ull;
uint64_t Random::seed_ = 1;

void Random::InitState(uint64_t seed) {
    seed_ = seed;
    // A zero state would stay zero through the shifts; a non-zero seed times this odd constant
    // cannot wrap to zero.
    state_ = seed ? seed * 0x9E3779B97F4A7C15ull : 0x9E3779B97F4A7C15ull;
}

uint32_t Random::DerivedSeed(uint32_t base) {
    return static_cast<uint32_t>(base + (seed_ - 1) * 0x9E3779B1ull);
}

uint64_t Random::Next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 0x2545F4914F6CDD1Dull;
}

float Random::Value() {
    return static_cast<float>(Next() >> 40) / static_cast<float>((1ull << 24) - 1);
}

float Random::Range(float min, float max) {
    return min + (max - min) * Value();
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    return min + static_cast<int>(Next() % static_cast<uint64_t>(max - min));
}

}  // namespace engine
