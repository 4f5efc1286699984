/*
 * Plays the part of an ad network whose results a test sets through public fields. Load, Show and
 * Close only queue their events, and Update later hands the queue to the handler in order. Banner
 * and consent calls queue nothing; consent callbacks run inside the call. A handler has to be set
 * before Update, because events delivered without one are dropped.
 */
#pragma once
#include <deque>
#include <map>
#include <thread>
#include <vector>

#include "engine/core/Time.h"
#include "sdk/adapters/AdNetwork.h"

namespace sdktest {

// A test double of an ad network: each load's outcome comes from a script (default: fill), it is
// reported at the next frame, and reports can be delivered from a worker thread.
class ScriptedAdNetwork : public sdk::AdNetwork {
  public:
    using Type = sdk::AdNetworkEvent::Type;
    using Format = sdk::AdFormat;

    explicit ScriptedAdNetwork(std::string name) : name_(std::move(name)) {}

    // Script.
    std::map<Format, std::deque<bool>> loadOutcomes;  // true = fill
    bool defaultFill = true;
    bool displayFails = false;
    bool fromWorkerThread = false;
    double value = 0.01;

    // Records.
    struct LoadCall {
        Format format;
        // Engine time of the call, so a test can measure the gap between a failure and its retry.
        double realtime;
    };
    std::vector<LoadCall> loads;
    std::vector<std::pair<Format, std::string>> shows;
    std::vector<std::pair<Format, sdk::BannerPosition>> bannerShows;
    std::map<Format, bool> bannerVisible;
    std::thread::id lastDeliveryThread;

    std::string Name() const override { return name_; }
    void Initialize(std::function<void(bool)> done) override { done(true); }
    void SetEventHandler(std::function<void(const sdk::AdNetworkEvent&)> h) override {
        handler_ = std::move(h);
    }
    void Load(Format f, const std::string&) override {
        loads.push_back({f, engine::Time::realtimeSinceStartup()});
        bool fill = defaultFill;
        // operator[] adds an empty queue for a format without a script, which leaves defaultFill
        // in force. With {false, true} queued, the first load fails, the second fills and the
        // third uses defaultFill again.
        auto& q = loadOutcomes[f];
        if (!q.empty()) {
            fill = q.front();
            q.pop_front();
        }
        // Readiness changes here, before the Loaded event goes out. A failed load leaves the flag
        // as it was, so an ad loaded earlier stays ready.
        if (fill) ready_[f] = true;
        pending_.push_back({fill ? Type::Loaded : Type::LoadFailed, f, name_, fill ? "" : "no fill"});
    }
    bool IsReady(Format f) const override {
        auto it = ready_.find(f);
        return it != ready_.end() && it->second;
    }
    double LoadedValue(Format) const override { return value; }
    void Show(Format f, const std::string& placement) override {
        shows.emplace_back(f, placement);
        if (!IsReady(f) || displayFails) {
            // A failed display uses up the ad too, so another Load has to fill before the next
            // Show can succeed.
            ready_[f] = false;
            pending_.push_back({Type::DisplayFailed, f, name_, "cannot show"});
            return;
        }
        ready_[f] = false;
        showing_ = f;
        sdk::AdNetworkEvent shown{Type::Displayed, f, name_};
        shown.placement = placement;
        pending_.push_back(shown);
        sdk::AdNetworkEvent paid{Type::Paid, f, name_};
        paid.revenue = value;
        paid.placement = placement;
        pending_.push_back(paid);
    }
    // The player closes the ad; `watched` decides whether a reward is reported first.
    void Close(bool watched) {
        // The reward is queued ahead of Closed, so a handler knows the result by the time the ad
        // closes. For formats other than Rewarded, `watched` has no effect.
        if (watched && (showing_ == Format::Rewarded))
            pending_.push_back({Type::RewardEarned, showing_, name_});
        pending_.push_back({Type::Closed, showing_, name_});
    }
    void FailBannerLoad(Format f) { pending_.push_back({Type::LoadFailed, f, name_, "no fill"}); }
    void ShowBanner(Format f, const std::string&, sdk::BannerPosition p, bool,
                    std::optional<sdk::PixelPosition>) override {
        bannerShows.emplace_back(f, p);
        bannerVisible[f] = true;
    }
    void HideBanner(Format f) override { bannerVisible[f] = false; }
    void DestroyBanner(Format f) override { bannerVisible[f] = false; }
    bool IsBannerShown(Format f) const override {
        auto it = bannerVisible.find(f);
        return it != bannerVisible.end() && it->second;
    }
    bool consentRequired = true;
    int consentForms = 0;
    void RequestConsentInfo(std::function<void(bool, std::string)> done) override {
        done(consentRequired, "");
    }
    void ShowConsentForm(std::function<void(std::string)> done) override {
        ++consentForms;
        done("");
    }

    void Update(float) override {
        if (pending_.empty()) return;
        // The queue is emptied before delivery, so a handler may call Load or Show: their events
        // wait for the next Update instead of growing the vector being iterated.
        auto batch = std::move(pending_);
        pending_.clear();
        auto deliver = [this, batch] {
            lastDeliveryThread = std::this_thread::get_id();
            for (const auto& e : batch)
                if (handler_) handler_(e);
        };
        // The worker is joined at once, so delivery is over when Update returns and the test can
        // read the results without a lock.
        if (fromWorkerThread)
            std::thread(deliver).join();
        else
            deliver();
    }

  private:
    std::string name_;
    std::function<void(const sdk::AdNetworkEvent&)> handler_;
    std::map<Format, bool> ready_;
    std::vector<sdk::AdNetworkEvent> pending_;
    Format showing_ = Format::Interstitial;
};

}  // namespace sdktest
