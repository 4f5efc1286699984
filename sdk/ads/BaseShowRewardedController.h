/*
 * Declares a rewarded-video request with events for listeners and hooks for subclasses. Show and
 * its callbacks raise most events through the Invoke methods, while onRewardedAdsStart is raised
 * directly.
 */
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "sdk/analytics/AnalyticsParam.h"
#include "sdk/util/Event.h"

namespace sdk {

// Asks for a rewarded video; onRewardedAdsClosed tells whether the reward was earned.
class BaseShowRewardedController : public engine::Component {
  public:
    std::string placement_ = "default";
    Event<> onRewardedAdsNotAvailable;
    Event<> onRewardedAdsStart;
    Event<> onRewardedAdsFailedToShow;
    Event<bool> onRewardedAdsClosed;

    void SetPlacement(std::string placement) { placement_ = std::move(placement); }
    virtual void Show();

  protected:
    virtual AnalyticsParams GetWillShowRewardedAdsExtrasParameters() const { return {}; }
    // An override replaces the event, so it must call this base version if listeners are still to
    // be told. The same holds for InvokenOnRewardedAdsClosed.
    virtual void InvokeOnRewardedAdsNotAvailable() { onRewardedAdsNotAvailable.Invoke(); }
    virtual void InvokenOnRewardedAdsClosed(bool success) { onRewardedAdsClosed.Invoke(success); }
    virtual void OnPreAdsShowing() = 0;
    virtual void OnPostAdsShowing() = 0;
    // Runs after InvokeOnRewardedAdsNotAvailable, not in place of it.
    virtual void OnNoInternetConnection() = 0;
    void InvokeOnRewardedAdsFailedToShow() { onRewardedAdsFailedToShow.Invoke(); }
};

}  // namespace sdk
