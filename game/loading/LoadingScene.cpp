/*
 * Builds the objects of the loading scene in code. Services that others look up through Instance()
 * come first, then a canvas with the background, title, progress bar and percent label. The
 * Loading component goes on the canvas last and is handed the slider, label and ad controller it
 * drives.
 */
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/ads/SDKInitializer.h"
#include "game/ads/ShowAoaController.h"
#include "game/controllers/SkinController.h"
#include "game/loading/Loading.h"
#include "game/prefabs/ui/UiKit.h"
#include "kit/events/EventDispatcher.h"
#include "kit/helpers/WorldTimeAPI.h"
#include "sdk/config/HarbitonSDK.h"

namespace game {

void BuildLoadingScene() {
    // Process-wide pieces first: the bus, the world clock, the SDK root and the skin catalogue,
    // which the first-launch gift needs and the game scene keeps using.
    kit::EventDispatcher::Instance();
    if (!kit::WorldTimeAPI::Instance())
        engine::GameObject::Create("WorldTimeAPI")->AddComponent<kit::WorldTimeAPI>();
    engine::GameObject::Create("HarbitonSDK")->AddComponent<sdk::HarbitonSDK>();
    // The check lets the scene be built again without a second catalogue, since DontDestroyOnLoad
    // carries the first one through scene changes.
    if (!SkinController::Instance()) {
        engine::GameObject* skins = engine::GameObject::Create("SkinController");
        skins->AddComponent<SkinController>();
        engine::DontDestroyOnLoad(skins);
    }
    engine::GameObject::Create("SDKInitializer")->AddComponent<SDKInitializer>();

    engine::GameObject* root = engine::GameObject::Create("LoadingCanvas");
    root->AddComponent<engine::Canvas>();
    engine::Transform* t = root->transform();
    UiKit::Box(t, "Background", {0, 0}, {1080, 1920}, UiKit::Dimmer.WithAlpha(1));
    UiKit::Caption(t, "Title", "common.title", UiKit::TextSize::Title, {0, 260}, {900, 140}, UiKit::Accent);

    engine::Image* track = UiKit::Box(t, "Progress", {0, -520}, {760, 44}, UiKit::PanelInset, "round");
    engine::Image* fill = UiKit::Box(track->transform(), "Fill", {0, 0}, {760, 44}, UiKit::Primary, "round");
    auto* fillRect = fill->GetComponent<engine::RectTransform>();
    // Anchors on the track's opposite corners with no size delta make the fill follow the track's
    // size, in place of the 760 by 44 it was created with.
    fillRect->anchorMin = {0, 0};
    fillRect->anchorMax = {1, 1};
    fillRect->sizeDelta = {0, 0};
    auto* slider = track->gameObject()->AddComponent<engine::Slider>();
    slider->fillRect = fillRect;
    engine::Text* percent =
        UiKit::Label(t, "Percent", "0%", UiKit::TextSize::Body, {0, -600}, {400, 80}, UiKit::TextMuted);

    // The pointers are filled in after AddComponent and must be set before Loading::Start, which
    // adds its ad listener only if showAppOpenController is there. The debug field stays null,
    // which Loading::Awake allows for.
    auto* loading = root->AddComponent<Loading>();
    loading->sliderLoad = slider;
    loading->percentText = percent;
    loading->showAppOpenController = root->AddComponent<ShowAoaController>();
}

}  // namespace game
