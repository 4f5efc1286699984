#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "sdk/ads/AdTypes.h"

namespace engine {
class GameObject;
class Image;
class Text;
class RectTransform;
}  // namespace engine

namespace sdk {

class BaseAdsMediation;

// Draws what the ad networks put on screen, above every canvas of the app: the full-screen ad (a
// labelled test creative with its network, a countdown, a close button once the format allows it,
// a progress bar for rewarded videos), the consent form, the banner and the medium rectangle in
// their places. While a full-screen ad or the ad-break notice is up it takes every touch (its
// blocker covers the UI; the game reads no pointer) and tells the app to hold its time and sound.
class AdOverlayView : public engine::Component {
  public:
    static constexpr int SORTING_ORDER = 30000;  // above every screen and popup
    static constexpr float BANNER_HEIGHT = 150;  // canvas units: clear of the HUD's bottom row

    // Called with true when a full-screen ad (or the ad-break notice) comes up, false when it goes.
    static void SetHoldHook(std::function<void(bool held)> hook);
    static bool IsHolding();
    // Sees every ad as it comes up and as it goes (the sim trace): the full-screen ads, the consent
    // form ("consent"), banners, medium rectangles and the maker's own promotion.
    struct Shown {
        std::string format, network, unitId, placement;
    };
    using ShowObserver = void (*)(bool shown, const Shown& ad);
    static void SetShowObserver(ShowObserver observer);
    static void Notify(bool shown, const Shown& ad);

    // The "HBTAdBreakPortrait" / "HBTAdBreakLandscape" templates; done by the view's Awake too.
    static void RegisterTemplates();

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    void Build();
    void ShowFullscreen(const AdOverlayState& s);
    void ShowBanners();
    void ShowBannerLabel();
    void SetHeld(bool held);
    void TrackFullscreen(const AdOverlayState& s);
    void TrackInPlace(AdFormat format, bool up, const BaseAdsMediation* source, Shown& last);

    engine::Ref<engine::GameObject> root_, ad_, consent_, close_, progress_, bannerRoot_, banner_, mrec_;
    engine::Ref<engine::Text> title_, network_, format_, countdown_, hint_, consentNetwork_, bannerLabel_;
    engine::Ref<engine::Image> creative_, progressFill_;
    int shownSecond_ = -1;
    AdFormat shownFormat_ = AdFormat::Banner;
    bool held_ = false;
    bool releasing_ = false;
    bool fullscreenUp_ = false;
    Shown lastFullscreen_, lastBanner_, lastMrec_;
    engine::Subscription textChanged_;
};

}  // namespace sdk
