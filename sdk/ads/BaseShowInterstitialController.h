#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "sdk/analytics/AnalyticsParam.h"
#include "sdk/util/Event.h"

namespace sdk {

// Asks for an interstitial under the SDK's rules (interval since the last one, first-open delay,
// availability) and fires onFinished when the flow ends, shown or not.
class BaseShowInterstitialController : public engine::Component {
  public:
    static inline int64_t s_lastShown = 0;  // Unix seconds of the last completed interstitial

    Event<> onFinished;
    std::string placement_ = "default";
    bool showAdBreakPanel = true;

    void SetPlacement(std::string placement) { placement_ = std::move(placement); }
    virtual bool ShouldShowInterstitial() const;
    virtual float AdBreakPopupShowTime() const { return 0.7f; }
    virtual void Show();

  protected:
    virtual void ShowAdBreakPanel();
    virtual void HideAdBreakPanel();
    virtual AnalyticsParams GetWillShowInterstitialAdsExtrasParameters() const { return {}; }
    virtual void OnInterstitialFinished(bool success);
    virtual void OnPreAdsShowing() = 0;
    virtual void OnPostAdsShowing() = 0;
    virtual void OnCannotShowAd() {}

  private:
    engine::Routine AdBreak();
    void AskHub();
};

}  // namespace sdk
