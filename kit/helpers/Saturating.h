#pragma once
#include <limits>

namespace kit {

// Stored counters and coins stop at the ends of int instead of wrapping round: a wrapped coin total
// would turn a rich player poor, a wrapped counter would rerun first-launch rules.
inline int SaturatingAdd(int a, int b) {
    int out = 0;
    if (!__builtin_add_overflow(a, b, &out)) return out;
    return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

}  // namespace kit
