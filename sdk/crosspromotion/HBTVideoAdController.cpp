#include "sdk/crosspromotion/HBTVideoAdController.h"

#include "engine/audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/platform/Application.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/crosspromotion/CrossPromotionAdManager.h"
#include "sdk/crosspromotion/PromoVideoCache.h"

namespace sdk {
namespace {

engine::RectTransform* Child(engine::Transform* parent, const char* name, engine::Vec2 anchorMin,
                             engine::Vec2 anchorMax, engine::Vec2 pos, engine::Vec2 size) {
    auto* rt = engine::GameObject::Create(name, parent)->AddComponent<engine::RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return rt;
}

engine::Text* Label(engine::RectTransform* rt, int size) {
    auto* t = rt->gameObject()->AddComponent<engine::Text>();
    t->fontSize = size;
    t->color = {1, 1, 1, 1};
    t->alignment = engine::TextAnchor::MiddleCenter;
    return t;
}

}  // namespace

void HBTVideoAdController::Awake() {
    if (!_videoImage) Build();
    if (_ctaButton) {
        engine::Ref<HBTVideoAdController> self(this);
        _ctaButton->onClick.AddListener(this, [self] {
            if (HBTVideoAdController* c = self.Get()) c->OnCtaClick();
        });
    }
}

void HBTVideoAdController::Build() {
    engine::Transform* root = transform();
    auto* video = Child(root, "Video", {0, 0}, {1, 1}, {}, {});
    _videoImage = video->gameObject()->AddComponent<engine::Image>();
    _videoImage->color = {0.05f, 0.06f, 0.10f, 1};  // until the first picture
    // A dark band under the text keeps it readable over any frame.
    auto* band = Child(root, "Band", {0, 0}, {1, 0}, {0, 130}, {0, 260});
    band->gameObject()->AddComponent<engine::Image>()->color = {0, 0, 0, 0.55f};
    _txtTitleView = Label(Child(root, "Title", {0, 0}, {1, 0}, {0, 200}, {-40, 80}), 52);
    auto* cta = Child(root, "Cta", {0.5f, 0}, {0.5f, 0}, {0, 85}, {420, 110});
    auto* ctaImage = cta->gameObject()->AddComponent<engine::Image>();
    ctaImage->color = {0.12f, 0.70f, 0.36f, 1};
    ctaImage->sprite = "round_button";
    _ctaButton = cta->gameObject()->AddComponent<engine::Button>();
    auto* ctaLabel = Child(cta->transform(), "Label", {0, 0}, {1, 1}, {}, {});
    _txtCtaView = Label(ctaLabel, 46);
}

void HBTVideoAdController::Start() {
    _adRequested = true;
    engine::Ref<HBTVideoAdController> self(this);
    _requestId = CrossPromotionAdManager::Instance().RequestAd([self](const HBTAd& ad) {
        if (HBTVideoAdController* c = self.Get()) c->OnAd(ad);
    });
}

void HBTVideoAdController::OnAd(const HBTAd& ad) {
    _ad = ad;
    _videoUrl = ad.videoUrl;
    _txtTitle = ad.title;
    if (!ad.ctaTexts.empty()) {
        // The creative's text is the run's draw, so a run repeats from its seed.
        _txtCta =
            ad.ctaTexts[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(ad.ctaTexts.size())))];
    }
    if (_txtTitleView) _txtTitleView->text = _txtTitle;
    if (_txtCtaView) _txtCtaView->text = _txtCta;
    _isPresenting = isActiveAndEnabled();
    const int request = ++_videoRequest;
    engine::Ref<HBTVideoAdController> self(this);
    PromoVideoCache::Fetch(_videoUrl, CrossPromotionAdManager::Instance().Host(),
                           [self, request](const std::string& path) {
                               HBTVideoAdController* c = self.Get();
                               if (!c || c->_videoRequest != request) return;
                               c->Play(path.empty() ? engine::Resources::ContentPath(CONTENT_VIDEO) : path);
                           });
    if (!_impressionReported) {
        _impressionReported = true;
        CrossPromotionAdManager::Instance().ReportImpression(ad, _placement);
    }
}

void HBTVideoAdController::Play(const std::string& file) {
    _videoFile = file;
    // Headless runs are on a fixed clock: the picture follows that clock, not the decoder's pace.
    _videoPlayer.SetExact(engine::Application::isHeadless());
    _videoLoaded = _videoPlayer.Open(file, VIDEO_WIDTH, VIDEO_HEIGHT, true);
    if (!_isPresenting) _videoPlayer.SetPaused(true, engine::Time::unscaledTime());
}

void HBTVideoAdController::Update() {
    if (!_videoLoaded) return;
    // The promotion is the full-screen ad itself: its sound is not ducked, only switched off with
    // the game's sound.
    _videoPlayer.SetVolume(engine::AudioManager::SoundEnabled() ? 1.0f : 0.0f);
    engine::RenderSystem* render = engine::RenderSystem::Current();
    _videoPlayer.Update(engine::Time::unscaledTime(), render ? &render->Backend() : nullptr);
    if (_videoImage && _videoPlayer.Texture()) {
        _videoImage->texture = _videoPlayer.Texture();
        _videoImage->color = {1, 1, 1, 1};
    }
}

void HBTVideoAdController::OnEnable() {
    if (!_adRequested || !_ad) return;
    _isPresenting = true;
    _videoPlayer.SetPaused(false, engine::Time::unscaledTime());
    CrossPromotionAdManager::Instance().ReportImpression(*_ad, _placement);
}

void HBTVideoAdController::OnDisable() {
    _isPresenting = false;
    _videoPlayer.SetPaused(true, engine::Time::unscaledTime());
}

void HBTVideoAdController::OnDestroy() {
    CrossPromotionAdManager::Instance().RemovePendingListener(_requestId);
    _videoPlayer.Close();
}

void HBTVideoAdController::OnCtaClick() {
    if (!_ad) return;
    CrossPromotionAdManager::Instance().ReportClick(*_ad, _placement);
    engine::Application::OpenURL(CrossPromotionAdManager::Instance().GetContextTrackingUrl(*_ad, _placement));
}

}  // namespace sdk
