#pragma once
#include "game/common/CharacterKey.h"
#include "game/ui/Screen.h"

namespace engine {
class Image;
class Text;
class Transform;
}  // namespace engine
namespace sdk {
class BaseShowRewardedController;
}

namespace game {

// Offered over the win popup when a skin's level range is complete: free skins are unlocked at
// once, the others for one rewarded video.
class PopupNewCharacter : public Screen<PopupNewCharacter> {
  public:
    static constexpr const char* RESOURCE = "PopupNewCharacter";

    engine::Ref<engine::GameObject> btnAds, btnFree, btnLoseIt;
    engine::Ref<engine::Image> previewCharacter;
    engine::Ref<engine::Text> textName;
    engine::Ref<sdk::BaseShowRewardedController> rewardAd;  // on btnAds
    CharacterKey characterKey = CharacterKey::BasicSpider;
    // Builds the skin's figure (2.131 units tall) over the preview picture.
    engine::GameObject* (*previewModel)(engine::Transform* parent, CharacterKey key) = nullptr;
    engine::Ref<engine::GameObject> model;

    PopupNewCharacter* SetCharacter(CharacterKey key);
    void OnClickAds();
    void OnRewardFinish(bool success);
};

}  // namespace game
