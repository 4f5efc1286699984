/*
 * Sends messages to the engine's log, wrapping warnings and errors in colour tags for a viewer
 * that understands them.
 */
#include "sdk/util/HDebug.h"

#include <string>

#include "engine/core/Log.h"

namespace sdk {

void HDebug::Log(std::string_view msg) {
    engine::Log::Debug(msg);
}
void HDebug::LogWarning(std::string_view msg) {
    engine::Log::Warning("<color=yellow>WARNING: " + std::string(msg) + "</color>");
}
void HDebug::LogError(std::string_view msg) {
    engine::Log::Error("<color=red>" + std::string(msg) + "</color>");
}

}  // namespace sdk
