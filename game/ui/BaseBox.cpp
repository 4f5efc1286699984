#include "game/ui/BaseBox.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/common/GameAnalytics.h"
#include "game/ui/BaseCanvasController.h"
#include "kit/debug/HBDebug.h"
#include "kit/events/EventDispatcher.h"
#include "kit/ui/UIAnimation.h"

namespace game {

void BaseBox::Awake() {
    // Bare templates (tests, placeholders) get the canvas and fade every screen needs.
    canvas_ = GetComponent<engine::Canvas>();
    if (!canvas_) canvas_ = gameObject()->AddComponent<engine::Canvas>();
    uiAnimation_ = GetComponent<kit::UIAnimation>();
    if (!uiAnimation_) uiAnimation_ = gameObject()->AddComponent<kit::UIAnimation>();
    engine::GameObject* go = gameObject();
    uiAnimation_->OnCloseFinish = [go] { go->SetActive(false); };
}

void BaseBox::OnEnable() {
    priority = false;
    canvas_ = GetComponent<engine::Canvas>();
    if (canvas_ && isSpaceCamera) {
        canvas_->renderMode = engine::RenderMode::ScreenSpaceCamera;
        canvas_->worldCamera = engine::Camera::main();
    }
    sortingOrder = ++MaxIndex;
    if (canvas_) canvas_->SetSortingOrder(sortingOrder);
}

void BaseBox::OnDisable() {
    RunCloseCallbacks();
    if (shown_ && s_observer) s_observer(gameObject()->name, "close");
    shown_ = false;
    if (isPopup && kit::EventDispatcher::HasInstance())
        kit::EventDispatcherExtension::PostEvent(this, kit::EventID::PopupClose, {});
}

bool BaseBox::IsActive() const {
    return gameObject()->activeInHierarchy();
}

void BaseBox::Show() {
    // A close callback may ask for a screen while the scene is being torn down; a screen on its
    // way out is not brought back.
    if (transform()->root()->gameObject()->IsDestroyPending()) return;
    gameObject()->SetActive(true);
    shown_ = true;
    if (s_observer) s_observer(gameObject()->name, "show");
    GameAnalytics::LogPopupAppear(popupName.empty() ? gameObject()->name : popupName);
    if (uiAnimation_) uiAnimation_->Show();
}

void BaseBox::Close() {
    // A screen that is not up has nothing to fade: it counts as closed at once, so whoever waits
    // for the closing goes on now instead of at some unrelated later closing.
    if (!IsActive()) {
        RunCloseCallbacks();
        return;
    }
    if (!uiAnimation_) {
        gameObject()->SetActive(false);
        return;
    }
    uiAnimation_->Close();
}

void BaseBox::RunCloseCallbacks() {
    if (OnClose.empty()) return;
    // Callbacks may queue new ones for the next closing, or show this screen again.
    auto callbacks = std::move(OnClose);
    OnClose.clear();
    for (auto& cb : callbacks)
        if (cb) cb();
}

void BaseBox::Close(std::function<void()> callback) {
    OnClose.push_back(std::move(callback));
    Close();
}

BaseBox* BaseBox::OnCloseWithAction(std::function<void()> callback) {
    OnClose.push_back(std::move(callback));
    return this;
}

BaseBox* BaseBox::SetPriority() {
    priority = true;
    return this;
}

void BaseBox::SendShowRequest() {
    if (isPopup) {
        if (BaseCanvasController* q = BaseCanvasController::Instance()) {
            q->AddPopup(this, priority);
            return;
        }
        kit::HBDebug::LogWarning("no popup queue in the scene; showing " + gameObject()->name + " at once");
    }
    Show();
}

}  // namespace game
