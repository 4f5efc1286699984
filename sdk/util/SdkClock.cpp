/*
 * Returns the system time, or a hand-set time while an override is active.
 */
#include "sdk/util/SdkClock.h"

#include <atomic>
#include <chrono>
#include <ctime>

namespace sdk {
namespace {

std::atomic<bool> g_overridden{false};
std::atomic<int64_t> g_override{0};

}  // namespace

int64_t SdkClock::NowUnixMillis() {
    if (g_overridden) return g_override;
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int SdkClock::UtcOffsetHours() {
    std::time_t now = static_cast<std::time_t>(NowUnixSeconds());
    std::tm local{};
    localtime_r(&now, &local);
    // Part hours are dropped towards zero: 19800 s (+5:30) gives 5, -12600 s gives -3.
    return static_cast<int>(local.tm_gmtoff / 3600);
}

void SdkClock::SetOverride(std::optional<int64_t> unixMillis) {
    // The value is stored before the flag, so a reader that sees an override switched on finds its
    // time in place.
    g_override = unixMillis.value_or(0);
    g_overridden = unixMillis.has_value();
}

void SdkClock::AdvanceOverride(int64_t millis) {
    g_override += millis;
}

}  // namespace sdk
