/*
 * Brings up one run of the game, advances it frame by frame and takes it down again. The
 * constructor clears process-wide state, opens the data folder and its store, installs analytics
 * and SDK services, picks an audio backend, creates the runtime with its systems and finally
 * registers the scenes. Frame moves the headless clock before the runtime, and StartAudio swaps a
 * silent backend for the real one. Because the services are shared by the whole process, sessions
 * must follow one another and not overlap.
 */
#include "game/GameSession.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/EngineState.h"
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
#include "game/prefabs/bosses/BossTemplates.h"
#include "game/prefabs/enemies/EnemyTemplates.h"
#include "game/prefabs/hero/HeroTemplate.h"
#include "game/prefabs/screens/ScreenAds.h"
#include "game/ui/BaseBox.h"
#include "game/ui/popup/PopupPause.h"
#include "kit/helpers/WorldTimeAPI.h"
#include "sdk/analytics/CloudServiceManager.h"
#include "sdk/analytics/LocalAnalyticsService.h"
#include "sdk/config/HarbitonSDK.h"
#include "sdk/util/SdkClock.h"

namespace game {

namespace {

// "http://host:port/…" (or "host:port") → the probe; anything else is reported and ignored.
void SetReachabilityProbe(const std::string& source, const std::string& url) {
    if (url.empty()) {
        engine::Application::SetReachabilityProbe("", 0);
        return;
    }
    std::string rest = url;
    int port = 80;
    if (rest.rfind("https://", 0) == 0) {
        rest = rest.substr(8);
        port = 443;
    } else if (rest.rfind("http://", 0) == 0) {
        rest = rest.substr(7);
    }
    rest = rest.substr(0, rest.find('/'));
    const size_t colon = rest.rfind(':');
    if (colon != std::string::npos) {
        char* end = nullptr;
        const long p = std::strtol(rest.c_str() + colon + 1, &end, 10);
        // A bare trailing colon parses as 0 and is refused here, as are trailing letters and
        // values above 65535. Returning early leaves the probe as it was.
        if (*end != '\0' || p <= 0 || p > 65535) {
            engine::Log::Warning("WARNING: " + source + ": reachability address \"" + url +
                                 "\" has no usable port; the route table decides");
            return;
        }
        port = static_cast<int>(p);
        rest = rest.substr(0, colon);
    }
    engine::Application::SetReachabilityProbe(rest, port);
}

// Addresses of the services the game talks to; WEBLINE_WORLD_TIME_URL overrides the file.
void LoadServiceSettings() {
    const std::string path = engine::Resources::ContentPath("settings/services.json");
    std::ifstream in(path);
    // With exceptions off, a missing or malformed file yields a discarded value instead of
    // throwing, so the environment overrides below still apply.
    auto j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        engine::Log::Warning("WARNING: " + path + " is missing or not a JSON object");
    } else if (j.contains("worldTimeUrl")) {
        if (j["worldTimeUrl"].is_string())
            kit::WorldTimeAPI::SetEndpoint(j["worldTimeUrl"].get<std::string>());
        else
            engine::Log::Warning("WARNING: " + path + ": \"worldTimeUrl\" is not a text");
    }
    if (const char* url = std::getenv("WEBLINE_WORLD_TIME_URL")) kit::WorldTimeAPI::SetEndpoint(url);
    // Whether the device is online, judged by reaching this address (a refused port reads as
    // offline); without one, by the route table.
    std::string probe = j.is_object() && j.contains("reachabilityUrl") && j["reachabilityUrl"].is_string()
                            ? j["reachabilityUrl"].get<std::string>()
                            : "";
    // A variable that is set but empty counts too: it replaces the file's address and clears the
    // probe.
    if (const char* url = std::getenv("WEBLINE_REACHABILITY_URL")) probe = url;
    SetReachabilityProbe(path, probe);
}

// "12" is stored as an integer, "0.5" as a number, anything else as text.
void StoreValue(const std::string& key, const std::string& value) {
    char* end = nullptr;
    errno = 0;
    const long long asInt = std::strtoll(value.c_str(), &end, 10);
    // The whole text must be consumed, so "0.5" stops at the dot and goes on to the float attempt.
    // An integer beyond 64 bits sets ERANGE and goes the same way.
    if (!value.empty() && *end == '\0' && errno != ERANGE) {
        engine::PlayerPrefs::SetInt64(key, asInt);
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

void GameSession::ResetProcessState() {
    engine::ResetEngineState();
    sdk::HarbitonSDK::ResetState();
    GameData::ResetCache();
    Strings::Reset();
    // The templates read their settings afresh, from the content folder of this session.
    HeroTemplate::ResetCache();
    EnemyTemplates::ResetCache();
    BossTemplates::ResetCache();
    // Screens stack above the highest order handed out so far: a new session counts from the base.
    BaseBox::MaxIndex = BaseBox::BASE_INDEX_LAYER;
    GameScreen::Name = ScreenName::Loading;
    PopupPause::ResetHold();
    ScreenAds::Reset();
}

GameSession::GameSession(const Options& options) {
    ResetProcessState();
    if (!options.dataDir.empty()) engine::Application::SetDataPath(options.dataDir);
    // Read back rather than copied from the options, so an empty dataDir leaves the default folder
    // in use.
    dataDir_ = engine::Application::persistentDataPath();
    engine::Application::SetHeadless(options.headless);
    engine::PlayerPrefs::Open(dataDir_);
    for (const auto& [key, value] : options.storedValues) StoreValue(key, value);
    // Cleared a second time because the store has only now been opened and filled; values cached
    // earlier would hide the ones just written.
    GameData::ResetCache();
    engine::Random::InitState(options.seed);

    if (options.analytics)
        sdk::CloudServiceManager::Instance().SetService(options.analytics());
    else
        sdk::CloudServiceManager::Instance().SetService(std::make_unique<sdk::LocalAnalyticsService>(
            (std::filesystem::path(dataDir_) / "analytics.jsonl").string()));
    sdk::HarbitonSDK::InstallDefaultServices(dataDir_);
    GameAnalytics::Install();
    // Headless runs keep the SDK's rule clock on the frame clock, so ad timings repeat.
    if (options.headless) {
        // Real time is read once and frozen; from here the clock moves only when Frame adds its
        // delta.
        clockStartMs_ = sdk::SdkClock::NowUnixMillis();
        sdk::SdkClock::SetOverride(clockStartMs_);
    }
    headless_ = options.headless;
    LoadServiceSettings();
    audioPending_ = !options.headless && options.deferAudio;
    // A deferred windowed run starts on the null backend just as a headless one does, but
    // audioPending_ lets StartAudio replace it later.
    if (options.headless || audioPending_)
        engine::AudioManager::SetBackend(std::make_unique<engine::NullAudioBackend>());
    else
        engine::AudioManager::SetBackend(std::make_unique<engine::SdlMixerBackend>());
    engine::AudioManager::LoadFolder(engine::Resources::ContentPath("sounds"));

    runtime_ = std::make_unique<engine::Runtime>();
    engine::Screen::SetSize(options.screenWidth, options.screenHeight);
    engine::Camera::SetScreenSize(options.screenWidth, options.screenHeight);
    input_ = std::make_unique<engine::InputSystem>();
    // The runtime gets a plain pointer while the session keeps ownership, which is why the
    // destructor removes the system before freeing it.
    runtime_->AddSystem(input_.get());
    // Animators advance (and fire their clip events) only through this system.
    animation_ = std::make_unique<engine::AnimationSystem>();
    runtime_->AddSystem(animation_.get());
    RegisterGame();
    // Set before the loading scene is requested, because that scene's builder starts the
    // background level read.
    LevelCatalog::SetOverrideFile(options.levelFile);
    LevelCatalog::SetOverrideTitle(options.levelTitle);
    if (options.startLoadingScene) engine::SceneManager::LoadScene(GameConstants::SCENE_NAME_LOADING);
}

GameSession::~GameSession() {
    // The last batch of analytics would be lost with the process: posted now, bounded in time.
    sdk::CloudServiceManager::Instance().FlushCollectorAtQuit();
    runtime_->RemoveSystem(input_.get());
    runtime_->RemoveSystem(animation_.get());
    // The runtime goes while input and animation still exist, so its teardown can still reach
    // them.
    runtime_.reset();
    input_.reset();
    animation_.reset();
    engine::WebRequest::ShutdownAll();
    engine::AudioManager::SetBackend(nullptr);
    // Saved after the runtime is gone, so values written during its teardown are kept, and before
    // the store closes.
    engine::PlayerPrefs::Save();
    engine::PlayerPrefs::Close();
    GameData::ResetCache();
    sdk::CloudServiceManager::Shutdown();
    sdk::SdkClock::SetOverride(std::nullopt);
}

void GameSession::StartAudio() {
    // Makes repeated calls, and calls in headless or undeferred sessions, do nothing.
    if (!audioPending_) return;
    audioPending_ = false;
    engine::AudioManager::SetBackend(std::make_unique<engine::SdlMixerBackend>());
    engine::AudioManager::LoadFolder(engine::Resources::ContentPath("sounds"));
}

void GameSession::Frame(double realDelta) {
    if (headless_) {
        // Summing seconds and rounding the total avoids drift: three frames of 1/60 s give 50 ms,
        // whereas rounding each to 17 ms would give 51.
        clockSeconds_ += realDelta;
        sdk::SdkClock::SetOverride(clockStartMs_ + static_cast<int64_t>(clockSeconds_ * 1000.0 + 0.5));
    }
    // Runs after the clock update, so SDK timing checks made during this frame see its new time.
    runtime_->Frame(realDelta);
}

}  // namespace game
