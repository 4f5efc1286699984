/*
 * Draws one shop cell from the catalog and the saved character data, and handles taps on it. Init
 * stores the key and Refresh picks one of three looks: unlocked, locked by level, or collecting
 * videos. A tap wears an unlocked skin; a locked one is previewed on the shop's stand, then
 * answered with a notice or a rewarded video. A successful video ends in AddAd, which saves the
 * count, may unlock the skin, flashes the frame and refreshes the cell.
 */
#include "game/ui/ElementSkin.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/common/GameData.h"
#include "game/common/Strings.h"
#include "game/ui/SkinCanvas.h"
#include "game/ui/SkinCanvasCatalog.h"
#include "game/ui/popup/PopupText.h"
#include "game/ui/widgets/LocalizedText.h"
#include "kit/helpers/GameHelper.h"
#include "kit/helpers/Saturating.h"
#include "sdk/ads/BaseShowRewardedController.h"

namespace game {

void ElementSkin::Init(CharacterKey key) {
    key_ = key;
    // Until this is set, Refresh and OnClick return early, so a cell without a skin never draws or
    // reacts with the default key_.
    hasData_ = true;
    Refresh();
}

void ElementSkin::Refresh() {
    if (!hasData_) return;
    const CharacterAsset& a = SkinCanvasCatalog::Asset(key_);
    const CharacterData& d = SkinCanvasCatalog::GetCharacterData(key_);
    engine::Image* img = icon.Get();
    const std::string iconSprite = "round_" + a.icon;
    const engine::Color backdrop{a.look.body.r, a.look.body.g, a.look.body.b, 0.25f};
    auto show = [](const engine::Ref<engine::GameObject>& g, bool on) {
        if (auto* o = g.Get()) o->SetActive(on);
    };
    const bool levelLocked = !SkinCanvasCatalog::IsUnlocked(key_) && GameData::Level() - 1 < a.levelToUnlock;
    if (engine::Text* q = questionLabel.Get()) q->gameObject()->SetActive(levelLocked);
    ShowLook(!levelLocked);
    if (SkinCanvasCatalog::IsUnlocked(key_)) {
        // Each of the three branches sets LockWithAds, because a cell can change state between
        // refreshes; it is true only while videos are what the skin waits for.
        LockWithAds = false;
        if (img) {
            img->sprite = iconSprite;
            img->color = backdrop;
        }
        if (auto* b = banner.Get()) b->gameObject()->SetActive(false);
    } else if (GameData::Level() - 1 < a.levelToUnlock) {
        LockWithAds = false;
        if (img) {
            img->sprite = questionMark;
            img->color = colorQuestion;
        }
        if (auto* b = banner.Get()) b->gameObject()->SetActive(true);
        show(groupAds, false);
        show(groupLevelUnlock, true);
        LocalizedText::Bind(mimimuLevelTOUnlock.Get(), "common.level", {std::to_string(a.levelToUnlock)});
    } else {
        LockWithAds = true;
        if (img) {
            img->sprite = iconSprite;
            img->color = backdrop;
        }
        if (auto* b = banner.Get()) b->gameObject()->SetActive(true);
        show(groupLevelUnlock, false);
        show(groupAds, true);
        if (engine::Text* t = coutAdsToUnlock.Get())
            t->text = Strings::Format("shop.ads_count", d.countAdsWatched, a.totalAdsToUnlock);
    }
    // For the worn skin this also reports the cell to the shop as the selected one, through
    // SetFrame.
    SetFrame(SkinCanvasCatalog::CurrentCharacter() == key_);
}

void ElementSkin::ShowLook(bool on) {
    // The look is kept between refreshes and rebuilt only when the cell has been given another
    // key. It is created the first time it has to be visible, so a cell that stays level-locked
    // never builds one; later calls just toggle it.
    if (look_.Get() && lookKey_ != key_) {
        engine::Destroy(look_.Get());
        look_.Reset();
    }
    if (on && !look_.Get() && iconLook && icon) {
        look_ = iconLook(icon->transform(), key_);
        lookKey_ = key_;
    }
    if (engine::GameObject* l = look_.Get()) l->SetActive(on);
}

void ElementSkin::SetFrame(bool isSelected) {
    if (engine::Image* f = frame.Get()) {
        f->sprite = isSelected ? frameYellow : frameBlue;
        f->color = isSelected ? colorYellow : colorBlue;
    }
    // Only a selected cell goes on to the shop; clearing a frame leaves the shop's selection
    // alone.
    if (!isSelected) return;
    if (SkinCanvas* shop = SkinCanvas::Setup()) shop->SetElementSelected(this);
}

namespace {
void Notice(const char* key) {
    if (PopupText* notice = PopupText::Setup()) notice->SetText(Strings::Get(key))->Show();
}
}  // namespace

void ElementSkin::OnClick() {
    if (!hasData_) return;
    // Tapping the worn skin changes no data; its only effect is to end a preview.
    if (SkinCanvasCatalog::CurrentCharacter() == key_) {
        // Back from a preview: the stand shows the worn skin again.
        if (SkinCanvas* shop = SkinCanvas::Setup(); shop && shop->IsPreviewing())
            shop->SetElementSelected(this);
        return;
    }
    const CharacterAsset& a = SkinCanvasCatalog::Asset(key_);
    if (SkinCanvasCatalog::IsUnlocked(key_)) {
        SkinCanvasCatalog::ChangeCurrentCharacter(key_);
        // The key is now the current character, so this Refresh turns the frame yellow and passes
        // the cell to the shop through SetFrame.
        Refresh();
        return;
    }
    SkinCanvas* shop = SkinCanvas::Setup();
    const CharacterData& d = SkinCanvasCatalog::GetCharacterData(key_);
    const bool levelLocked = GameData::Level() < a.levelToUnlock;
    // A locked skin is shown on the stand first, so the player sees what the unlock gives.
    if (shop) {
        // The level is tested before rarity, so an epic skin below its level asks for levels
        // first. In the video case the text gets the number still missing: 5 needed and 2 watched
        // gives 3, and the clamp keeps it from going below 0.
        if (levelLocked)
            shop->Preview(key_, "shop.locked_level", std::to_string(a.levelToUnlock));
        else if (a.rarity == Rarity::Epic)
            shop->Preview(key_, SkinCanvas::EPIC_LOCKED);
        else
            shop->Preview(key_, "shop.locked_ads",
                          std::to_string(std::max(0, a.totalAdsToUnlock - d.countAdsWatched)));
    }
    // Same order of cases as the preview above, so the notice matches the text on the stand. The
    // video is offered only to a skin that is past its level and not epic.
    if (levelLocked) {
        Notice(SkinCanvas::MORE_LEVELS);
    } else if (a.rarity == Rarity::Epic) {
        // Past its levels an epic skin still takes no video of its own: only the random draw.
        Notice(SkinCanvas::EPIC_LOCKED);
    } else if (auto* ad = rewardAd.Get()) {
        ad->Show();
    }
}

void ElementSkin::OnRewardedClose(bool success) {
    // A video closed without success leaves the count as it was.
    if (success) AddAd();
}

void ElementSkin::AddAd() {
    CharacterData& d = SkinCanvasCatalog::GetCharacterData(key_);
    // d is a reference into the character data, so the increment must come before the save below.
    // Saving happens on every video, which keeps partial progress such as 2 of 5.
    d.countAdsWatched = kit::SaturatingAdd(d.countAdsWatched, 1);
    GameData::SaveCharacterDatas();
    // With 3 needed, the third video brings the count to 3 and unlocks here. The skin is unlocked
    // first, then worn, then celebrated.
    if (d.countAdsWatched >= SkinCanvasCatalog::Asset(key_).totalAdsToUnlock) {
        SkinCanvasCatalog::UnlockCharacter(key_);
        SkinCanvasCatalog::ChangeCurrentCharacter(key_);
        if (SkinCanvas* shop = SkinCanvas::Setup()) shop->CelebrateUnlock(key_);
    }
    // The new count or unlocked look appears only after the flash, when the coroutine calls
    // Refresh.
    StartCoroutine(FlashThenRefresh());
}

// Blinks yellow and blue three times, two steps of 0.1 s each, about 0.6 s in all. The frame
// reference is read again after each wait because the image may be gone by then.
engine::Routine ElementSkin::FlashThenRefresh() {
    for (int i = 0; i < 3; ++i) {
        if (engine::Image* f = frame.Get()) {
            f->sprite = frameYellow;
            f->color = colorYellow;
        }
        co_await kit::GameHelper::WaitForSeconds(FLASH_STEP);
        if (engine::Image* f = frame.Get()) {
            f->sprite = frameBlue;
            f->color = colorBlue;
        }
        co_await kit::GameHelper::WaitForSeconds(FLASH_STEP);
    }
    // The loop always ends on blue; this restores yellow if the skin is now the worn one.
    Refresh();
}

}  // namespace game
