#pragma once
#include <memory>
#include <optional>
#include <string>

#include "sdk/ads/IAdsMediation.h"
#include "sdk/ads/INativeOverlayMediation.h"
#include "sdk/util/Event.h"

namespace sdk {

class AdNetwork;

// An adapter over one ad network: keeps the current positions and placements, the loaded
// network and value per format, sends the show-success and click events, and re-raises the
// network's reports on the main thread through OnAdEvent.
class BaseAdsMediation : public IAdsMediation, public INativeOverlayMediation {
  public:
    explicit BaseAdsMediation(std::unique_ptr<AdNetwork> network);
    ~BaseAdsMediation() override;

    AdNetwork* Network() const { return network_.get(); }
    std::string NetworkName() const;

    void Init() override;
    void InitInterstitial() override {}
    bool IsInterstitialAvailable() const override;
    void LoadInterstitial() override;
    void ShowInterstitial(const std::string& placement) override;
    void InitRewardedAds() override {}
    bool IsRewardedAdsAvailable() const override;
    void LoadRewardedAds() override;
    void ShowRewardedAds(const std::string& placement) override;
    void ShowBanner(BannerPosition position) override { ShowBanner(position, false); }
    void ShowBanner(BannerPosition position, bool collapsible);
    void HideBanner() override;
    void DestroyBanner();
    void InitAoa() override {}
    void LoadAoa() override;
    bool IsAoaAvailable() const override;
    void ShowAoa(const std::string& placement) override;
    void ShowMrec(BannerPosition position, std::optional<PixelPosition> custom = std::nullopt);
    void HideMrec();
    void ShowNativeOverlay(BannerPosition position, NativeOverlaySize size, engine::Color ctaBackgroundColor,
                           engine::Color ctaTextColor) override;
    void HideNativeOverlay() override;

    // "none" while nothing is loaded.
    const std::string& LoadedInterstitialNetwork() const { return loadedInterstitialNetwork_; }
    const std::string& LoadedRewardedNetwork() const { return loadedRewardedNetwork_; }
    double LoadedInterstitialValue() const { return loadedInterstitialValue_; }
    double LoadedRewardedValue() const { return loadedRewardedValue_; }
    BannerPosition CurrentBannerPosition() const { return bannerPosition_; }
    BannerPosition CurrentMrecPosition() const { return mrecPosition_; }
    const std::string& Placement(AdFormat f) const;

    // Every report of the network, on the main thread, after this adapter's own bookkeeping.
    Event<const AdNetworkEvent&> OnAdEvent;

    void Update(float unscaledDelta);

  protected:
    virtual std::string UnitId(AdFormat format) const = 0;
    virtual std::string PlatformName() const = 0;
    // A paid impression: revenue reporting differs between the mediation and the backup network.
    virtual void OnPaid(const AdNetworkEvent& e) = 0;

  private:
    void HandleOnMainThread(const AdNetworkEvent& e);
    void LogShowSuccess(const AdNetworkEvent& e);
    void LogClick(AdFormat f);

    std::unique_ptr<AdNetwork> network_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    BannerPosition bannerPosition_ = BannerPosition::Bottom;
    BannerPosition mrecPosition_ = BannerPosition::Bottom;
    bool bannerCollapsible_ = false;
    std::string placements_[7] = {
        "none", "none", "none", "none", "default_banner", "default_mrec", "default_native_overlay"};
    std::string loadedInterstitialNetwork_ = "none", loadedRewardedNetwork_ = "none";
    double loadedInterstitialValue_ = 0, loadedRewardedValue_ = 0;
};

}  // namespace sdk
