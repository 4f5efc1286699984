/*
 * Hands promoted apps to callers and reports their impressions and clicks. RequestAd answers at
 * once from the loaded list, or queues the callback and starts Load, which takes the list from the
 * service, the cache file or the shipped sample. Every way through Load is meant to end in
 * OnLoaded, which reopens loading and serves the queue. Reports go out separately, once the
 * advertising id has arrived, and need a configured host.
 */
#include "sdk/crosspromotion/CrossPromotionAdManager.h"

#include <sys/utsname.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include "engine/core/Resources.h"
#include "engine/math/Random.h"
#include "engine/platform/Application.h"
#include "sdk/config/HarbitonAppSettings.h"
#include "sdk/config/HarbitonAppSettingsLoader.h"
#include "sdk/crosspromotion/AdActionRequestBody.h"
#include "sdk/crosspromotion/JsonHelper.h"
#include "sdk/mmp/MMPManager.h"
#include "sdk/network/RestClient.h"
#include "sdk/util/HBTMainThreadDispatcher.h"
#include "sdk/util/HDebug.h"

namespace sdk {
namespace {

// Guards creating and deleting g_instance, not the manager's own lists.
std::mutex g_mutex;
CrossPromotionAdManager* g_instance = nullptr;

// False only when the file cannot be opened, and out is then untouched; an empty file gives true
// and an empty text.
bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream in(path);
    if (!in) return false;
    std::stringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

}  // namespace

CrossPromotionAdManager& CrossPromotionAdManager::Instance() {
    std::lock_guard lock(g_mutex);
    if (!g_instance) g_instance = new CrossPromotionAdManager();
    return *g_instance;
}

void CrossPromotionAdManager::Shutdown() {
    std::lock_guard lock(g_mutex);
    delete g_instance;
    g_instance = nullptr;
}

// The host is read once, so changed settings take effect only after Shutdown and a new Instance.
CrossPromotionAdManager::CrossPromotionAdManager()
    : host_(HarbitonAppSettingsLoader::AppSettings().crossPromotionHost),
      rng_(engine::Random::DerivedSeed(31)) {}

std::string CrossPromotionAdManager::CachePath() const {
    return engine::Application::persistentDataPath() + "/" + CACHE_FILE;
}

const HBTAd& CrossPromotionAdManager::Pick() {
    // The list must not be empty: size() - 1 would wrap around to the largest size_t. Both callers
    // check first.
    std::uniform_int_distribution<size_t> d(0, ads_.size() - 1);
    return ads_[d(rng_)];
}

int CrossPromotionAdManager::RequestAd(Callback callback) {
    const int id = ++nextId_;
    if (!ads_.empty()) {
        // The callback runs before RequestAd returns, so the caller does not have the id yet and
        // there is nothing to remove later.
        callback(Pick());
        return id;
    }
    // Queue before loading: without a host, Load can reach OnLoaded before it returns, and a
    // callback added afterwards would miss that delivery.
    pendingAdRequestActions_.emplace_back(id, std::move(callback));
    Load();
    return id;
}

void CrossPromotionAdManager::RemovePendingListener(int id) {
    for (auto it = pendingAdRequestActions_.begin(); it != pendingAdRequestActions_.end(); ++it)
        if (it->first == id) {
            pendingAdRequestActions_.erase(it);
            return;
        }
}

void CrossPromotionAdManager::Load() {
    // A request made during a load just waits in the queue for the same OnLoaded.
    if (adLoading_) return;
    adLoading_ = true;
    const std::string cache = CachePath();
    // The last resort of both branches. It calls OnLoaded even when the cache is missing or
    // unreadable, as adLoading_ would otherwise stay set and block later loads.
    auto fromCache = [this, cache] {
        std::string text;
        if (ReadFile(cache, text) && !JsonHelper::getJsonArray(text, ads_))
            HDebug::LogWarning(cache + " is not a list of promoted apps; ignored");
        OnLoaded();
    };
    if (host_.empty()) {
        // No service configured: the cache, else the sample list shipped in content.
        std::string text;
        // The sample list is read only when the cache cannot be opened. When the cache does open,
        // the condition stops there, ads_ is still empty, and fromCache below parses the cache.
        if (!ReadFile(cache, text) && ReadFile(engine::Resources::ContentPath(CONTENT_LIST), text) &&
            !JsonHelper::getJsonArray(text, ads_))
            HDebug::LogWarning(std::string(CONTENT_LIST) + " is not a list of promoted apps; ignored");
        if (!ads_.empty()) {
            OnLoaded();
            return;
        }
        fromCache();
        return;
    }
    RestClient::Send(
        false, host_ + ADS_PATH, {},
        [this, cache, fromCache](const std::string& body) {
            // Parsed into a local list so that ads_ and the cache file stay as they are until the
            // reply has proved to be a list.
            std::vector<HBTAd> ads;
            if (!JsonHelper::getJsonArray(body, ads)) {
                // A bad reply must not replace a good cache.
                HDebug::LogWarning("cross-promotion reply is not a list of promoted apps");
                fromCache();
                return;
            }
            // The reply is stored as received, so reading it back goes through the same parser. A
            // failed write costs only the cache; the new list is still used.
            std::ofstream out(cache, std::ios::trunc);
            if (out)
                out << body;
            else
                HDebug::LogWarning("cannot write " + cache);
            ads_ = std::move(ads);
            OnLoaded();
        },
        [fromCache](const std::string&) { fromCache(); }, host_);
}

void CrossPromotionAdManager::OnLoaded() {
    adLoading_ = false;
    initialized_ = true;
    // adLoading_ is already cleared, so the next RequestAd tries to load again.
    if (ads_.empty()) return;  // nothing to hand out: requests stay pending
    // A callback may call RequestAd or RemovePendingListener, so the loop runs over a list of its
    // own. The clear gives the moved-from member a known state.
    auto pending = std::move(pendingAdRequestActions_);
    pendingAdRequestActions_.clear();
    for (auto& [id, cb] : pending) cb(Pick());
}

std::string CrossPromotionAdManager::UrlEscape(const std::string& s) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // unsigned char keeps isalnum defined and the hex index within 0 to 15 for non-ASCII bytes.
    // ';' is 0x3B and becomes "%3B".
    for (unsigned char c : s) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

std::string CrossPromotionAdManager::GetContextTrackingUrl(const HBTAd& ad,
                                                           const std::string& placement) const {
    // The tracking URL must already have a query part, since this appends with '&'. Id 7, app
    // com.example.app and placement "home" add "&adgroup=7%3Bcom.example.app%3Bhome".
    return ad.trackingUrl + "&adgroup=" +
           UrlEscape(std::to_string(ad.id) + ";" + engine::Application::identifier() + ";" + placement);
}

void CrossPromotionAdManager::ReportImpression(const HBTAd& ad, const std::string& placement) {
    Report(ad, placement, "impression");
}

void CrossPromotionAdManager::ReportClick(const HBTAd& ad, const std::string& placement) {
    Report(ad, placement, "click");
}

void CrossPromotionAdManager::Report(const HBTAd& ad, const std::string& placement, const char* type) {
    if (host_.empty()) return;
    AdActionRequestBody body;
    body.adId = ad.id;
    body.type = type;
    body.placement = placement;
    body.appVersion = engine::Application::version();
    utsname u{};
    // If uname fails, both fields stay empty and the report is still sent.
    if (uname(&u) == 0) {
        body.osVersion = std::string(u.sysname) + " " + u.release;
        body.deviceModel = u.machine;
    }
    const std::string url = host_ + DATA_PATH;
    // Everything is captured by value, and host_ is copied rather than reached through this, so
    // the callback depends on neither the caller's ad nor the manager. mutable lets it fill in the
    // id.
    MMPManager::Instance().GetAdvertisingId([body, url, host = host_](std::string advertisingId) mutable {
        body.advertisingId = std::move(advertisingId);
        // The send is passed to the dispatcher instead of running inside the id callback. With
        // null handlers, its outcome is not looked at here.
        HBTMainThreadDispatcher::Post(
            [body, url, host] { RestClient::Send(true, url, body.ToJson(), nullptr, nullptr, host); });
    });
}

}  // namespace sdk
