#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "game/common/CharacterKey.h"
#include "game/ui/Screen.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
class Transform;
class ParticleSystem;
}  // namespace engine
namespace sdk {
class BaseShowRewardedController;
}

namespace game {

class ElementSkin;

// The skin shop: a tab per rarity, a grid of cells for the open tab, the preview stand of the
// current skin, and random unlocks paid with coins or a rewarded video.
class SkinCanvas : public Screen<SkinCanvas> {
  public:
    static constexpr const char* RESOURCE = "SkinCanvas";
    // String-table keys of the shop's notices.
    static constexpr const char* MORE_LEVELS = "shop.more_levels";
    static constexpr const char* NOT_ENOUGH_MONEY = "shop.not_enough_money";
    static constexpr const char* EPIC_LOCKED = "shop.locked_epic";
    static constexpr float UNLOCK_SHOW = 1.6f;  // seconds the unlock banner stays
    static constexpr float CELL_POP = 0.5f;
    static constexpr float CELL_STAGGER = 0.25f;

    Rarity currentTab = Rarity::Common;
    std::array<std::vector<CharacterKey>, 3> tabData;
    ElementSkin* (*elementTemplate)(engine::Transform* parent) = nullptr;
    engine::Ref<engine::GameObject> content;  // parent of the cells
    engine::Ref<engine::RectTransform> characterContainer;
    engine::Ref<engine::GameObject> character;
    // Builds the stand model of a skin under the stand (its shop model template).
    engine::GameObject* (*shopModelTemplate)(engine::Transform* parent, CharacterKey key) = nullptr;
    std::array<std::string, 3> spriteSelectTab, spriteUnselectTab;
    std::array<engine::Ref<engine::Button>, 3> tabsButton;
    std::array<engine::Ref<engine::Image>, 3> tabs;
    engine::Ref<engine::Text> textUnlockRandomWithMoney;
    engine::Ref<engine::Text> textName;  // the selected skin's display name, under the stand
    // Over the stand: the tag and unlock hint of a previewed locked skin, and the unlock banner.
    engine::Ref<engine::Text> previewTag, previewHint, unlockedBanner;
    engine::Ref<engine::ParticleSystem> unlockBurst;
    float scaleCharacter = 1;
    std::vector<engine::Ref<ElementSkin>> listElement;
    engine::Ref<ElementSkin> elementSelected;
    engine::AnimationCurve easeOut = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);

    static int RandomUnlockPrice();

    void Awake() override;
    void Show() override;
    void OnClickCommon() { ShowTab(Rarity::Common); }
    void OnClickRare() { ShowTab(Rarity::Rare); }
    void OnClickEpic() { ShowTab(Rarity::Epic); }
    void UnlockRandomWithMoney();
    void UnlockRandomWithAd(bool success);
    void SetElementSelected(ElementSkin* element);
    // Puts a locked skin on the stand, tagged as a preview with how it is unlocked (a string-table
    // entry and its argument); the stand returns to the worn skin on the next selection or tab.
    void Preview(CharacterKey key, const std::string& hintKey, const std::string& hintArg = {});
    bool IsPreviewing() const { return previewing_; }
    // The stand shows a skin just unlocked, with a banner and a burst.
    void CelebrateUnlock(CharacterKey key);
    // The random-unlock video is offered only when a skin of the open tab can take its credit.
    void OfferRandomVideo();
    bool HasRandomCandidate() const;
    void ShowTab(Rarity rarity);
    bool IsFilling() const { return fill_.Running(); }

    engine::Ref<sdk::BaseShowRewardedController> randomAd;

  private:
    bool UnlockRandom();
    void ShowOnStand(CharacterKey key);
    void EndPreview();
    bool previewing_ = false;
    engine::Routine FillIn();
    engine::RoutineHandle fill_;
    CharacterKey standKey_ = CharacterKey::BasicSpider;
};

}  // namespace game
