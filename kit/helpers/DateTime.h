#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kit {

// A calendar date and time to the second, from 0001-01-01 00:00:00 (the minimum) on.
class DateTime {
public:
    constexpr DateTime() = default;
    static DateTime MinValue() { return DateTime(); }
    static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    static DateTime Now();  // local time of the device
    static DateTime FromUnixSeconds(int64_t s, bool toLocal);

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>((seconds_ / 3600) % 24); }
    int Minute() const { return static_cast<int>((seconds_ / 60) % 60); }
    int Second() const { return static_cast<int>(seconds_ % 60); }
    int DayOfWeek() const;  // Sunday = 0
    DateTime Date() const { return FromSeconds(seconds_ - seconds_ % 86400); }
    DateTime AddSeconds(double s) const { return FromSeconds(seconds_ + static_cast<int64_t>(s)); }
    DateTime AddDays(int d) const { return FromSeconds(seconds_ + int64_t{d} * 86400); }
    int64_t TotalSeconds() const { return seconds_; }
    static DateTime FromSeconds(int64_t s) {
        DateTime d;
        d.seconds_ = s < 0 ? 0 : s;
        return d;
    }

    // The general text form: "12/23/2026 5:04:09 PM" (month/day/year, 12-hour clock).
    std::string ToString() const;
    // Accepts the general form and ISO-like "2026-12-23 17:04:09" / "2026-12-23T17:04:09".
    static std::optional<DateTime> Parse(std::string_view text);

    auto operator<=>(const DateTime&) const = default;

private:
    int64_t seconds_ = 0;
};

}  // namespace kit
