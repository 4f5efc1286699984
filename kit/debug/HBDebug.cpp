#include "kit/debug/HBDebug.h"

#include "engine/core/Log.h"

namespace kit {

void HBDebug::Log(std::string_view msg) {
    engine::Log::Debug(msg);
}

void HBDebug::LogError(std::string_view msg) {
    engine::Log::Error("<color=red>" + std::string(msg) + "</color>");
}

void HBDebug::LogWarning(std::string_view msg) {
    engine::Log::Warning("<color=yellow>WARNING: " + std::string(msg) + "</color>");
}

}  // namespace kit
