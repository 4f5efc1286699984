/*
 * Adds an ad show controller to the given object, through a swapped-in maker if one is set and
 * otherwise as the default component, and then gives it its placement.
 */
#include "game/prefabs/screens/ScreenAds.h"

#include "engine/core/GameObject.h"
#include "game/ads/ShowInterstitialController.h"
#include "game/ads/ShowRewardedController.h"

namespace game {

sdk::BaseShowRewardedController* ScreenAds::Rewarded(engine::GameObject* owner, const char* placement) {
    sdk::BaseShowRewardedController* c =
        s_rewarded ? s_rewarded(owner) : owner->AddComponent<ShowRewardedController>();
    // A maker may return null, which is passed on, so callers test the result before binding.
    if (c) c->SetPlacement(placement);
    return c;
}

ShowInterstitialController* ScreenAds::Interstitial(engine::GameObject* owner, const char* placement) {
    ShowInterstitialController* c =
        s_interstitial ? s_interstitial(owner) : owner->AddComponent<ShowInterstitialController>();
    if (c) c->SetPlacement(placement);
    return c;
}

void ScreenAds::SetMakers(RewardedMaker rewarded, InterstitialMaker interstitial) {
    s_rewarded = rewarded;
    s_interstitial = interstitial;
}

}  // namespace game
