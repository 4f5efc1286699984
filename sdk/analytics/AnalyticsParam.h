/*
 * Pairs an event parameter's name with a typed value, with one constructor per accepted type so
 * that callers can write brace lists such as {{"placement", "default"}, {"value", 0.5}}.
 */
#pragma once
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace sdk {

// One named event parameter. std::monostate is a parameter sent without a value.
struct AnalyticsParam {
    using Value = std::variant<std::monostate, int64_t, double, std::string>;
    std::string key;
    Value value;

    AnalyticsParam(std::string k, int64_t v) : key(std::move(k)), value(v) {}
    // Without this overload a plain int would be ambiguous, since it converts equally well to
    // int64_t and double.
    AnalyticsParam(std::string k, int v) : key(std::move(k)), value(static_cast<int64_t>(v)) {}
    AnalyticsParam(std::string k, double v) : key(std::move(k)), value(v) {}
    AnalyticsParam(std::string k, std::string v) : key(std::move(k)), value(std::move(v)) {}
    // The text is copied into a std::string, so the parameter does not depend on the pointer's
    // lifetime. A null pointer is not allowed.
    AnalyticsParam(std::string k, const char* v) : key(std::move(k)), value(std::string(v)) {}
    AnalyticsParam(std::string k, std::monostate) : key(std::move(k)), value(std::monostate{}) {}
};

using AnalyticsParams = std::vector<AnalyticsParam>;

}  // namespace sdk
