#pragma once
#include <fmt/format.h>

#include <string>
#include <string_view>

namespace kit {

// The coloured logger: errors in red, warnings in yellow with a "WARNING: " prefix.
class HBDebug {
public:
    static void Log(std::string_view msg);
    static void LogError(std::string_view msg);
    static void LogWarning(std::string_view msg);
    template <typename... Args>
    static void LogFormat(fmt::format_string<Args...> f, Args&&... args) {
        Log(fmt::format(f, std::forward<Args>(args)...));
    }
};

}  // namespace kit
