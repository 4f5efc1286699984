#include "sdk/crosspromotion/HBTVideoAdController.h"

#include <random>

#include "engine/math/Random.h"
#include "engine/platform/Application.h"
#include "sdk/crosspromotion/CrossPromotionAdManager.h"

namespace sdk {

void HBTVideoAdController::Start() {
    _started = true;
    engine::Ref<HBTVideoAdController> self(this);
    _requestId = CrossPromotionAdManager::Instance().RequestAd([self](const HBTAd& ad) {
        if (HBTVideoAdController* c = self.Get()) c->OnAd(ad);
    });
}

void HBTVideoAdController::OnAd(const HBTAd& ad) {
    _ad = ad;
    _videoUrl = ad.videoUrl;
    _videoLoaded = true;
    _isPlaying = true;
    _txtTitle = ad.title;
    if (!ad.ctaTexts.empty()) {
        // The creative's text is the run's draw, so a run repeats from its seed.
        _txtCta =
            ad.ctaTexts[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(ad.ctaTexts.size())))];
    }
    if (!_impressionReported) {
        _impressionReported = true;
        CrossPromotionAdManager::Instance().ReportImpression(ad, _placement);
    }
}

void HBTVideoAdController::OnEnable() {
    if (!_started || !_ad) return;
    _isPlaying = true;
    CrossPromotionAdManager::Instance().ReportImpression(*_ad, _placement);
}

void HBTVideoAdController::OnDisable() {
    _isPlaying = false;
}

void HBTVideoAdController::OnDestroy() {
    CrossPromotionAdManager::Instance().RemovePendingListener(_requestId);
}

void HBTVideoAdController::OnCtaClick() {
    if (!_ad) return;
    CrossPromotionAdManager::Instance().ReportClick(*_ad, _placement);
    engine::Application::OpenURL(CrossPromotionAdManager::Instance().GetContextTrackingUrl(*_ad, _placement));
}

}  // namespace sdk
