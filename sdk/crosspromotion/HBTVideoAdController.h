#pragma once
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "sdk/crosspromotion/HBTAd.h"

namespace sdk {

// Plays one promoted app's video with its title and a call to action. The video player and the
// text widgets are not part of the engine yet: this keeps what they would show (address,
// playing, title, call-to-action text) for them to read.
class HBTVideoAdController : public engine::Component {
  public:
    std::string _placement = "default";

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnCtaClick();

    const std::optional<HBTAd>& Ad() const { return _ad; }
    const std::string& VideoUrl() const { return _videoUrl; }
    bool IsPlaying() const { return _isPlaying; }
    const std::string& Title() const { return _txtTitle; }
    const std::string& Cta() const { return _txtCta; }

  private:
    void OnAd(const HBTAd& ad);
    std::optional<HBTAd> _ad;
    std::string _videoUrl, _txtTitle, _txtCta;
    bool _videoLoaded = false, _isPlaying = false, _impressionReported = false, _started = false;
    int _requestId = 0;
};

}  // namespace sdk
