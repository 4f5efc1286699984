#include "game/ads/CrossPromotionCard.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "sdk/crosspromotion/HBTVideoAdController.h"

namespace game {
namespace {
engine::Ref<engine::GameObject> g_shown;
}

engine::GameObject* CrossPromotionCard::Show() {
    if (engine::GameObject* up = g_shown.Get()) return up;
    engine::GameObject* canvas = engine::GameObject::Create(CANVAS);
    g_shown = engine::Ref<engine::GameObject>(canvas);
    canvas->AddComponent<engine::Canvas>()->SetSortingOrder(SORTING_ORDER);
    auto* shade = engine::GameObject::Create("Shade", canvas->transform());
    shade->AddComponent<engine::RectTransform>()->Stretch();
    shade->AddComponent<engine::Image>()->color = {0.02f, 0.03f, 0.08f, 0.8f};
    auto* card = engine::GameObject::Create("CrossPromo", canvas->transform());
    auto* rt = card->AddComponent<engine::RectTransform>();
    rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
    rt->sizeDelta = {900, 1600};
    card->AddComponent<sdk::HBTVideoAdController>()->_placement = "home";
    return canvas;
}

}  // namespace game
