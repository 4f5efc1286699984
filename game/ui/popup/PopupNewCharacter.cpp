/*
 * Presents one skin and settles how the player gets it. SetCharacter stores the key, rebuilds the
 * preview and picks the buttons; a free skin is unlocked right there. For the others,
 * OnRewardFinish unlocks the stored key, so SetCharacter must have run before the ad is offered.
 */
#include "game/ui/popup/PopupNewCharacter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/common/Strings.h"
#include "game/ui/ScreenPaint.h"
#include "game/ui/SkinCanvasCatalog.h"
#include "game/ui/widgets/LocalizedText.h"
#include "sdk/ads/BaseShowRewardedController.h"

namespace game {

PopupNewCharacter* PopupNewCharacter::SetCharacter(CharacterKey key) {
    characterKey = key;
    const CharacterAsset& a = SkinCanvasCatalog::Asset(key);
    if (engine::Image* img = previewCharacter.Get()) {
        img->sprite = "circle_" + a.preview;
        PaintImage(img, {a.look.body.r, a.look.body.g, a.look.body.b, 0.35f});
        img->preserveAspect = true;
        // The previous figure goes first, so repeated calls do not stack figures over the picture.
        // The reference is cleared as well, in case no new figure gets built.
        if (engine::GameObject* old = model.Get()) engine::Destroy(old);
        model.Reset();
        if (previewModel) {
            if (engine::GameObject* m = previewModel(img->transform(), key)) {
                // Fits the 2.131-unit figure to 90% of the picture's height: a height of 213.1
                // gives a scale of 90.
                const float s = img->GetComponent<engine::RectTransform>()->sizeDelta.y * 0.9f / 2.131f;
                m->transform()->SetLocalScale({s, s, s});
                model = m;
            }
        }
    }
    if (const std::string nameKey = std::string("skin.") + CharacterKeyName(key); Strings::Has(nameKey))
        LocalizedText::Bind(textName.Get(), nameKey);
    else if (engine::Text* t = textName.Get())
        LocalizedText::Bind(t, {}), t->text = SkinCanvasCatalog::DisplayName(key);
    // Both prices must be zero: a skin costing no ads but some money still gets the ad button.
    const bool free = a.totalAdsToUnlock == 0 && a.totalMoneyToUnlock == 0;
    if (free) SkinCanvasCatalog::UnlockCharacter(key);
    if (auto* b = btnFree.Get()) b->SetActive(free);
    if (auto* b = btnAds.Get()) b->SetActive(!free);
    if (auto* b = btnLoseIt.Get()) b->SetActive(!free);
    return this;
}

void PopupNewCharacter::OnClickAds() {
    if (auto* ad = rewardAd.Get()) ad->Show();
}

// Without a completed video the popup stays open and the skin is not unlocked.
void PopupNewCharacter::OnRewardFinish(bool success) {
    if (!success) return;
    // One video is enough here, whatever the shop would ask.
    SkinCanvasCatalog::UnlockCharacter(characterKey);
    Close();
}

}  // namespace game
