#pragma once
#include <string_view>

#include <fmt/format.h>

namespace sdk {

// The SDK's log facade over the engine log.
class HDebug {
  public:
    static void Log(std::string_view msg);
    static void LogWarning(std::string_view msg);
    static void LogError(std::string_view msg);
    template <typename... Args>
    static void LogFormat(fmt::format_string<Args...> f, Args&&... args) {
        Log(fmt::format(f, std::forward<Args>(args)...));
    }
};

}  // namespace sdk
