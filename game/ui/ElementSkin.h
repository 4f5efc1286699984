#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "game/common/CharacterKey.h"

namespace engine {
class Image;
class Text;
class Transform;
}  // namespace engine
namespace sdk {
class BaseShowRewardedController;
}

namespace game {

// One cell of the skin shop: owned, locked by level, or collecting rewarded videos.
class ElementSkin : public engine::Component {
  public:
    engine::Ref<engine::Image> icon, frame, banner;
    std::string questionMark = "question_mark", frameBlue = "round_frame_blue",
                frameYellow = "round_frame_yellow";
    engine::Color colorBlue{0.30f, 0.42f, 0.80f, 1}, colorYellow{1.0f, 0.78f, 0.18f, 1};
    engine::Color colorQuestion{0.55f, 0.58f, 0.68f, 1};
    engine::Ref<engine::Text> coutAdsToUnlock, mimimuLevelTOUnlock;
    engine::Ref<engine::Text> questionLabel;  // the mark drawn on the question-mark picture
    engine::Ref<engine::GameObject> groupAds, groupLevelUnlock;
    engine::Ref<sdk::BaseShowRewardedController> rewardAd;
    bool LockWithAds = false;
    // Draws the skin's shop icon from its look over `icon` (hidden while the question mark shows).
    engine::GameObject* (*iconLook)(engine::Transform* parent, CharacterKey key) = nullptr;

    static constexpr float FLASH_STEP = 0.1f;

    void Init(CharacterKey key);
    CharacterKey characterKey() const { return key_; }
    bool HasData() const { return hasData_; }
    void SetFrame(bool isSelected);
    void OnClick();
    void OnRewardedClose(bool success);
    void AddAd();
    void Refresh();

  private:
    engine::Routine FlashThenRefresh();
    CharacterKey key_ = CharacterKey::BasicSpider;
    bool hasData_ = false;
    void ShowLook(bool on);
    engine::Ref<engine::GameObject> look_;
    CharacterKey lookKey_ = CharacterKey::BasicSpider;
};

}  // namespace game
