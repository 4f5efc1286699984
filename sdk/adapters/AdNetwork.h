#pragma once
#include <functional>
#include <optional>
#include <string>

#include "sdk/ads/AdTypes.h"

namespace sdk {

// One advertisement network as the SDK's adapters see it. A real network's client library sits
// behind this; the game runs with the simulated one, tests with a scripted one.
class AdNetwork {
  public:
    virtual ~AdNetwork() = default;
    virtual std::string Name() const = 0;
    virtual void Initialize(std::function<void(bool ok)> done) = 0;
    virtual void SetEventHandler(std::function<void(const AdNetworkEvent&)> handler) = 0;

    virtual void Load(AdFormat format, const std::string& unitId) = 0;
    virtual bool IsReady(AdFormat format) const = 0;
    virtual double LoadedValue(AdFormat /*format*/) const { return 0; }
    virtual void Show(AdFormat format, const std::string& placement) = 0;

    // Banners, medium rectangles and native overlays: loaded and shown in place.
    virtual void ShowBanner(AdFormat format, const std::string& unitId, BannerPosition position,
                            bool collapsible, std::optional<PixelPosition> custom) = 0;
    virtual void HideBanner(AdFormat format) = 0;
    virtual void DestroyBanner(AdFormat format) = 0;
    virtual bool IsBannerShown(AdFormat /*format*/) const { return false; }
    // The unit the ad of `format` on screen was loaded for (full-screen or in place).
    virtual std::string ShownUnitId(AdFormat /*format*/) const { return {}; }

    // User consent.
    virtual void RequestConsentInfo(std::function<void(bool formRequired, std::string error)> done) = 0;
    virtual void ShowConsentForm(std::function<void(std::string error)> done) = 0;

    // Called every frame with the real frame time (simulated networks advance here).
    virtual void Update(float /*unscaledDelta*/) {}
    virtual AdOverlayState Overlay() const { return {}; }
    // The player's answers to the drawn overlay: the close button, a tap on the creative, the
    // consent form's button.
    virtual void CloseOverlay() {}
    virtual void ClickOverlay() {}
    virtual void AnswerConsent() {}
};

}  // namespace sdk
