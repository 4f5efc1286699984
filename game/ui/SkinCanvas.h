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
}  // namespace engine

namespace game {

class ElementSkin;

// The skin shop: a tab per rarity, a grid of cells for the open tab, the preview stand of the
// current skin, and random unlocks paid with coins or a rewarded video.
class SkinCanvas : public Screen<SkinCanvas> {
  public:
    static constexpr const char* RESOURCE = "SkinCanvas";
    static constexpr const char* MORE_LEVELS = "完成更多关卡解锁";
    static constexpr const char* NOT_ENOUGH_MONEY = "Not enough money";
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
    void ShowTab(Rarity rarity);
    bool IsFilling() const { return _fill.Running(); }

  private:
    bool UnlockRandom();
    engine::Routine FillIn();
    engine::RoutineHandle _fill;
    CharacterKey _standKey = CharacterKey::BasicSpider;
};

}  // namespace game
