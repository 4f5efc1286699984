#include "game/GameSession.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioManager.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "engine/math/Random.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/WebRequest.h"
#include "engine/render/Camera.h"
#include "game/GameScenes.h"
#include "game/common/GameAnalytics.h"
#include "game/common/GameConstants.h"
#include "game/common/GameData.h"
#include "game/common/Strings.h"
#include "game/levels/LevelCatalog.h"
#include "kit/helpers/WorldTimeAPI.h"
#include "sdk/analytics/CloudServiceManager.h"
#include "sdk/analytics/LocalAnalyticsService.h"
#include "sdk/config/HarbitonSDK.h"
#include "sdk/util/SdkClock.h"

namespace game {

namespace {

// Addresses of the services the game talks to; WEBLINE_WORLD_TIME_URL overrides the file.
void LoadServiceSettings() {
    const std::string path = engine::Resources::ContentPath("settings/services.json");
    std::ifstream in(path);
    auto j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        engine::Log::Warning("<color=yellow>WARNING: " + path + " is missing or not a JSON object</color>");
    } else if (j.contains("worldTimeUrl")) {
        if (j["worldTimeUrl"].is_string())
            kit::WorldTimeAPI::SetEndpoint(j["worldTimeUrl"].get<std::string>());
        else
            engine::Log::Warning("<color=yellow>WARNING: " + path +
                                 ": \"worldTimeUrl\" is not a text</color>");
    }
    if (const char* url = std::getenv("WEBLINE_WORLD_TIME_URL")) kit::WorldTimeAPI::SetEndpoint(url);
}

// "12" is stored as an integer, "0.5" as a number, anything else as text.
void StoreValue(const std::string& key, const std::string& value) {
    char* end = nullptr;
    const long asInt = std::strtol(value.c_str(), &end, 10);
    if (!value.empty() && *end == '\0') {
        engine::PlayerPrefs::SetInt(key, static_cast<int>(asInt));
        return;
    }
    const float asFloat = std::strtof(value.c_str(), &end);
    if (!value.empty() && *end == '\0') {
        engine::PlayerPrefs::SetFloat(key, asFloat);
        return;
    }
    engine::PlayerPrefs::SetString(key, value);
}

}  // namespace

std::string GameSession::DefaultDataDir() {
    return engine::Application::persistentDataPath();
}

GameSession::GameSession(const Options& options) {
    if (!options.dataDir.empty()) engine::Application::SetDataPath(options.dataDir);
    dataDir_ = engine::Application::persistentDataPath();
    engine::Application::SetHeadless(options.headless);
    engine::PlayerPrefs::Open(dataDir_);
    for (const auto& [key, value] : options.storedValues) StoreValue(key, value);
    GameData::ResetCache();
    Strings::Reset();
    engine::Random::InitState(options.seed);

    sdk::CloudServiceManager::Shutdown();
    sdk::CloudServiceManager::Instance().SetService(std::make_unique<sdk::LocalAnalyticsService>(
        (std::filesystem::path(dataDir_) / "analytics.jsonl").string()));
    sdk::HarbitonSDK::InstallDefaultServices(dataDir_);
    GameAnalytics::Install();
    // Headless runs keep the SDK's rule clock on the frame clock, so ad timings repeat.
    if (options.headless) {
        clockStartMs_ = sdk::SdkClock::NowUnixMillis();
        sdk::SdkClock::SetOverride(clockStartMs_);
    }
    headless_ = options.headless;
    LoadServiceSettings();
    audioPending_ = !options.headless && options.deferAudio;
    if (options.headless || audioPending_)
        engine::AudioManager::SetBackend(std::make_unique<engine::NullAudioBackend>());
    else
        engine::AudioManager::SetBackend(std::make_unique<engine::SdlMixerBackend>());
    engine::AudioManager::LoadFolder(engine::Resources::ContentPath("sounds"));

    runtime_ = std::make_unique<engine::Runtime>();
    engine::Screen::SetSize(options.screenWidth, options.screenHeight);
    engine::Camera::SetScreenSize(options.screenWidth, options.screenHeight);
    input_ = std::make_unique<engine::InputSystem>();
    runtime_->AddSystem(input_.get());
    // Animators advance (and fire their clip events) only through this system.
    animation_ = std::make_unique<engine::AnimationSystem>();
    runtime_->AddSystem(animation_.get());
    RegisterGame();
    LevelCatalog::SetOverrideFile(options.levelFile);
    engine::SceneManager::LoadScene(GameConstants::SCENE_NAME_LOADING);
}

GameSession::~GameSession() {
    runtime_->RemoveSystem(input_.get());
    runtime_->RemoveSystem(animation_.get());
    runtime_.reset();
    input_.reset();
    animation_.reset();
    engine::WebRequest::ShutdownAll();
    engine::AudioManager::SetBackend(nullptr);
    engine::PlayerPrefs::Save();
    engine::PlayerPrefs::Close();
    GameData::ResetCache();
    sdk::CloudServiceManager::Shutdown();
    sdk::SdkClock::SetOverride(std::nullopt);
}

void GameSession::StartAudio() {
    if (!audioPending_) return;
    audioPending_ = false;
    engine::AudioManager::SetBackend(std::make_unique<engine::SdlMixerBackend>());
    engine::AudioManager::LoadFolder(engine::Resources::ContentPath("sounds"));
}

void GameSession::Frame(double realDelta) {
    if (headless_) {
        clockSeconds_ += realDelta;
        sdk::SdkClock::SetOverride(clockStartMs_ + static_cast<int64_t>(clockSeconds_ * 1000.0 + 0.5));
    }
    runtime_->Frame(realDelta);
}

}  // namespace game
