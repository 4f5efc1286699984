#pragma once
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "sdk/crosspromotion/HBTAd.h"

namespace sdk {

// The list of the maker's promoted apps: fetched once from the service (cached in
// cross_promotion_ads.json in the data folder, read from there when the service cannot be
// reached), handed out at random, with impression and click reports. Without a configured
// service the cache is read, or else the sample list shipped in content.
class CrossPromotionAdManager {
  public:
    static CrossPromotionAdManager& Instance();
    static void Shutdown();

    static constexpr const char* ADS_PATH = "/v1/cross-promotion/ads";
    static constexpr const char* DATA_PATH = "/v1/cross-promotion/data";
    static constexpr const char* CACHE_FILE = "cross_promotion_ads.json";
    static constexpr const char* CONTENT_LIST = "promo/ads.json";  // used when no service is configured

    using Callback = std::function<void(const HBTAd&)>;
    // Returns an id for RemovePendingListener.
    int RequestAd(Callback callback);
    void RemovePendingListener(int id);
    void ReportImpression(const HBTAd& ad, const std::string& placement);
    void ReportClick(const HBTAd& ad, const std::string& placement);
    std::string GetContextTrackingUrl(const HBTAd& ad, const std::string& placement) const;

    // The service's host ("https://host"); default from the app settings.
    void SetHost(std::string host) { host_ = std::move(host); }
    const std::string& Host() const { return host_; }
    void Seed(uint32_t seed) { rng_.seed(seed); }
    std::string CachePath() const;
    bool IsLoading() const { return adLoading_; }
    size_t PendingCount() const { return pendingAdRequestActions_.size(); }
    const std::vector<HBTAd>& Ads() const { return ads_; }

    static std::string UrlEscape(const std::string& s);

  private:
    CrossPromotionAdManager();
    void Load();
    void OnLoaded();
    void Report(const HBTAd& ad, const std::string& placement, const char* type);
    const HBTAd& Pick();

    std::string host_;
    bool adLoading_ = false;
    bool initialized_ = false;
    std::vector<std::pair<int, Callback>> pendingAdRequestActions_;
    std::vector<HBTAd> ads_;
    std::mt19937 rng_;
    int nextId_ = 0;
};

}  // namespace sdk
