/*
 * Measures time away with the SDK clock, so headless sessions measure it in frame time, and spends
 * each noted pause on a single resume.
 */
#include "game/ads/ResumeAdTimer.h"

#include "game/ads/AdsGameData.h"
#include "game/ads/RemoteConfigManager.h"
#include "game/ads/ShowAoaController.h"
#include "sdk/util/SdkClock.h"

namespace game {

void ResumeAdTimer::OnPause() {
    pausedAtSeconds_ = sdk::SdkClock::NowUnixSeconds();
}

bool ResumeAdTimer::ShouldOffer() const {
    if (pausedAtSeconds_ < 0) return false;
    const int64_t away = sdk::SdkClock::NowUnixSeconds() - pausedAtSeconds_;
    // Strictly more: with a limit of 10, ten seconds away offers nothing and eleven does.
    return away > RemoteConfigManager::GetSecondsSleepShowAds() && !AdsGameData::Current().ShowAd();
}

bool ResumeAdTimer::OnResume(ShowAoaController* aoa) {
    const bool offer = ShouldOffer();
    // Cleared only after the decision is taken, so a second resume without a new pause offers
    // nothing.
    pausedAtSeconds_ = -1;
    if (offer && aoa) aoa->ShowIfAvailable();
    return offer && aoa;
}

}  // namespace game
