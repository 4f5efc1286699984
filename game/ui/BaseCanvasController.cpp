/*
 * Shows queued popups one at a time. AddPopup and the PopupClose event both lead to NextPopup,
 * which does nothing while the last popup it showed is still active. BaseBox::OnDisable posts that
 * event, so a popup's own deactivation brings up the next.
 */
#include "game/ui/BaseCanvasController.h"

#include "engine/core/Log.h"
#include "game/ui/BaseBox.h"
#include "kit/events/EventDispatcher.h"

namespace game {

void BaseCanvasController::Awake() {
    s_instance = this;
    listPopupToShow.clear();
    listPopupToShow.reserve(8);
}

void BaseCanvasController::OnDestroy() {
    // Another controller may have registered itself since; only the current holder clears the
    // slot.
    if (s_instance.Get() == this) s_instance.Reset();
}

void BaseCanvasController::OnEnable() {
    kit::EventDispatcherExtension::ListenWhileEnabled(this, kit::EventID::PopupClose,
                                                    &BaseCanvasController::OnPopupClose);
}

BaseBox* BaseCanvasController::LatestPopupShow() const {
    return latestPopupShow.Get();
}

void BaseCanvasController::OnPopupClose(const kit::EventParam&) {
    NextPopup();
}

void BaseCanvasController::AddPopup(BaseBox* popup, bool priority) {
    // With a popup on screen, priority requests A then B come up as B, A, ahead of the ordinary
    // ones.
    if (priority)
        listPopupToShow.insert(listPopupToShow.begin(), popup);
    else
        listPopupToShow.push_back(popup);
    NextPopup();
}

void BaseCanvasController::NextPopup() {
    if (BaseBox* latest = latestPopupShow.Get(); latest && latest->IsActive()) return;
    if (listPopupToShow.empty()) return;
    engine::Ref<BaseBox> next = listPopupToShow.front();
    // Removed before showing: Show() may close another popup and re-enter here.
    listPopupToShow.erase(listPopupToShow.begin());
    if (BaseBox* box = next.Get()) {
        engine::Log::Debug("show popup: " + box->gameObject()->name);
        latestPopupShow = box;
        box->Show();
    }
}

}  // namespace game
