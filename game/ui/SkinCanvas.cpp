/*
 * Runs the skin shop: opening a tab restyles the tab row and starts a routine that fills a reused
 * pool of cells, one at a time, with that tab's skins. Selections, previews and unlocks all reach
 * the stand through one method, which records the skin it holds so that selecting the same skin
 * again doesn't rebuild the model. Random unlocks draw from the active ad-locked cells, whether
 * paid with coins or a video, and coins are taken only after a cell has been credited.
 */
#include "game/ui/SkinCanvas.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/common/GameAnalytics.h"
#include "game/common/GameData.h"
#include "game/common/Strings.h"
#include "game/ui/ElementSkin.h"
#include "game/ui/SkinCanvasCatalog.h"
#include "game/ui/popup/PopupText.h"
#include "game/ui/widgets/LocalizedText.h"
#include "kit/helpers/GameHelper.h"
#include "sdk/ads/BaseShowRewardedController.h"
#include "kit/helpers/Saturating.h"

namespace game {

namespace {
size_t Index(Rarity r) {
    return static_cast<size_t>(r);
}
void Notice(const char* key) {
    if (PopupText* p = PopupText::Setup()) p->SetText(Strings::Get(key))->Show();
}
}  // namespace

// The price rises by 250 with each random unlock bought: 250 for the first, 500 for the second,
// 1000 after three.
int SkinCanvas::RandomUnlockPrice() {
    return 250 * GameData::CountUnlockRandomWithMoney() + 250;
}

// Model scale follows the stand's height, so a stand 213.1 high gives 100; with no stand it keeps
// its default of 1.
void SkinCanvas::Awake() {
    BaseBox::Awake();
    if (engine::RectTransform* stand = characterContainer.Get())
        scaleCharacter = stand->rect().height / 2.131f;
}

void SkinCanvas::Show() {
    BaseBox::Show();
    if (engine::Text* t = textUnlockRandomWithMoney.Get()) t->text = std::to_string(RandomUnlockPrice());
    ShowTab(currentTab);
}

void SkinCanvas::ShowTab(Rarity rarity) {
    currentTab = rarity;
    // Only a preview is replaced here; otherwise a tab change leaves the model on the stand alone.
    if (previewing_) {
        EndPreview();
        ShowOnStand(SkinCanvasCatalog::CurrentCharacter());
    }
    for (size_t i = 0; i < tabs.size(); ++i) {
        engine::Image* img = tabs[i].Get();
        if (!img) continue;
        const bool selected = i == Index(rarity);
        img->sprite = selected ? spriteSelectTab[i] : spriteUnselectTab[i];
        engine::RectTransform* rt = img->GetComponent<engine::RectTransform>();
        if (rt)
            engine::Tweens::AnchorPosY(
                rt, [rt] { return rt->anchoredPosition; }, [rt](engine::Vec2 p) { rt->anchoredPosition = p; },
                selected ? 50.0f : 24.0f, 0.2f);
        // The open tab's button is disabled, so tapping it again can't restart the fill.
        if (engine::Button* b = tabsButton[i].Get()) b->interactable = !selected;
    }
    // The former fill must stop first, or two routines would write different tabs' skins into the
    // same cells.
    StopCoroutine(fill_);
    fill_ = StartCoroutine(FillIn());
}

// Holds a reference into tabData and a fixed count across its waits, so the tab's list must not
// shrink while it runs.
engine::Routine SkinCanvas::FillIn() {
    const std::vector<CharacterKey>& keys = tabData[Index(currentTab)];
    const size_t n = keys.size();
    const size_t m = listElement.size();
    for (auto& e : listElement)
        if (ElementSkin* cell = e.Get()) cell->gameObject()->SetActive(false);
    // Covers both surplus cells and missing ones: 9 cells for 6 skins leaves the last 3 hidden,
    // while 6 cells for 9 skins creates 3 more.
    const size_t total = std::max(m, n);
    for (size_t i = 0; i < total; ++i) {
        if (i >= listElement.size()) {
            ElementSkin* made = elementTemplate && content ? elementTemplate(content->transform()) : nullptr;
            if (!made) {
                engine::Log::Error("SkinCanvas: no cell template");
                co_return;
            }
            listElement.emplace_back(made);
        }
        ElementSkin* cell = listElement[i].Get();
        if (!cell) continue;
        if (i >= n) {
            cell->gameObject()->SetActive(false);
            continue;
        }
        cell->gameObject()->SetActive(true);
        cell->Init(keys[i]);
        engine::Transform* t = cell->transform();
        // A reused cell may still be popping from the previous fill, and that tween would fight
        // the reset to zero.
        engine::Tweens::Kill(t);
        t->SetLocalScale({0, 0, 0});
        engine::Tweens::Scale(t, 1.0f, CELL_POP).SetEase(easeOut);
        co_await kit::GameHelper::WaitForSeconds(CELL_STAGGER);
    }
}

void SkinCanvas::SetElementSelected(ElementSkin* element) {
    if (!element) return;
    if (ElementSkin* old = elementSelected.Get(); old && old != element) old->SetFrame(false);
    elementSelected = element;
    // The preview flag and labels go even when the stand keeps its model. After a preview
    // standKey_ is the previewed skin, so selecting a different one fails the check below and
    // rebuilds the stand.
    EndPreview();
    if (engine::Text* t = textName.Get())
        LocalizedText::Bind(t, std::string("skin.") + CharacterKeyName(element->characterKey()));
    // Cells are reused across tabs, so the selected cell may show another skin by now: the stand
    // is compared with the model it holds.
    if (character.Get() && standKey_ == element->characterKey()) return;
    ShowOnStand(element->characterKey());
}

// The old model goes even when no new one can be built. standKey_ changes only on success, so it
// means something only while character is set.
void SkinCanvas::ShowOnStand(CharacterKey key) {
    if (engine::GameObject* model = character.Get()) engine::Destroy(model);
    character.Reset();
    engine::RectTransform* stand = characterContainer.Get();
    if (!stand || !shopModelTemplate) return;
    engine::GameObject* model = shopModelTemplate(stand->transform(), key);
    if (!model) return;
    model->transform()->SetLocalScale({scaleCharacter, scaleCharacter, scaleCharacter});
    character = model;
    standKey_ = key;
}

void SkinCanvas::Preview(CharacterKey key, const std::string& hintKey, const std::string& hintArg) {
    ShowOnStand(key);
    previewing_ = true;
    if (engine::Text* t = previewTag.Get()) t->gameObject()->SetActive(true);
    if (engine::Text* t = previewHint.Get()) {
        t->gameObject()->SetActive(true);
        // An empty argument means the hint takes none, so the text is bound with an empty list
        // rather than one blank entry.
        LocalizedText::Bind(t, hintKey, hintArg.empty() ? std::vector<std::string>{} : std::vector{hintArg});
    }
}

void SkinCanvas::EndPreview() {
    previewing_ = false;
    if (engine::Text* t = previewTag.Get()) t->gameObject()->SetActive(false);
    if (engine::Text* t = previewHint.Get()) t->gameObject()->SetActive(false);
}

void SkinCanvas::CelebrateUnlock(CharacterKey key) {
    EndPreview();
    ShowOnStand(key);
    if (engine::ParticleSystem* fx = unlockBurst.Get()) fx->Play();
    engine::Text* banner = unlockedBanner.Get();
    if (!banner) return;
    engine::Transform* t = banner->transform();
    // The pop runs on the transform and the fade on the text, so each is killed separately; a fade
    // left from an earlier unlock would otherwise hide this banner early.
    engine::Tweens::Kill(t);
    engine::Tweens::Kill(banner);
    banner->gameObject()->SetActive(true);
    // The previous fade ended at alpha 0 and left the banner active, so opacity has to be restored
    // here.
    banner->color.a = 1;
    t->SetLocalScale({0.2f, 0.2f, 0.2f});
    engine::Tweens::Scale(t, 1.0f, 0.35f).SetEase(easeOut);
    engine::Tweens::Fade(
        banner, [banner] { return banner->color; }, [banner](engine::Color c) { banner->color = c; }, 0, 0.4f)
        .SetDelay(UNLOCK_SHOW);
}

// Uses the same test as UnlockRandom. Cells that the running fill has not reached are inactive and
// don't count.
bool SkinCanvas::HasRandomCandidate() const {
    for (auto& e : listElement) {
        const ElementSkin* cell = e.Get();
        if (cell && cell->LockWithAds && cell->gameObject()->activeInHierarchy()) return true;
    }
    return false;
}

void SkinCanvas::OfferRandomVideo() {
    // A video watched for nothing is a video taken from the player: say so before, not after.
    if (!HasRandomCandidate()) {
        Notice(MORE_LEVELS);
        return;
    }
    if (auto* ad = randomAd.Get()) ad->Show();
}

// Credits one ad to a randomly picked candidate through its cell; false means nothing was credited
// and the player has been told.
bool SkinCanvas::UnlockRandom() {
    std::vector<ElementSkin*> candidates;
    for (auto& e : listElement) {
        ElementSkin* cell = e.Get();
        if (cell && cell->LockWithAds && cell->gameObject()->activeInHierarchy()) candidates.push_back(cell);
    }
    if (candidates.empty()) {
        Notice(MORE_LEVELS);
        return false;
    }
    // The index relies on Range leaving out its upper bound.
    ElementSkin* pick =
        candidates[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
    engine::Log::Debug(std::string("unlock random: ") + CharacterKeyName(pick->characterKey()));
    pick->AddAd();
    return true;
}

void SkinCanvas::UnlockRandomWithAd(bool success) {
    if (!success) return;
    if (!UnlockRandom())
        engine::Log::Warning(
            "WARNING: SkinCanvas: a random-unlock video finished with no skin "
            "left to credit");
}

// The price is read once, before the purchase count goes up, so the charge and the analytics entry
// agree. With two earlier purchases it charges 750, and the label then shows 1000.
void SkinCanvas::UnlockRandomWithMoney() {
    const int price = RandomUnlockPrice();
    if (GameData::Money() < price) {
        Notice(NOT_ENOUGH_MONEY);
        return;
    }
    // Leaving here before any money moves keeps a purchase with no candidate free.
    if (!UnlockRandom()) return;
    GameData::SetMoney(kit::SaturatingAdd(GameData::Money(), -price));
    GameData::SetCountUnlockRandomWithMoney(kit::SaturatingAdd(GameData::CountUnlockRandomWithMoney(), 1));
    if (engine::Text* t = textUnlockRandomWithMoney.Get()) t->text = std::to_string(RandomUnlockPrice());
    GameAnalytics::LogSpendVirtualCurrency("unlock_random", price);
}

}  // namespace game
