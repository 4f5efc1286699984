/*
 * Owns the one HarbitonAppSettings object of the process, creating it on first use and handing out
 * a reference to it. LoadFrom destroys the earlier object, so a reference taken before that call
 * must not be used afterwards.
 */
#include "sdk/config/HarbitonAppSettingsLoader.h"

#include <cstdlib>

#include <memory>
#include <mutex>

#include "engine/core/Resources.h"
#include "sdk/config/HarbitonAppSettings.h"

namespace sdk {
namespace {

std::mutex g_mutex;
std::unique_ptr<HarbitonAppSettings> g_settings;

}  // namespace

HarbitonAppSettings& HarbitonAppSettingsLoader::AppSettings() {
    std::lock_guard lock(g_mutex);
    if (!g_settings) {
        g_settings = std::make_unique<HarbitonAppSettings>();
        // WEBLINE_SDK_SETTINGS points a run at another settings file (a local backend, a test).
        const char* other = std::getenv("WEBLINE_SDK_SETTINGS");
        // An empty variable counts as unset. The load runs with g_mutex held, and std::mutex is
        // not recursive, so nothing below may call AppSettings.
        g_settings->LoadFromFile(other && *other ? std::string(other)
                                                 : engine::Resources::ContentPath("settings/HarbitonAppSettings.json"));
    }
    return *g_settings;
}

void HarbitonAppSettingsLoader::LoadFrom(const std::string& path) {
    std::lock_guard lock(g_mutex);
    g_settings = std::make_unique<HarbitonAppSettings>();
    if (!path.empty()) g_settings->LoadFromFile(path);
}

}  // namespace sdk
