#pragma once
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/video/VideoPlayer.h"
#include "sdk/crosspromotion/HBTAd.h"

namespace engine {
class Image;
class Text;
class Button;
}  // namespace engine

namespace sdk {

// Plays one promoted app's video with its title and a call to action, on a RectTransform inside
// a canvas: the video fills the rect, the title and the button sit over its lower part (built on
// Awake unless the fields were set). The video comes from the service through PromoVideoCache;
// when it cannot be had, the sample shipped in content plays instead.
class HBTVideoAdController : public engine::Component {
  public:
    static constexpr const char* CONTENT_VIDEO = "promo/sample.webm";
    static constexpr int VIDEO_WIDTH = 360, VIDEO_HEIGHT = 640;

    std::string placement_ = "default";
    engine::Ref<engine::Image> videoImage;
    engine::Ref<engine::Text> txtTitleView, txtCtaView;
    engine::Ref<engine::Button> ctaButton;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnCtaClick();

    const std::optional<HBTAd>& Ad() const { return ad_; }
    const std::string& VideoUrl() const { return videoUrl_; }
    // The file being played (cached download or the content sample); empty until known.
    const std::string& VideoFile() const { return videoFile_; }
    bool IsPlaying() const { return isPresenting_; }
    const std::string& Title() const { return txtTitle_; }
    const std::string& Cta() const { return txtCta_; }
    const engine::VideoPlayer& Player() const { return videoPlayer_; }

  private:
    void Build();
    void OnAd(const HBTAd& ad);
    void Play(const std::string& file);
    std::optional<HBTAd> ad_;
    std::string videoUrl_, videoFile_, txtTitle_, txtCta_;
    engine::VideoPlayer videoPlayer_;
    bool videoLoaded_ = false, isPresenting_ = false, impressionReported_ = false, adRequested_ = false;
    int requestId_ = 0;
    int videoRequest_ = 0;  // tells a late download for an older ad from the current one
};

}  // namespace sdk
