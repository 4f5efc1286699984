/*
 * Takes one ad from CrossPromotionAdManager to the screen. Awake prepares the views, Start asks
 * for an ad, OnAd fills in the texts and asks PromoVideoCache for the file, and Play opens what
 * comes back; Update then hands the player's picture to videoImage. The ad and the file can both
 * arrive late, so the callbacks hold a Ref and do nothing once the component is gone.
 * isPresenting_ follows enabling and disabling, and decides whether a newly opened video runs or
 * waits.
 */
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

// Where the two anchors differ on an axis, size is added to the span between them: the title's -40
// on a card 900 wide gives a width of 860.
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
    // videoImage alone decides whether the views are built, so a caller that sets it must also set
    // the others it wants; unset ones are skipped by the null checks here and in OnAd.
    if (!videoImage) Build();
    if (ctaButton) {
        engine::Ref<HBTVideoAdController> self(this);
        ctaButton->onClick.AddListener(this, [self] {
            if (HBTVideoAdController* c = self.Get()) c->OnCtaClick();
        });
    }
}

void HBTVideoAdController::Build() {
    engine::Transform* root = transform();
    auto* video = Child(root, "Video", {0, 0}, {1, 1}, {}, {});
    videoImage = video->gameObject()->AddComponent<engine::Image>();
    videoImage->color = {0.05f, 0.06f, 0.10f, 1};  // until the first picture
    // A dark band under the text keeps it readable over any frame.
    auto* band = Child(root, "Band", {0, 0}, {1, 0}, {0, 130}, {0, 260});
    band->gameObject()->AddComponent<engine::Image>()->color = {0, 0, 0, 0.55f};
    txtTitleView = Label(Child(root, "Title", {0, 0}, {1, 0}, {0, 200}, {-40, 80}), 52);
    auto* cta = Child(root, "Cta", {0.5f, 0}, {0.5f, 0}, {0, 85}, {420, 110});
    auto* ctaImage = cta->gameObject()->AddComponent<engine::Image>();
    ctaImage->color = {0.12f, 0.70f, 0.36f, 1};
    ctaImage->sprite = "round_button";
    ctaButton = cta->gameObject()->AddComponent<engine::Button>();
    auto* ctaLabel = Child(cta->transform(), "Label", {0, 0}, {1, 1}, {}, {});
    txtCtaView = Label(ctaLabel, 46);
}

void HBTVideoAdController::Start() {
    adRequested_ = true;
    engine::Ref<HBTVideoAdController> self(this);
    requestId_ = CrossPromotionAdManager::Instance().RequestAd([self](const HBTAd& ad) {
        if (HBTVideoAdController* c = self.Get()) c->OnAd(ad);
    });
}

void HBTVideoAdController::OnAd(const HBTAd& ad) {
    ad_ = ad;
    videoUrl_ = ad.videoUrl;
    txtTitle_ = ad.title;
    // An empty list leaves txtCta_ unchanged. With three texts the draw must give 0 to 2, so Range
    // has to leave out its upper bound.
    if (!ad.ctaTexts.empty()) {
        // The creative's text is the run's draw, so a run repeats from its seed.
        txtCta_ =
            ad.ctaTexts[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(ad.ctaTexts.size())))];
    }
    if (txtTitleView) txtTitleView->text = txtTitle_;
    if (txtCtaView) txtCtaView->text = txtCta_;
    // This and the request number are set before Fetch, which can call back at once, as with a
    // stored file, so Play may run inside this call.
    isPresenting_ = isActiveAndEnabled();
    const int request = ++videoRequest_;
    engine::Ref<HBTVideoAdController> self(this);
    PromoVideoCache::Fetch(videoUrl_, CrossPromotionAdManager::Instance().Host(),
                           [self, request](const std::string& path) {
                               HBTVideoAdController* c = self.Get();
                               // If a second ad raises videoRequest_ to 2 while download 1 is
                               // still running, reply 1 no longer matches and is dropped.
                               if (!c || c->videoRequest_ != request) return;
                               c->Play(path.empty() ? engine::Resources::ContentPath(CONTENT_VIDEO) : path);
                           });
    if (!impressionReported_) {
        impressionReported_ = true;
        CrossPromotionAdManager::Instance().ReportImpression(ad, placement_);
    }
}

void HBTVideoAdController::Play(const std::string& file) {
    videoFile_ = file;
    // Headless runs are on a fixed clock: the picture follows that clock, not the decoder's pace.
    videoPlayer_.SetExact(engine::Application::isHeadless());
    videoLoaded_ = videoPlayer_.Open(file, VIDEO_WIDTH, VIDEO_HEIGHT, true);
    // A file that lands while the component is disabled is opened but held; OnEnable lets it run.
    if (!isPresenting_) videoPlayer_.SetPaused(true, engine::Time::unscaledTime());
}

void HBTVideoAdController::Update() {
    if (!videoLoaded_) return;
    // The promotion is the full-screen ad itself: its sound is not ducked, only switched off with
    // the game's sound.
    videoPlayer_.SetVolume(engine::AudioManager::SoundEnabled() ? 1.0f : 0.0f);
    engine::RenderSystem* render = engine::RenderSystem::Current();
    videoPlayer_.Update(engine::Time::unscaledTime(), render ? &render->Backend() : nullptr);
    if (videoImage && videoPlayer_.Texture()) {
        videoImage->texture = videoPlayer_.Texture();
        videoImage->color = {1, 1, 1, 1};
    }
}

void HBTVideoAdController::OnEnable() {
    if (!adRequested_ || !ad_) return;
    isPresenting_ = true;
    videoPlayer_.SetPaused(false, engine::Time::unscaledTime());
    // impressionReported_ guards just the report in OnAd; each enabling once an ad is held reports
    // one more.
    CrossPromotionAdManager::Instance().ReportImpression(*ad_, placement_);
}

void HBTVideoAdController::OnDisable() {
    isPresenting_ = false;
    // The pause and Update must use the same clock, and it is the unscaled one because the overlay
    // holds the game's time.
    videoPlayer_.SetPaused(true, engine::Time::unscaledTime());
}

void HBTVideoAdController::OnDestroy() {
    CrossPromotionAdManager::Instance().RemovePendingListener(requestId_);
    videoPlayer_.Close();
}

void HBTVideoAdController::OnCtaClick() {
    if (!ad_) return;
    // Reported before the link opens, as opening it can send the app to the background.
    CrossPromotionAdManager::Instance().ReportClick(*ad_, placement_);
    engine::Application::OpenURL(CrossPromotionAdManager::Instance().GetContextTrackingUrl(*ad_, placement_));
}

}  // namespace sdk
