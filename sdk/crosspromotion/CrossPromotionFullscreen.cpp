/*
 * Builds a promoted app's card in code and tears it down through the engine's destroy callback.
 * Show claims the hub's slot, makes the canvas and records its component in g_shown, through which
 * later calls to Show, IsShown and Close find the open card. Close only destroys the canvas
 * object; giving back the slot, ending the overlay's notice and calling onClosed are left to
 * OnDestroy, so each way of closing ends the same.
 */
#include "sdk/crosspromotion/CrossPromotionFullscreen.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/ads/AdOverlayView.h"
#include "sdk/ads/AdsMediationController.h"
#include "sdk/crosspromotion/HBTVideoAdController.h"
#include "sdk/util/SdkText.h"

namespace sdk {
namespace {

constexpr const char* FORMAT = "cross_promotion";
constexpr const char* NETWORK = "house";
engine::Ref<CrossPromotionFullscreen> g_shown;

// Both anchors sit on one point, so size is the rect's full size and pos is its offset from that
// point.
engine::RectTransform* Place(engine::Transform* parent, const char* name, engine::Vec2 anchor,
                             engine::Vec2 pos, engine::Vec2 size) {
    auto* rt = engine::GameObject::Create(name, parent)->AddComponent<engine::RectTransform>();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return rt;
}

engine::Text* Label(engine::RectTransform* rt, const char* text, int size, engine::Color color) {
    engine::GameObject* go = engine::GameObject::Create("Label", rt->transform());
    go->AddComponent<engine::RectTransform>()->Stretch();
    auto* t = go->AddComponent<engine::Text>();
    t->text = text;
    t->fontSize = size;
    t->color = color;
    t->alignment = engine::TextAnchor::MiddleCenter;
    return t;
}

}  // namespace

engine::GameObject* CrossPromotionFullscreen::Show(const std::string& placement,
                                                   std::function<void()> onClosed) {
    // A second call leaves the open card as it is: the new placement and onClosed are dropped.
    if (CrossPromotionFullscreen* up = g_shown.Get()) return up->gameObject();
    AdsMediationController* hub = AdsMediationController::Instance();
    if (hub && !hub->ClaimFullscreen("cross promotion", placement)) return nullptr;

    engine::GameObject* canvas = engine::GameObject::Create(CANVAS);
    canvas->AddComponent<engine::Canvas>()->SetSortingOrder(AdOverlayView::SORTING_ORDER - 2);
    auto* self = canvas->AddComponent<CrossPromotionFullscreen>();
    self->placement_ = placement;
    self->onClosed_ = std::move(onClosed);
    // Without a hub the card still opens but holds no slot, and claimed_ keeps OnDestroy from
    // releasing one it never took.
    self->claimed_ = hub != nullptr;
    g_shown = self;

    // The shade covers every screen below, so no tap reaches them.
    auto* shade = engine::GameObject::Create("Shade", canvas->transform());
    shade->AddComponent<engine::RectTransform>()->Stretch();
    shade->AddComponent<engine::Image>()->color = {0.02f, 0.03f, 0.08f, 0.92f};

    // 900 by 1600 is 2.5 times the controller's 360 by 640 video, so the card keeps the picture's
    // proportions.
    engine::RectTransform* card = Place(canvas->transform(), CARD, {0.5f, 0.5f}, {0, -20}, {900, 1600});
    card->gameObject()->AddComponent<HBTVideoAdController>()->placement_ = placement;
    // The controller's dark band takes the lowest 260 units of the card; a tag 60 high centred at
    // 310 spans 280 to 340, just above it.
    engine::RectTransform* tag = Place(card->transform(), "Tag", {0, 0}, {90, 310}, {120, 60});
    auto* tagImage = tag->gameObject()->AddComponent<engine::Image>();
    tagImage->color = {1.0f, 0.80f, 0.10f, 1};
    tagImage->sprite = "round_tag";
    SdkLabel::Bind(Label(tag, "", 40, {0.10f, 0.11f, 0.16f, 1}), "sdk.ad.tag");

    engine::RectTransform* close = Place(canvas->transform(), CLOSE, {1, 1}, {-90, -90}, {120, 120});
    auto* closeImage = close->gameObject()->AddComponent<engine::Image>();
    closeImage->color = {0.25f, 0.27f, 0.35f, 1};
    closeImage->sprite = "round_button";
    close->gameObject()->AddComponent<engine::Button>()->onClick.AddListener(close, [] { Close(); });
    Label(close, "X", 50, {1, 1, 1, 1});

    AdOverlayView::Notify(true, {FORMAT, NETWORK, "", placement});
    return canvas;
}

bool CrossPromotionFullscreen::IsShown() {
    return g_shown.Get() != nullptr;
}

void CrossPromotionFullscreen::Close() {
    if (CrossPromotionFullscreen* up = g_shown.Get()) engine::Destroy(up->gameObject());
}

void CrossPromotionFullscreen::OnDestroy() {
    // The reference and the slot are given up before the callback runs, so an onClosed that calls
    // Show again can open a new card.
    if (g_shown.Get() == this) g_shown.Reset();
    if (claimed_)
        if (AdsMediationController* hub = AdsMediationController::Instance()) hub->ReleaseFullscreen();
    claimed_ = false;
    AdOverlayView::Notify(false, {FORMAT, NETWORK, "", placement_});
    if (auto cb = std::move(onClosed_)) cb();
}

}  // namespace sdk
