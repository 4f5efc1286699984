#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Component.h"

namespace sdk {
class BaseShowRewardedController;
}  // namespace sdk

namespace engine {
class Image;
class Text;
class Button;
}  // namespace engine

namespace game {

enum class BoosterType : int32_t { Ad = 0, Amount = 1, Cooldown = 2 };

// The in-game booster button: spends a stored charge on the 20 s speed booster and shows the
// cooldown, or offers two charges for a rewarded video when none is left.
class BoosterSpeed : public engine::Component {
  public:
    static constexpr float COOLDOWN = 20.0f;
    static constexpr int REWARD_CHARGES = 2;

    // The rewarded video as the button sees it: show it, hear whether it paid.
    class Rewarded {
      public:
        virtual ~Rewarded() = default;
        virtual void Show() = 0;
        std::function<void(bool success)> onClosed;
    };
    // The game's rewarded show controller behind that interface.
    class ShowControllerRewarded : public Rewarded {
      public:
        explicit ShowControllerRewarded(sdk::BaseShowRewardedController* controller);
        void Show() override;

      private:
        engine::Ref<sdk::BaseShowRewardedController> controller_;
        engine::Subscription listener_;
    };

    engine::Ref<engine::Image> fill;
    engine::Ref<engine::Button> btn;
    BoosterType type = BoosterType::Amount;
    engine::Ref<engine::Image> iconAd;
    engine::Ref<engine::Text> numberText;
    Rewarded* rewarded = nullptr;  // not owned: outlives the button, or is cleared first
    engine::Ref<engine::Image> mask;
    bool used = false;

    // Takes `controller` as the rewarded source, owned by the button from now on.
    void UseShowController(sdk::BaseShowRewardedController* controller);
    void OnClick();
    void OnRewardClose(bool success);
    void OnClickBooster() {}

    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

  private:
    void UpdateLook();
    void SetLook(BoosterType t);
    engine::Routine UseBooster();
    void BindRewarded();
    engine::Subscription click_;
    Rewarded* boundRewarded_ = nullptr;
    std::unique_ptr<Rewarded> ownedRewarded_;
};

}  // namespace game
