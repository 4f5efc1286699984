/*
 * Turns what happens in the game into JSON lines at the moment it happens. Install makes one trace
 * current through g_trace and hooks callbacks into the event bus, screens, audio, enemies, links,
 * ads, analytics and the log. A callback stamps the time, builds its object and passes the text to
 * Write, which sends it to the file or borrowed stream. Uninstall, also run by the destructor,
 * clears g_trace, and from then on the callbacks do nothing.
 */
#include "SimTrace.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioManager.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "game/gameplay/enemy/BaseEnemy.h"
#include "game/gameplay/player/PlayerController.h"
#include "game/ui/BaseBox.h"
#include "kit/events/EventDispatcher.h"
#include "sdk/ads/AdOverlayView.h"
#include "sdk/analytics/CloudServiceManager.h"
#include "sdk/analytics/LocalAnalyticsService.h"

namespace app {
namespace {

// The callbacks carry no trace argument, so they find the current one here. They test it for null
// first, because a hook may still fire after Uninstall.
SimTrace* g_trace = nullptr;

// Rounded to microseconds to keep lines short: 1.23456789 is written as 1.234568.
double Now() {
    return std::round(engine::Time::realtimeSinceStartup() * 1e6) / 1e6;
}

// An empty parameter becomes null and other alternatives convert by themselves, so a type added to
// EventParam must be one that the JSON library can convert.
nlohmann::json ParamJson(const kit::EventParam& p) {
    return std::visit(
        [](const auto& v) -> nlohmann::json {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return nullptr;
            else
                return v;
        },
        p);
}

void OnBusEvent(kit::EventID id, const kit::EventParam& param) {
    if (!g_trace) return;
    // ordered_json keeps keys in the order they are set, so lines start with "t" and "kind"; plain
    // json would sort them by name.
    nlohmann::ordered_json j;
    j["t"] = Now();
    j["kind"] = "event";
    j["name"] = kit::EventName(id);
    j["param"] = ParamJson(param);
    g_trace->Write(j.dump());
}

void OnScreen(const std::string& name, const char* action) {
    if (!g_trace) return;
    nlohmann::ordered_json j;
    j["t"] = Now();
    j["kind"] = "screen";
    j["name"] = name;
    j["action"] = action;
    g_trace->Write(j.dump());
}

void OnSound(std::string_view group, int /*variation*/) {
    if (!g_trace) return;
    nlohmann::ordered_json j;
    j["t"] = Now();
    j["kind"] = "sound";
    j["name"] = group;
    g_trace->Write(j.dump());
}

// The order of the tests decides when states overlap: a hero both dead and falling is "dead". The
// surface is looked at last, when none of the four states holds. Null means there is nothing to
// tell, and WriteScreenshot then leaves "hero" out.
const char* HeroDoing() {
    const game::PlayerController* p = game::PlayerController::Instance();
    if (!p || !p->gameObject()->activeInHierarchy()) return nullptr;
    if (p->IsDeath()) return "dead";
    if (p->IsFall()) return "fall";
    if (p->IsMove()) return "flight";
    if (p->IsAim()) return "aim";
    switch (p->currentPlaneDirection) {
        case game::PlaneDirection::Up:
            return "ground";
        case game::PlaneDirection::Down:
            return "ceiling";
        case game::PlaneDirection::Left:
        case game::PlaneDirection::Right:
            return "wall";
        case game::PlaneDirection::None:
            break;
    }
    return nullptr;
}

void OnUrl(const std::string& url) {
    if (!g_trace) return;
    nlohmann::ordered_json j;
    j["t"] = Now();
    j["kind"] = "url";
    j["url"] = url;
    g_trace->Write(j.dump());
}

void OnAd(bool shown, const sdk::AdOverlayView::Shown& ad) {
    if (!g_trace) return;
    nlohmann::ordered_json j;
    j["t"] = Now();
    j["kind"] = "ad";
    j["action"] = shown ? "show" : "close";
    j["format"] = ad.format;
    j["network"] = ad.network;
    j["unit"] = ad.unitId;
    j["placement"] = ad.placement;
    g_trace->Write(j.dump());
}

void OnEnemyDeath(std::string_view name, std::string_view method) {
    if (!g_trace) return;
    nlohmann::ordered_json j;
    j["t"] = Now();
    j["kind"] = "kill";
    j["name"] = name;
    // An unknown cause is written as null, so the key is present in every kill line.
    if (method.empty())
        j["method"] = nullptr;
    else
        j["method"] = method;
    g_trace->Write(j.dump());
}

}  // namespace

// Opening with "w" empties an existing file. On failure file_ is null, ok() is false and Write
// does nothing.
SimTrace::SimTrace(const std::string& path) {
    file_ = std::fopen(path.c_str(), "w");
}

SimTrace::SimTrace(std::FILE* out, std::string prefix)
    : file_(out), ownsFile_(false), prefix_(std::move(prefix)) {}

SimTrace::~SimTrace() {
    // Must come before the close, or a callback could still write through g_trace to a closed
    // file.
    Uninstall();
    if (file_ && ownsFile_) std::fclose(file_);
}

void SimTrace::Write(const std::string& jsonLine) {
    if (!file_) return;
    if (!prefix_.empty()) std::fwrite(prefix_.data(), 1, prefix_.size(), file_);
    std::fwrite(jsonLine.data(), 1, jsonLine.size(), file_);
    std::fputc('\n', file_);
    // Flushed line by line, so what was traced before a crash is not lost in the buffer.
    std::fflush(file_);
}

void SimTrace::WriteScreenshot(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    nlohmann::ordered_json j;
    j["t"] = Now();
    j["kind"] = "screenshot";
    // "out/shots/aim.png" is written as "aim.png"; a path without a slash is kept whole.
    j["file"] = slash == std::string::npos ? path : path.substr(slash + 1);
    if (const char* hero = HeroDoing()) j["hero"] = hero;
    Write(j.dump());
}

void SimTrace::Install() {
    g_trace = this;
    kit::EventDispatcher::SetPostObserver(&OnBusEvent);
    game::BaseBox::SetScreenObserver(&OnScreen);
    engine::AudioManager::SetPlayObserver(&OnSound);
    game::BaseEnemy::SetDeathObserver(&OnEnemyDeath);
    engine::Application::SetUrlObserver(&OnUrl);
    sdk::AdOverlayView::SetShowObserver(&OnAd);
    sdk::CloudServiceManager::Instance().AddSentObservers(
        [](const std::string& name, const sdk::AnalyticsParams& params) {
            if (g_trace) g_trace->Write(sdk::LocalAnalyticsService::EventLine(Now(), name, params));
        },
        [](const std::string& name, const std::string& value) {
            if (g_trace) g_trace->Write(sdk::LocalAnalyticsService::PropertyLine(Now(), name, value));
        });
    logSink_ = engine::Log::AddSink([](engine::LogLevel level, std::string_view text) {
        // Relies on LogLevel rising in severity. The warnings that SimScript logs pass this test
        // and so end up in the trace.
        if (!g_trace || level < engine::LogLevel::Warning) return;
        nlohmann::ordered_json j;
        j["t"] = Now();
        j["kind"] = "log";
        j["level"] = level == engine::LogLevel::Error ? "error" : "warning";
        j["text"] = engine::Log::StripMarkup(text);
        g_trace->Write(j.dump());
    });
}

// Does nothing unless this trace is the current one, so destroying an older trace leaves a newer
// one's hooks in place. The analytics observers stay registered and are silenced by the null
// g_trace.
void SimTrace::Uninstall() {
    if (g_trace != this) return;
    g_trace = nullptr;
    kit::EventDispatcher::SetPostObserver(nullptr);
    game::BaseBox::SetScreenObserver(nullptr);
    engine::AudioManager::SetPlayObserver(nullptr);
    game::BaseEnemy::SetDeathObserver(nullptr);
    engine::Application::SetUrlObserver(nullptr);
    sdk::AdOverlayView::SetShowObserver(nullptr);
    if (logSink_) engine::Log::RemoveSink(logSink_);
    logSink_ = 0;
}

}  // namespace app
