#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Short vibration patterns named by the caller ("light_impact", "success", …). A pattern rumbles
// the first game controller that can; every request is also recorded for the sim trace and tests.
class Haptics {
  public:
    struct Request {
        std::string preset;
        bool rumbled = false;  // a device played it
    };

    // Plays a preset once; false (and a warning) for a name that is not a preset.
    static bool Play(std::string_view preset);
    static bool IsPreset(std::string_view preset);
    static const std::vector<std::string>& PresetNames();

    // Requests since the last Take, oldest first (bounded; the oldest are dropped beyond 256).
    static std::vector<Request> TakeRecorded();
    static const std::vector<Request>& Recorded();
};

}  // namespace engine
