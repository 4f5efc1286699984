#include "game/ui/SkinCanvas.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/common/GameAnalytics.h"
#include "game/common/GameData.h"
#include "game/ui/ElementSkin.h"
#include "game/ui/SkinCanvasCatalog.h"
#include "game/ui/popup/PopupText.h"
#include "kit/helpers/GameHelper.h"

namespace game {

namespace {
size_t Index(Rarity r) {
    return static_cast<size_t>(r);
}
void Notice(const char* text) {
    if (PopupText* p = PopupText::Setup()) p->SetText(text)->Show();
}
}  // namespace

int SkinCanvas::RandomUnlockPrice() {
    return 250 * GameData::CountUnlockRandomWithMoney() + 250;
}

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
        if (engine::Button* b = tabsButton[i].Get()) b->interactable = !selected;
    }
    StopCoroutine(_fill);
    _fill = StartCoroutine(FillIn());
}

engine::Routine SkinCanvas::FillIn() {
    const std::vector<CharacterKey>& keys = tabData[Index(currentTab)];
    const size_t n = keys.size();
    const size_t m = listElement.size();
    for (auto& e : listElement)
        if (ElementSkin* cell = e.Get()) cell->gameObject()->SetActive(false);
    const size_t total = std::max(m, n);
    for (size_t i = 0; i < total; ++i) {
        if (i >= listElement.size()) {
            ElementSkin* made = elementTemplate && content ? elementTemplate(content->transform()) : nullptr;
            if (!made) {
                engine::Log::Error("<color=red>SkinCanvas: no cell template</color>");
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
    if (engine::Text* t = textName.Get()) t->text = SkinCanvasCatalog::DisplayName(element->characterKey());
    // Cells are reused across tabs, so the selected cell may show another skin by now: the stand
    // is compared with the model it holds.
    if (character.Get() && _standKey == element->characterKey()) return;
    if (engine::GameObject* model = character.Get()) engine::Destroy(model);
    character.Reset();
    engine::RectTransform* stand = characterContainer.Get();
    if (!stand || !shopModelTemplate) return;
    engine::GameObject* model = shopModelTemplate(stand->transform(), element->characterKey());
    if (!model) return;
    model->transform()->SetLocalScale({scaleCharacter, scaleCharacter, scaleCharacter});
    character = model;
    _standKey = element->characterKey();
}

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
    ElementSkin* pick =
        candidates[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
    engine::Log::Info(std::string("unlock random: ") + CharacterKeyName(pick->characterKey()));
    pick->AddAd();
    return true;
}

void SkinCanvas::UnlockRandomWithAd(bool success) {
    if (success) UnlockRandom();
}

void SkinCanvas::UnlockRandomWithMoney() {
    const int price = RandomUnlockPrice();
    if (GameData::Money() < price) {
        Notice(NOT_ENOUGH_MONEY);
        return;
    }
    if (!UnlockRandom()) return;
    GameData::SetMoney(GameData::Money() - price);
    GameData::SetCountUnlockRandomWithMoney(GameData::CountUnlockRandomWithMoney() + 1);
    if (engine::Text* t = textUnlockRandomWithMoney.Get()) t->text = std::to_string(RandomUnlockPrice());
    GameAnalytics::LogSpendVirtualCurrency("unlock_random", price);
}

}  // namespace game
