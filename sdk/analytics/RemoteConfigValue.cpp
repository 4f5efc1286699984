/*
 * Converts a remote configuration value of any stored type to the type a caller asks for, without
 * failing: text that cannot be read as a number gives 0. Each function tests the alternatives in
 * turn and treats the remaining one as text.
 */
#include "sdk/analytics/RemoteConfigValue.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

namespace sdk {
namespace {

// Succeeds only if the whole text is a number within range, so "12px" fails. The out value may be
// written even on failure; check the result first.
bool ParseDouble(const std::string& s, double& out) {
    if (s.empty()) return false;
    errno = 0;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return errno == 0 && end && *end == '\0';
}

}  // namespace

bool RemoteConfigToBool(const RemoteConfigValue& v) {
    if (auto* b = std::get_if<bool>(&v)) return *b;
    if (auto* i = std::get_if<int64_t>(&v)) return *i != 0;
    if (auto* d = std::get_if<double>(&v)) return *d != 0;
    const std::string& s = std::get<std::string>(v);
    // The match is exact: other spellings, such as "Yes", are false.
    return s == "true" || s == "True" || s == "TRUE" || s == "1" || s == "yes" || s == "on";
}

int64_t RemoteConfigToLong(const RemoteConfigValue& v) {
    if (auto* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
    if (auto* i = std::get_if<int64_t>(&v)) return *i;
    if (auto* d = std::get_if<double>(&v)) return std::isfinite(*d) ? static_cast<int64_t>(*d) : 0;
    double d = 0;
    // Text goes through double, so "12.9" gives 12 and "-1.5" gives -1.
    return ParseDouble(std::get<std::string>(v), d) && std::isfinite(d) ? static_cast<int64_t>(d) : 0;
}

double RemoteConfigToDouble(const RemoteConfigValue& v) {
    if (auto* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
    if (auto* i = std::get_if<int64_t>(&v)) return static_cast<double>(*i);
    if (auto* d = std::get_if<double>(&v)) return *d;
    double d = 0;
    return ParseDouble(std::get<std::string>(v), d) ? d : 0;
}

std::string RemoteConfigToString(const RemoteConfigValue& v) {
    if (auto* b = std::get_if<bool>(&v)) return *b ? "true" : "false";
    if (auto* i = std::get_if<int64_t>(&v)) return std::to_string(*i);
    if (auto* d = std::get_if<double>(&v)) return fmt::format("{}", *d);
    return std::get<std::string>(v);
}

}  // namespace sdk
