#pragma once
#include <fmt/format.h>

#include <string>
#include <string_view>

namespace kit {

// The log facade of the kit, the game and the SDK, by level: debug chatter, warnings (with a
// "WARNING: " prefix) and errors. The console colours them by level; callers write no markup.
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
