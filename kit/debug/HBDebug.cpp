/*
 * Forwards log calls to the engine log at the matching level, marking warnings with a text prefix.
 */
#include "kit/debug/HBDebug.h"

#include "engine/core/Log.h"

namespace kit {

void HBDebug::Log(std::string_view msg) {
    engine::Log::Debug(msg);
}

void HBDebug::LogError(std::string_view msg) {
    engine::Log::Error(msg);
}

void HBDebug::LogWarning(std::string_view msg) {
    engine::Log::Warning("WARNING: " + std::string(msg));
}

}  // namespace kit
