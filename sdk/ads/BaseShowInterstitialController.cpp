/*
 * Takes one interstitial request from the rules to its result. Show checks the time rules, then
 * availability, and reaches AskHub directly or through the AdBreak coroutine. The hub's answer
 * arrives in OnInterstitialFinished, which stamps s_lastShown on success. That field is static, so
 * the interval counts across controllers and not per component.
 */
#include "sdk/ads/BaseShowInterstitialController.h"

#include <cstdlib>

#include "sdk/ads/AdsMediationController.h"
#include "sdk/ads/HBTAdBreakPanel.h"
#include "sdk/analytics/BuiltinAnalytics.h"
#include "sdk/data/HBTData.h"
#include "sdk/util/SdkClock.h"

namespace sdk {

bool BaseShowInterstitialController::ShouldShowInterstitial() const {
    const int64_t now = SdkClock::NowUnixSeconds();
    // The absolute difference keeps a clock that was set back from blocking ads until it catches
    // up: with a 30-second interval, a time 40 seconds before s_lastShown passes just as one 40
    // seconds after it does.
    if (std::llabs(now - s_lastShown) < HBTData::InterstitialIntervalInSeconds()) return false;
    if (HBTData::IsFirstOpen()) {
        const int64_t first = HBTData::FirstOpenDate();
        if (first != HBTData::MIN_DATE_TIME &&
            std::llabs(now - first) < HBTData::InterstitialDelayAtFirstOpenInSeconds())
            return false;
    }
    return true;
}

void BaseShowInterstitialController::Show() {
    AdsMediationController* hub = AdsMediationController::Instance();
    if (!ShouldShowInterstitial()) {
        // Both early exits in this method raise onFinished before OnCannotShowAd, the reverse of a
        // failure in OnInterstitialFinished, and skip the pre and post hooks. This one also logs
        // nothing.
        onFinished.Invoke();
        OnCannotShowAd();
        return;
    }
    if (!hub || !hub->IsInterstitialAvailable()) {
        BuiltinAnalytics::LogWillShowInterstitialAds(false, hub ? hub->LoadedInterstitialNetwork() : "none",
                                                     placement_,
                                                     GetWillShowInterstitialAdsExtrasParameters());
        onFinished.Invoke();
        OnCannotShowAd();
        return;
    }
    OnPreAdsShowing();
    BuiltinAnalytics::LogWillShowInterstitialAds(true, hub->LoadedInterstitialNetwork(), placement_,
                                                 GetWillShowInterstitialAdsExtrasParameters());
    if (showAdBreakPanel)
        StartCoroutine(AdBreak());
    else
        AskHub();
}

void BaseShowInterstitialController::AskHub() {
    AdsMediationController* hub = AdsMediationController::Instance();
    // The hub is looked up again because the ad break may have let time pass since Show checked
    // it. Finishing with false still raises onFinished and runs OnPostAdsShowing, which pairs with
    // the earlier OnPreAdsShowing.
    if (!hub) {
        OnInterstitialFinished(false);
        return;
    }
    engine::Ref<BaseShowInterstitialController> self(this);
    hub->ShowInterstitial(placement_, [self](bool success) {
        if (BaseShowInterstitialController* c = self.Get()) c->OnInterstitialFinished(success);
    });
}

engine::Routine BaseShowInterstitialController::AdBreak() {
    ShowAdBreakPanel();
    co_await engine::WaitForSecondsRealtime(AdBreakPopupShowTime());
    // The ad is requested before the panel is hidden, so the notice stays up until the hub has
    // been asked.
    AskHub();
    HideAdBreakPanel();
}

void BaseShowInterstitialController::ShowAdBreakPanel() {
    HBTAdBreakPanel::Show();
}
void BaseShowInterstitialController::HideAdBreakPanel() {
    HBTAdBreakPanel::Hide();
}

void BaseShowInterstitialController::OnInterstitialFinished(bool success) {
    // Only a success restarts the interval; a failed show leaves the next attempt as free as
    // before.
    if (success)
        s_lastShown = SdkClock::NowUnixSeconds();
    else
        OnCannotShowAd();
    onFinished.Invoke();
    OnPostAdsShowing();
}

}  // namespace sdk
