#pragma once
#include <cstdint>
#include <functional>

#include "engine/core/Component.h"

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

    engine::Ref<engine::Image> fill;
    engine::Ref<engine::Button> btn;
    BoosterType type = BoosterType::Amount;
    engine::Ref<engine::Image> iconAd;
    engine::Ref<engine::Text> numberText;
    Rewarded* rewarded = nullptr;  // not owned
    engine::Ref<engine::Image> mask;
    bool used = false;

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
    int _clickListener = 0;
    Rewarded* _boundRewarded = nullptr;
};

}  // namespace game
