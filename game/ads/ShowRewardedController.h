#pragma once
#include "engine/core/Object.h"
#include "sdk/ads/BaseShowRewardedController.h"

namespace game {

class BaseBox;
class LevelData;

// The base flow; no video: "not available" text; offline: that text, then the no-network popup. A
// video closed before its end says that it paid nothing. When a video ends, its result reaches the
// screen only if the player is still where the video was asked for: the same screen still open and
// the same level loaded; otherwise nothing is resumed or drawn over the new screen.
class ShowRewardedController : public sdk::BaseShowRewardedController {
  public:
    // Whether the screen and level the running video was asked from are still there.
    bool StillWhereStarted() const;

  protected:
    void InvokeOnRewardedAdsNotAvailable() override;
    void InvokenOnRewardedAdsClosed(bool success) override;
    void OnPreAdsShowing() override;
    void OnPostAdsShowing() override {}
    void OnNoInternetConnection() override;

  private:
    engine::Ref<BaseBox> startScreen_;
    engine::Ref<LevelData> startLevel_;
    bool hadScreen_ = false, hadLevel_ = false;
};

}  // namespace game
