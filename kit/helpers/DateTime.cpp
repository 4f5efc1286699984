/*
 * Converts between calendar fields and the single count of seconds since 0001-01-01 that a
 * DateTime holds, and reads and writes that count as text. Fields going in pass through
 * DaysFromCivil; the date getters and ToString work them out again with CivilFromDays. No time
 * zone is stored, so a local value and a UTC one for the same instant may differ.
 */
#include "kit/helpers/DateTime.h"

#include <fmt/format.h>

#include <cctype>
#include <ctime>
#include <vector>

namespace kit {
namespace {

// Days from 0001-01-01 for a proleptic Gregorian date (Howard Hinnant's algorithm, shifted).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March here, so January and February belong to the year before and a
    // leap day falls at the year's end, where it shifts no other month.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // (153 * mp + 2) / 5 is the number of days before month mp, with March as 0: April gives 155 /
    // 5 = 31 and May 308 / 5 = 61.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468 + 719162;  // 719162 = days 0001-01-01..1970-01-01
}

// The inverse of DaysFromCivil. Day 0 becomes z = 306, which lies in era 0 with doe 306, yoe 0 and
// mp 10: January 1, and the year goes up from 0 to 1.
void CivilFromDays(int64_t days, int& y, int& m, int& d) {
    int64_t z = days - 719162 + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}

}  // namespace

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second) {
    int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    return FromSeconds(days * 86400 + hour * 3600 + minute * 60 + second);
}

DateTime DateTime::FromUnixSeconds(int64_t s, bool toLocal) {
    std::time_t t = static_cast<std::time_t>(s);
    std::tm tm{};
    if (toLocal)
        localtime_r(&t, &tm);
    else
        gmtime_r(&t, &tm);
    return FromCivil(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
}

DateTime DateTime::Now() { return FromUnixSeconds(static_cast<int64_t>(std::time(nullptr)), true); }

int DateTime::Year() const {
    int y, m, d;
    CivilFromDays(seconds_ / 86400, y, m, d);
    return y;
}
int DateTime::Month() const {
    int y, m, d;
    CivilFromDays(seconds_ / 86400, y, m, d);
    return m;
}
int DateTime::Day() const {
    int y, m, d;
    CivilFromDays(seconds_ / 86400, y, m, d);
    return d;
}

int DateTime::DayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<int>((seconds_ / 86400 + 1) % 7);
}

std::string DateTime::ToString() const {
    int y, m, d;
    CivilFromDays(seconds_ / 86400, y, m, d);
    int h = Hour();
    int h12 = h % 12 == 0 ? 12 : h % 12;
    return fmt::format("{}/{}/{} {}:{:02}:{:02} {}", m, d, y, h12, Minute(), Second(), h < 12 ? "AM" : "PM");
}

// Collects the numbers and letters in order, whatever separators stand between them, then settles
// the field order and checks the ranges. Missing time parts count as 0, and numbers after the
// sixth, such as a fraction of a second, are ignored.
std::optional<DateTime> DateTime::Parse(std::string_view text) {
    std::vector<int> nums;
    std::string ampm;
    size_t i = 0;
    bool iso = false;
    while (i < text.size()) {
        char c = text[i];
        if (std::isdigit(static_cast<unsigned char>(c))) {
            int v = 0;
            size_t start = i;
            while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
                // Nine digits at most, so v cannot overflow an int.
                if (i - start > 8) return std::nullopt;
                v = v * 10 + (text[i] - '0');
                ++i;
            }
            if (nums.empty() && i - start == 4) iso = true;
            nums.push_back(v);
        } else if (std::isalpha(static_cast<unsigned char>(c))) {
            // This T separates date from time; gathered as a letter it would make the AM/PM check
            // fail.
            if (c == 'T' && iso && nums.size() == 3) {
                ++i;
                continue;
            }
            ampm += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            ++i;
        } else {
            ++i;
        }
    }
    if (nums.size() < 3) return std::nullopt;
    int y, m, d;
    if (iso) {
        y = nums[0], m = nums[1], d = nums[2];
    } else {
        m = nums[0], d = nums[1], y = nums[2];
    }
    int hh = nums.size() > 3 ? nums[3] : 0, mm = nums.size() > 4 ? nums[4] : 0, ss = nums.size() > 5 ? nums[5] : 0;
    if (!ampm.empty()) {
        if (ampm != "AM" && ampm != "PM") return std::nullopt;
        if (hh < 1 || hh > 12) return std::nullopt;
        // 12 AM becomes 0, 12 PM stays 12 and 5 PM becomes 17.
        hh = hh % 12 + (ampm == "PM" ? 12 : 0);
    }
    static const int mdays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || d > mdays[m - 1] || hh > 23 || mm > 59 || ss > 59)
        return std::nullopt;
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (m == 2 && d == 29 && !leap) return std::nullopt;
    return FromCivil(y, m, d, hh, mm, ss);
}

}  // namespace kit
