#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace sdk {

// The maker's promoted app as a full-screen ad: its video card (HBTVideoAdController) with a close
// button, on a canvas above every screen. It takes the hub's one full-screen slot while it is up, so
// no other full-screen ad shows with it, and the ad overlay holds the game's touches, time and sound
// as for any full-screen ad. The component sits on the canvas: however the canvas goes (closed, or
// with its scene), the slot is given back.
class CrossPromotionFullscreen : public engine::Component {
  public:
    static constexpr const char* CANVAS = "CrossPromoCanvas";
    static constexpr const char* CARD = "CrossPromo";
    static constexpr const char* CLOSE = "Close";

    // Opens the card for `placement`; the one already up when called twice. Null (and
    // `onClosed` is not kept) when another full-screen ad is up.
    static engine::GameObject* Show(const std::string& placement, std::function<void()> onClosed = {});
    static bool IsShown();
    static void Close();

    void OnDestroy() override;

  private:
    std::string placement_;
    std::function<void()> onClosed_;
    bool claimed_ = false;
};

}  // namespace sdk
