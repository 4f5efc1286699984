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

    std::string _placement = "default";
    engine::Ref<engine::Image> _videoImage;
    engine::Ref<engine::Text> _txtTitleView, _txtCtaView;
    engine::Ref<engine::Button> _ctaButton;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnCtaClick();

    const std::optional<HBTAd>& Ad() const { return _ad; }
    const std::string& VideoUrl() const { return _videoUrl; }
    // The file being played (cached download or the content sample); empty until known.
    const std::string& VideoFile() const { return _videoFile; }
    bool IsPlaying() const { return _isPresenting; }
    const std::string& Title() const { return _txtTitle; }
    const std::string& Cta() const { return _txtCta; }
    const engine::VideoPlayer& Player() const { return _videoPlayer; }

  private:
    void Build();
    void OnAd(const HBTAd& ad);
    void Play(const std::string& file);
    std::optional<HBTAd> _ad;
    std::string _videoUrl, _videoFile, _txtTitle, _txtCta;
    engine::VideoPlayer _videoPlayer;
    bool _videoLoaded = false, _isPresenting = false, _impressionReported = false, _adRequested = false;
    int _requestId = 0;
    int _videoRequest = 0;  // tells a late download for an older ad from the current one
};

}  // namespace sdk
