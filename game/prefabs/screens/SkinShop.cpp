/*
 * Builds the skin shop screen in code and registers its builder under SkinCanvas::RESOURCE.
 * BuildShop lays out the background, header, figure stand, rarity tabs, grid panel and the two
 * random-unlock buttons, and stores in SkinCanvas the pointers it works with at run time. The grid
 * is left empty here: the screen receives the Cell function as its element builder, and a cell in
 * turn receives CellIcon, which scales a SkinFigure. Taps reach SkinCanvas and ElementSkin through
 * onClick listeners, while ad results come back later through onRewardedAdsClosed.
 */
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/prefabs/screens/ScreenAds.h"
#include "game/prefabs/screens/ScreenLayouts.h"
#include "game/prefabs/screens/SkinFigure.h"
#include "game/prefabs/ui/UiKit.h"
#include "game/ui/ElementSkin.h"
#include "game/ui/SkinCanvas.h"
#include "game/ui/SkinCanvasCatalog.h"
#include "game/ui/widgets/GridLayoutAuto.h"
#include "game/ui/widgets/UpdateResource.h"
#include "kit/ui/ButtonMaster.h"
#include "sdk/ads/BaseShowRewardedController.h"

namespace game {
namespace {

using engine::Color;
using engine::Transform;
using engine::Vec2;
using Size = UiKit::TextSize;
using Style = UiKit::ButtonStyle;
using Icon = UiKit::IconKind;

// Shared by the cell frame and by both layout components in BuildShop, so a new size needs
// changing only here. The parts inside a cell mix sizes derived from it with fixed ones such as
// the 170-unit icon, which have to be checked by hand.
constexpr Vec2 CELL{280, 300};

// Decoration that lets taps through: Box leaves raycastTarget as it is, so it is turned off here
// to let the tap reach the button on the frame behind.
engine::Image* Part(Transform* parent, const char* name, Vec2 pos, Vec2 size, Color c,
                    const char* sprite = "") {
    engine::Image* img = UiKit::Box(parent, name, pos, size, c, sprite);
    img->raycastTarget = false;
    return img;
}

// The whole figure, not a face token: the silhouettes are what tells the skins apart.
engine::GameObject* CellIcon(Transform* parent, CharacterKey key) {
    // The factor is 160 / 2.131, about 75.1, which turns the 2.131-unit figure into one 160 units
    // tall, just under the 170-unit disc that Cell draws. Both axes share it, so the proportions
    // hold.
    engine::GameObject* f = SkinFigure(parent, key);
    constexpr float FIT = 160.0f / 2.131f;
    f->transform()->SetLocalScale({FIT, FIT, 1});
    return f;
}

// Builds one blank grid cell and fills the pointers ElementSkin needs; no skin is chosen here, so
// the texts are starting values. The frame image is the tap target and carries both the
// ElementSkin and the button.
ElementSkin* Cell(Transform* parent) {
    engine::Image* frame = UiKit::Box(parent, "Cell", {}, CELL, {0.30f, 0.42f, 0.80f, 1}, "round_frame_blue");
    engine::GameObject* go = frame->gameObject();
    auto* cell = go->AddComponent<ElementSkin>();
    cell->frame = frame;
    Part(go->transform(), "Inset", {0, 0}, {CELL.x - 24, CELL.y - 24}, UiKit::PanelInset, "round_panel");
    cell->icon = Part(go->transform(), "Icon", {0, 26}, {170, 170}, {1, 1, 1, 1}, "circle");
    cell->questionLabel = UiKit::Label(go->transform(), "Question", "?", UiKit::TextSize::Title, {0, 26},
                                       {170, 170}, UiKit::PanelFill);
    // Replaces the 80 that TextSize::Title set inside Label, so this line has to follow the Label
    // call.
    cell->questionLabel->fontSize = 120;
    cell->iconLook = &CellIcon;

    // Centred at -96 and 84 tall, the banner spans -138 to -54, so its lower edge lines up with
    // that of the 276-unit inset.
    engine::Image* banner = Part(go->transform(), "Banner", {0, -96}, {CELL.x - 24, 84},
                                 {0.05f, 0.06f, 0.12f, 0.85f}, "round_panel");
    cell->banner = banner;
    // The ad counter and the level lock are two groups of the same size and centre on the banner.
    // They would overprint each other if both were active, which is why the cell keeps a separate
    // object for each.
    engine::RectTransform* ads = UiKit::Element(banner->transform(), "Ads", {}, {CELL.x - 24, 84});
    UiKit::Icon(ads->transform(), "Icon", Icon::Video, {-70, 0}, 52);
    cell->coutAdsToUnlock = UiKit::Label(ads->transform(), "Count", "0/0", Size::Small, {34, 0}, {150, 70});
    cell->groupAds = ads->gameObject();
    engine::RectTransform* lvl = UiKit::Element(banner->transform(), "LevelLock", {}, {CELL.x - 24, 84});
    UiKit::Icon(lvl->transform(), "Icon", Icon::Lock, {-86, 0}, 48, UiKit::TextMuted);
    cell->mimimuLevelTOUnlock = UiKit::Label(lvl->transform(), "Level", "", Size::Tiny, {30, 0}, {180, 70});
    cell->groupLevelUnlock = lvl->gameObject();

    auto* button = go->AddComponent<kit::ButtonMaster>();
    button->onClick.AddListener(cell, [cell] { cell->OnClick(); });
    // Rewarded can return null. The cell then keeps its default rewardAd and gets no close
    // listener, so ElementSkin has to cope with having no ad.
    if (sdk::BaseShowRewardedController* ad = ScreenAds::Rewarded(go, "skin_cell")) {
        cell->rewardAd = ad;
        ad->onRewardedAdsClosed.AddListener(cell, [cell](bool ok) { cell->OnRewardedClose(ok); });
    }
    return cell;
}

engine::GameObject* BuildShop(Transform* parent) {
    // The false marks this as a full screen and not a popup. The root comes back inactive and
    // stays so while the parts are attached.
    auto* box = UiKit::NewScreen<SkinCanvas>(parent, SkinCanvas::RESOURCE, false);
    Transform* root = box->transform();
    // An opaque backdrop in place of the half-transparent Dim that popups use.
    engine::Image* bg = UiKit::Stretch(root, "Bg")->gameObject()->AddComponent<engine::Image>();
    bg->color = {0.07f, 0.09f, 0.16f, 1};

    auto* back = UiKit::Button(root, "Back", "", Style::Secondary, {100, -100}, UiKit::SmallButtonSize);
    // Button anchors to the parent's centre, so the anchor is moved to the top left corner
    // afterwards and {100, -100} counts from there. With a 120-unit button that leaves 40 units to
    // both edges.
    back->GetComponent<engine::RectTransform>()->anchorMin =
        back->GetComponent<engine::RectTransform>()->anchorMax = {0, 1};
    UiKit::Icon(back->transform(), "Icon", Icon::Home, {}, 72);
    back->onClick.AddListener(box, [box] { box->Close(); });
    engine::Text* title =
        UiKit::Caption(root, "Title", "shop.title", Size::Title, {0, -100}, {500, 110}, UiKit::Accent);
    title->GetComponent<engine::RectTransform>()->anchorMin =
        title->GetComponent<engine::RectTransform>()->anchorMax = {0.5f, 1};
    engine::Image* coins =
        UiKit::Box(root, "Coins", {-190, -100}, {300, 96}, UiKit::PanelFill, "round_panel");
    coins->raycastTarget = false;
    // Anchored to the top right corner: the centre is 190 units in and half the width is 150,
    // which leaves the same 40-unit edge as the back button.
    coins->GetComponent<engine::RectTransform>()->anchorMin =
        coins->GetComponent<engine::RectTransform>()->anchorMax = {1, 1};
    UiKit::Icon(coins->transform(), "CoinIcon", Icon::Coin, {-100, 0}, 64);
    UiKit::Label(coins->transform(), "Value", "0", Size::Body, {36, 0}, {190, 80}, UiKit::Accent)
        ->gameObject()
        ->AddComponent<UpdateResource>();

    engine::Image* stand = UiKit::Panel(root, "Stand", {0, 520}, {620, 520}, UiKit::PanelFill);
    stand->raycastTarget = false;
    Part(stand->transform(), "Floor", {0, -200}, {420, 60}, UiKit::PanelInset, "circle");
    box->characterContainer = UiKit::Element(stand->transform(), "Model", {0, 10}, {400, 440});
    box->textName =
        UiKit::Label(stand->transform(), "Name", "", Size::Body, {0, -225}, {600, 80}, UiKit::Accent);
    box->textName->raycastTarget = false;
    // The screen gets the builder function, not a finished figure, so it can make one for
    // whichever skin is on show.
    box->shopModelTemplate = &SkinFigure;
    engine::Text* tag = UiKit::Caption(stand->transform(), "PreviewTag", "shop.preview", Size::Small,
                                       {0, 220}, {560, 60}, UiKit::Accent);
    // The tag, the hint and the unlocked banner start hidden, and the screen holds their pointers
    // to switch them on. The hint also lies almost exactly over the skin's name.
    tag->gameObject()->SetActive(false);
    box->previewTag = tag;
    engine::Text* hint = UiKit::Caption(stand->transform(), "PreviewHint", "shop.locked_level", Size::Small,
                                        {0, -220}, {600, 60});
    hint->gameObject()->SetActive(false);
    box->previewHint = hint;
    engine::Text* unlocked = UiKit::Caption(stand->transform(), "Unlocked", "shop.unlocked", Size::Title,
                                            {0, 140}, {600, 120}, UiKit::Accent);
    unlocked->gameObject()->SetActive(false);
    box->unlockedBanner = unlocked;
    engine::GameObject* burstGo = engine::GameObject::Create("UnlockBurst", stand->transform());
    auto* burst = burstGo->AddComponent<engine::ParticleSystem>(64);
    // One-shot effect: without looping or playOnAwake it waits to be played, and with rateOverTime
    // at 0 its particles come from the single burst of 40 at time 0.
    burst->looping = false;
    burst->playOnAwake = false;
    burst->duration = 0.8f;
    burst->rateOverTime = 0;
    burst->bursts = {{0, 40}};
    burst->shape = engine::ParticleSystem::Shape::Circle;
    burst->startLifetime = {0.6f, 1.0f};
    burst->startSpeed = {2, 5};
    burst->startSize = {0.15f, 0.35f};
    burst->startColorMin = UiKit::Accent;
    burst->startColorMax = {1, 1, 1, 1};
    burst->colorOverLifeEnd = {1, 1, 1, 0};
    using G = engine::ParticleSystem::Glyph;
    burst->rowGlyphs = {G::Star, G::Diamond, G::Circle, G::Star};
    box->unlockBurst = burst;

    // Tabs sit in a bar; the open one rises.
    engine::RectTransform* tabBar = UiKit::Element(root, "Tabs", {0, 170}, {960, 110});
    // The three arrays share one index, which is also cast to Rarity below, so their order has to
    // follow that enum's values.
    const char* names[] = {"Common", "Rare", "Epic"};
    const char* labels[] = {"shop.tab.common", "shop.tab.rare", "shop.tab.epic"};
    const Color tints[] = {UiKit::Secondary, UiKit::Video, UiKit::Accent};
    for (size_t i = 0; i < 3; ++i) {
        // The centres fall at -320, 0 and 320; at 300 units wide the tabs leave gaps of 20 and
        // span 940 of the bar's 960.
        engine::Image* tab =
            UiKit::Box(tabBar->transform(), std::string("Tab") + names[i],
                       {-320.0f + 320.0f * static_cast<float>(i), 24}, {300, 110}, tints[i], "round_tab");
        auto* rt = tab->GetComponent<engine::RectTransform>();
        // Anchored to the bar's bottom edge, so y 24 is measured from there. That edge is at 115,
        // which puts the tab's centre at 139 and its foot at 84, 6 units below the top of the grid
        // panel at 90, so no gap shows between them.
        rt->anchorMin = rt->anchorMax = {0.5f, 0};
        UiKit::Caption(tab->transform(), "Label", labels[i], Size::Small, {}, {280, 100})->raycastTarget =
            false;
        auto* b = tab->gameObject()->AddComponent<kit::ButtonMaster>();
        box->tabs[i] = tab;
        box->tabsButton[i] = b;
        box->spriteSelectTab[i] = "round_tab_selected";
        box->spriteUnselectTab[i] = "round_tab";
        // The key list of a rarity is fetched while the screen is built, not when its tab is
        // tapped.
        box->tabData[i] = SkinCanvasCatalog::KeysOfRarity(static_cast<Rarity>(i));
    }
    // Wired outside the loop because the tabs call different methods; the index here has to match
    // the order of the arrays above.
    box->tabsButton[0]->onClick.AddListener(box, [box] { box->OnClickCommon(); });
    box->tabsButton[1]->onClick.AddListener(box, [box] { box->OnClickRare(); });
    box->tabsButton[2]->onClick.AddListener(box, [box] { box->OnClickEpic(); });

    engine::Image* area = UiKit::Panel(root, "Grid", {0, -260}, {1000, 700}, UiKit::PanelFill);
    area->raycastTarget = false;
    engine::RectTransform* content = UiKit::Element(area->transform(), "Content", {0, 0}, {1000, 660});
    auto* grid = content->gameObject()->AddComponent<engine::GridLayoutGroup>();
    grid->cellSize = CELL;
    grid->padding.top = 20;
    grid->childAlignment = engine::TextAnchor::UpperLeft;
    auto* autoGrid = content->gameObject()->AddComponent<GridLayoutAuto>();
    // Has to equal grid->cellSize, since both components work on the same content.
    autoGrid->cellSize = CELL;
    autoGrid->grid = grid;
    autoGrid->referent = content;
    box->content = content->gameObject();
    box->elementTemplate = &Cell;

    auto* money = UiKit::Button(root, "RandomMoney", "", Style::Primary, {-250, -770}, {460, 150});
    UiKit::Caption(money->transform(), "Caption", "shop.random", Size::Tiny, {0, 36}, {400, 50})
        ->raycastTarget = false;
    UiKit::Icon(money->transform(), "Coin", Icon::Coin, {-60, -22}, 54);
    box->textUnlockRandomWithMoney =
        UiKit::Label(money->transform(), "Price", "250", Size::Body, {40, -22}, {200, 70}, UiKit::Accent);
    money->onClick.AddListener(box, [box] { box->UnlockRandomWithMoney(); });
    auto* video = UiKit::Button(root, "RandomAd", "", Style::Video, {250, -770}, {460, 150});
    UiKit::Caption(video->transform(), "Caption", "shop.random", Size::Tiny, {0, 36}, {400, 50})
        ->raycastTarget = false;
    UiKit::Icon(video->transform(), "Icon", Icon::Video, {0, -22}, 64);
    // The ad path takes two steps: the tap calls OfferRandomVideo, and UnlockRandomWithAd runs
    // when the ad closes. It is called with ok false as well, so it must check the flag. With a
    // null ad neither listener is added.
    if (sdk::BaseShowRewardedController* ad = ScreenAds::Rewarded(video->gameObject(), "unlock_random")) {
        ad->onRewardedAdsClosed.AddListener(box, [box](bool ok) { box->UnlockRandomWithAd(ok); });
        box->randomAd = ad;
        video->onClick.AddListener(box, [box] { box->OfferRandomVideo(); });
    }
    // Comes last because it gathers the images and labels for the fade, and parts added afterwards
    // would be missed.
    UiKit::FinishScreen(box);
    return box->gameObject();
}

}  // namespace

void RegisterSkinShop() {
    engine::Resources::Register(SkinCanvas::RESOURCE, &BuildShop);
}

}  // namespace game
