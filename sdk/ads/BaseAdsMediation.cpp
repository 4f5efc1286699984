/*
 * Drives one ad network on behalf of a mediation adapter: load, show and hide requests go down to
 * the network, and the network's events come back up. Init has to run before the first load,
 * because it connects the event handler that all results arrive through. An event is moved to the
 * main thread, updates the record of loaded ads, is logged if it is a display or a click, and is
 * then passed to the OnAdEvent listeners. Showing an ad stores its placement or collapsible flag
 * first, and the later analytics calls read those stored values.
 */
#include "sdk/ads/BaseAdsMediation.h"

#include "engine/core/MainThread.h"
#include "sdk/adapters/AdNetwork.h"
#include "sdk/analytics/BuiltinAnalytics.h"
#include "sdk/util/HBTMainThreadDispatcher.h"
#include "sdk/util/HDebug.h"

namespace sdk {

using Type = AdNetworkEvent::Type;

// Takes ownership of the network. Null is accepted: the requests then do nothing, the availability
// checks answer false and the name is "none".
BaseAdsMediation::BaseAdsMediation(std::unique_ptr<AdNetwork> network) : network_(std::move(network)) {}

// The handler captures this object, so it is detached here before the members go away. Events
// already posted to the main thread are caught by the expired check in Init instead.
BaseAdsMediation::~BaseAdsMediation() {
    *alive_ = false;
    if (network_) network_->SetEventHandler(nullptr);
}

std::string BaseAdsMediation::NetworkName() const {
    return network_ ? network_->Name() : "none";
}

// The format's integer value is the index, so each AdFormat value has to stay within the size of
// placements_. Only the three full-screen show methods below write a slot.
const std::string& BaseAdsMediation::Placement(AdFormat f) const {
    return placements_[static_cast<int>(f)];
}

void BaseAdsMediation::Init() {
    if (!network_) return;
    // A weak reference does not keep the flag alive, so it expires together with this object and a
    // late event can tell that there is nobody left to handle it.
    std::weak_ptr<bool> alive = alive_;
    // Installed before Initialize, so that events raised during initialisation already find a
    // handler.
    network_->SetEventHandler([this, alive](const AdNetworkEvent& e) {
        // On the main thread the event is handled at once, possibly while a call into the network
        // is still on the stack, so callers must expect listeners to run before a load or show
        // returns.
        if (engine::MainThread::IsMainThread()) {
            if (!alive.expired()) HandleOnMainThread(e);
            return;
        }
        // The event is captured by value because the network's reference may be gone by the time
        // the posted call runs. The flag is tested inside that call, since this object can be
        // destroyed while it waits.
        HBTMainThreadDispatcher::Post([this, alive, e] {
            if (!alive.expired()) HandleOnMainThread(e);
        });
    });
    // Captures the name rather than this object, so the answer can arrive after the adapter is
    // gone. A failure is only logged.
    network_->Initialize([name = network_->Name()](bool ok) {
        if (!ok) HDebug::LogError("ad network " + name + " did not initialise");
    });
}

bool BaseAdsMediation::IsInterstitialAvailable() const {
    return network_ && network_->IsReady(AdFormat::Interstitial);
}
void BaseAdsMediation::LoadInterstitial() {
    if (network_) network_->Load(AdFormat::Interstitial, UnitId(AdFormat::Interstitial));
}
void BaseAdsMediation::ShowInterstitial(const std::string& placement) {
    // Stored before the show call, because a Displayed event can arrive from within it and
    // LogShowSuccess reads the placement from here.
    placements_[static_cast<int>(AdFormat::Interstitial)] = placement;
    if (network_) network_->Show(AdFormat::Interstitial, placement);
}
bool BaseAdsMediation::IsRewardedAdsAvailable() const {
    return network_ && network_->IsReady(AdFormat::Rewarded);
}
void BaseAdsMediation::LoadRewardedAds() {
    if (network_) network_->Load(AdFormat::Rewarded, UnitId(AdFormat::Rewarded));
}
void BaseAdsMediation::ShowRewardedAds(const std::string& placement) {
    placements_[static_cast<int>(AdFormat::Rewarded)] = placement;
    if (network_) network_->Show(AdFormat::Rewarded, placement);
}
void BaseAdsMediation::LoadAoa() {
    if (network_) network_->Load(AdFormat::AppOpen, UnitId(AdFormat::AppOpen));
}
bool BaseAdsMediation::IsAoaAvailable() const {
    return network_ && network_->IsReady(AdFormat::AppOpen);
}
void BaseAdsMediation::ShowAoa(const std::string& placement) {
    placements_[static_cast<int>(AdFormat::AppOpen)] = placement;
    if (network_) network_->Show(AdFormat::AppOpen, placement);
}

void BaseAdsMediation::ShowBanner(BannerPosition position, bool collapsible) {
    bannerPosition_ = position;
    // Remembered because display and click events don't say which kind of banner they belong to.
    // After ShowBanner(Bottom, true), a click is logged as a collapsible banner click until
    // another call passes false.
    bannerCollapsible_ = collapsible;
    if (network_)
        network_->ShowBanner(AdFormat::Banner, UnitId(AdFormat::Banner), position, collapsible, std::nullopt);
}
void BaseAdsMediation::HideBanner() {
    if (network_) network_->HideBanner(AdFormat::Banner);
}
void BaseAdsMediation::DestroyBanner() {
    if (network_) network_->DestroyBanner(AdFormat::Banner);
}
// The custom pixel position goes to the network alongside the named one; banners and native
// overlays pass no custom position.
void BaseAdsMediation::ShowMrec(BannerPosition position, std::optional<PixelPosition> custom) {
    mrecPosition_ = position;
    if (network_) network_->ShowBanner(AdFormat::Mrec, UnitId(AdFormat::Mrec), position, false, custom);
}
void BaseAdsMediation::HideMrec() {
    if (network_) network_->HideBanner(AdFormat::Mrec);
}
void BaseAdsMediation::ShowNativeOverlay(BannerPosition position, NativeOverlaySize, engine::Color,
                                         engine::Color) {
    if (network_)
        network_->ShowBanner(AdFormat::NativeOverlay, UnitId(AdFormat::NativeOverlay), position, false,
                             std::nullopt);
}
void BaseAdsMediation::HideNativeOverlay() {
    if (network_) network_->HideBanner(AdFormat::NativeOverlay);
}

void BaseAdsMediation::Update(float unscaledDelta) {
    if (network_) network_->Update(unscaledDelta);
}

// Uses network_ without a null check, which holds because Init installs the handler only when
// there is a network.
void BaseAdsMediation::HandleOnMainThread(const AdNetworkEvent& e) {
    const bool fullInter = e.format == AdFormat::Interstitial;
    const bool fullRewarded = e.format == AdFormat::Rewarded;
    switch (e.type) {
        case Type::Loaded:
            if (fullInter) {
                loadedInterstitialNetwork_ = e.network;
                // The network is asked for the value while the ad is still loaded, and the value
                // is kept for later readers.
                loadedInterstitialValue_ = network_->LoadedValue(e.format);
            } else if (fullRewarded) {
                loadedRewardedNetwork_ = e.network;
                loadedRewardedValue_ = network_->LoadedValue(e.format);
            }
            break;
        case Type::Displayed:
            LogShowSuccess(e);
            break;
        case Type::Clicked:
            LogClick(e.format);
            break;
        case Type::Paid:
            OnPaid(e);
            break;
        case Type::Closed:
        // A failed display uses up the loaded ad just as a closed one does. If an interstitial
        // recorded with value 0.02 fails to display, its record goes back to "none" and 0, while
        // the rewarded record stays as it was.
        case Type::DisplayFailed:
            if (fullInter) {
                loadedInterstitialNetwork_ = "none";
                loadedInterstitialValue_ = 0;
            } else if (fullRewarded) {
                loadedRewardedNetwork_ = "none";
                loadedRewardedValue_ = 0;
            }
            break;
        // Other event types change nothing here but still reach the listeners below.
        default:
            break;
    }
    // Comes last, so listeners that query this object see the updated record, and a listener that
    // starts a new load on Closed does not have its result overwritten by the reset above.
    OnAdEvent.Invoke(e);
}

// The parameters are the same for each format; only the analytics call differs. There is no
// default case, so a new AdFormat value would go unlogged until it is added here and in LogClick.
void BaseAdsMediation::LogShowSuccess(const AdNetworkEvent& e) {
    const AnalyticsParams p = BuiltinAnalytics::ShowSuccessParams(PlatformName(), Placement(e.format));
    switch (e.format) {
        case AdFormat::Interstitial:
            BuiltinAnalytics::LogInterShowSuccess(p);
            break;
        case AdFormat::Rewarded:
            BuiltinAnalytics::LogRewardedShowSuccess(p);
            break;
        case AdFormat::RewardedInterstitial:
            BuiltinAnalytics::LogRewardedInterShowSuccess(p);
            break;
        case AdFormat::AppOpen:
            BuiltinAnalytics::LogAOAShowSuccess(p);
            break;
        case AdFormat::Banner:
            if (bannerCollapsible_)
                BuiltinAnalytics::LogCollapsibleBannerShowSuccess(p);
            else
                BuiltinAnalytics::LogBannerShowSuccess(p);
            break;
        case AdFormat::Mrec:
            BuiltinAnalytics::LogMrecShowSuccess(p);
            break;
        case AdFormat::NativeOverlay:
            BuiltinAnalytics::LogNativeOverlayShowSuccess(p);
            break;
    }
}

void BaseAdsMediation::LogClick(AdFormat f) {
    switch (f) {
        case AdFormat::Interstitial:
            BuiltinAnalytics::LogInterClick();
            break;
        case AdFormat::Rewarded:
            BuiltinAnalytics::LogRewardedClick();
            break;
        case AdFormat::RewardedInterstitial:
            BuiltinAnalytics::LogRewardedInterClick();
            break;
        case AdFormat::AppOpen:
            BuiltinAnalytics::LogAoaClick();
            break;
        case AdFormat::Banner:
            if (bannerCollapsible_)
                BuiltinAnalytics::LogCollapBannerClick();
            else
                BuiltinAnalytics::LogBannerClick();
            break;
        case AdFormat::Mrec:
            BuiltinAnalytics::LogMrecClick();
            break;
        case AdFormat::NativeOverlay:
            BuiltinAnalytics::LogNativeOverlayClick();
            break;
    }
}

}  // namespace sdk
