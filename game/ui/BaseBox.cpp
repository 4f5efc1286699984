#include "game/ui/BaseBox.h"

#include "game/common/GameAnalytics.h"
#include "kit/events/EventDispatcher.h"
#include "kit/helpers/GameHelper.h"

namespace game {

void BaseBox::Awake() {}

void BaseBox::OnEnable() {
    priority = false;
    sortingOrder = ++MaxIndex;
}

void BaseBox::OnDisable() {
    RunCloseCallbacks();
    if (_shown && s_observer) s_observer(gameObject()->name, "close");
    _shown = false;
    if (isPopup) kit::EventDispatcherExtension::PostEvent(this, kit::EventID::PopupClose);
}

void BaseBox::Show() {
    gameObject()->SetActive(true);
    _shown = true;
    if (s_observer) s_observer(gameObject()->name, "show");
    GameAnalytics::LogPopupAppear(popupName.empty() ? gameObject()->name : popupName);
}

void BaseBox::Close() {
    // A screen that is not up has nothing to animate: it counts as closed at once.
    if (!gameObject()->activeInHierarchy()) {
        RunCloseCallbacks();
        return;
    }
    StartCoroutine(Exit());
}

void BaseBox::RunCloseCallbacks() {
    if (OnClose.empty()) return;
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

engine::Routine BaseBox::Exit() {
    co_await kit::GameHelper::WaitForSeconds(closeDuration);
    gameObject()->SetActive(false);
}

}  // namespace game
