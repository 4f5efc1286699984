#pragma once
#include <cstdint>
#include <optional>

namespace sdk {

// Wall-clock time for the SDK's rules (intervals, first-open delay, cache ages). Tests and the
// headless sim set it by hand so the rules do not depend on the machine's clock.
class SdkClock {
  public:
    static int64_t NowUnixMillis();
    static int64_t NowUnixSeconds() { return NowUnixMillis() / 1000; }
    // Whole hours east of UTC for the local time zone.
    static int UtcOffsetHours();
    static void SetOverride(std::optional<int64_t> unixMillis);
    static void AdvanceOverride(int64_t millis);
};

}  // namespace sdk
