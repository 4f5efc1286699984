#pragma once
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "sdk/adapters/AdNetwork.h"

namespace sdk {

// An ad network that runs on this machine: loads fill with a configurable rate after a latency,
// loads and displays fail at configurable rates, a shown full-screen ad is an overlay that counts
// down and closes (a rewarded one pays its reward only when watched to the end), each impression
// earns a configurable revenue. Time follows the game's real frame time so headless runs are
// repeatable; callbacks are delivered from a worker thread, as a network's client library does.
class SimulatedAdNetwork : public AdNetwork {
  public:
    struct Config {
        std::string name = "simulated";
        double fillRate = 0.9;
        float loadLatency = 1.5f;
        double loadFailureRate = 0.0;  // errors other than no fill
        double displayFailureRate = 0.0;
        double revenuePerImpression = 0.002;
        float interstitialSeconds = 5;
        float rewardedSeconds = 15;
        float appOpenSeconds = 4;
        // When the close button may be used (rewarded videos may always be closed, unpaid).
        float interstitialClosableAfter = 3;
        float appOpenClosableAfter = 1;
        bool consentRequired = false;
        float consentSeconds = 1;
        uint32_t seed = 1;
    };

    explicit SimulatedAdNetwork(Config config);
    ~SimulatedAdNetwork() override;

    std::string Name() const override { return config_.name; }
    void Initialize(std::function<void(bool)> done) override;
    void SetEventHandler(std::function<void(const AdNetworkEvent&)> handler) override;
    void Load(AdFormat format, const std::string& unitId) override;
    bool IsReady(AdFormat format) const override;
    double LoadedValue(AdFormat format) const override;
    void Show(AdFormat format, const std::string& placement) override;
    void ShowBanner(AdFormat format, const std::string& unitId, BannerPosition position, bool collapsible,
                    std::optional<PixelPosition> custom) override;
    void HideBanner(AdFormat format) override;
    void DestroyBanner(AdFormat format) override;
    bool IsBannerShown(AdFormat format) const override;
    std::string ShownUnitId(AdFormat format) const override;
    void RequestConsentInfo(std::function<void(bool, std::string)> done) override;
    void ShowConsentForm(std::function<void(std::string)> done) override;
    void Update(float unscaledDelta) override;
    AdOverlayState Overlay() const override;

    // The player closes the overlay before its countdown ends (no reward); refused while the format
    // does not allow it yet.
    void CloseOverlayEarly();
    void CloseOverlay() override { CloseOverlayEarly(); }
    // The player taps the advertisement.
    void ClickOverlay() override;
    // The player answers the consent form before the simulated user would.
    void AnswerConsent() override;
    // A forked child keeps only the thread that forked: gives every network in it a fresh worker
    // (called in the child right after fork, while the parent's workers sat idle).
    // `threads` false: no new worker, the callbacks are delivered inline from then on (in the order
    // a worker keeps too), for a child that must stay single-threaded.
    static void RestartWorkersAfterFork(bool threads = true);
    Config& config() { return config_; }

  private:
    struct PendingLoad {
        AdFormat format;
        std::string unitId;
        float remaining;
    };
    struct Banner {
        bool loaded = false, shown = false;
        float loadRemaining = 0;
        std::string unitId;
        BannerPosition position = BannerPosition::Bottom;
    };
    void Emit(AdNetworkEvent e);
    void Deliver(std::vector<std::function<void()>> batch);
    void WorkerLoop();
    double Roll();

    Config config_;
    std::function<void(const AdNetworkEvent&)> handler_;
    std::mt19937 rng_;
    std::vector<PendingLoad> loads_;
    std::map<AdFormat, double> ready_;           // loaded format -> value
    std::map<AdFormat, std::string> readyUnit_;  // loaded format -> the unit it was loaded for
    std::map<AdFormat, Banner> banners_;
    AdOverlayState overlay_;
    std::string overlayUnit_;
    bool overlayRewardable_ = false;
    std::function<void(std::string)> consentDone_;
    float consentRemaining_ = 0;
    std::vector<std::function<void()>> outbox_;

    mutable std::mutex mutex_;  // guards ready_ and overlay_ for reads from other threads
    std::mutex workerMutex_;
    std::condition_variable workerCv_;
    std::deque<std::function<void()>> workerQueue_;
    size_t pendingBatches_ = 0;
    bool stop_ = false;
    std::thread worker_;
};

}  // namespace sdk
