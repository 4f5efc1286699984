#pragma once
#include <string>

#include "engine/core/Component.h"
#include "sdk/analytics/AnalyticsParam.h"
#include "sdk/util/Event.h"

namespace sdk {

// Asks for a rewarded video; _onRewardedAdsClosed tells whether the reward was earned.
class BaseShowRewardedController : public engine::Component {
  public:
    std::string _placement = "default";
    Event<> _onRewardedAdsNotAvailable;
    Event<> _onRewardedAdsStart;
    Event<> _onRewardedAdsFailedToShow;
    Event<bool> _onRewardedAdsClosed;

    void SetPlacement(std::string placement) { _placement = std::move(placement); }
    virtual void Show();

  protected:
    virtual AnalyticsParams GetWillShowRewardedAdsExtrasParameters() const { return {}; }
    virtual void InvokeOnRewardedAdsNotAvailable() { _onRewardedAdsNotAvailable.Invoke(); }
    virtual void InvokenOnRewardedAdsClosed(bool success) { _onRewardedAdsClosed.Invoke(success); }
    virtual void OnPreAdsShowing() = 0;
    virtual void OnPostAdsShowing() = 0;
    virtual void OnNoInternetConnection() = 0;
    void InvokeOnRewardedAdsFailedToShow() { _onRewardedAdsFailedToShow.Invoke(); }
};

}  // namespace sdk
