#include "sdk/config/HarbitonAppSettingsLoader.h"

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
        g_settings->LoadFromFile(engine::Resources::ContentPath("settings/HarbitonAppSettings.json"));
    }
    return *g_settings;
}

void HarbitonAppSettingsLoader::LoadFrom(const std::string& path) {
    std::lock_guard lock(g_mutex);
    g_settings = std::make_unique<HarbitonAppSettings>();
    if (!path.empty()) g_settings->LoadFromFile(path);
}

}  // namespace sdk
