#include "game/prefabs/ScreenTemplates.h"

#include "engine/core/Resources.h"
#include "game/prefabs/ui/PopupTemplates.h"
#include "game/ui/GameCanvas.h"
#include "game/ui/HomeCanvas.h"
#include "game/ui/TutorialCanvas.h"
#include "game/ui/popup/PopupFail.h"
#include "game/ui/popup/PopupLose.h"
#include "game/ui/popup/PopupTutorialComplete.h"
#include "game/ui/popup/PopupWin.h"

namespace game {
namespace {

template <typename T>
void RegisterScreen(bool isPopup) {
    engine::Resources::Register(T::RESOURCE, [isPopup](engine::Transform* parent) {
        engine::GameObject* go = engine::GameObject::Create(T::RESOURCE, parent);
        go->SetActive(false);
        T* box = go->AddComponent<T>();
        box->isPopup = isPopup;
        box->popupName = T::RESOURCE;
        return go;
    });
}

}  // namespace

void RegisterScreenTemplates() {
    RegisterScreen<HomeCanvas>(false);
    RegisterScreen<GameCanvas>(false);
    RegisterScreen<TutorialCanvas>(false);
    RegisterScreen<PopupWin>(true);
    RegisterScreen<PopupFail>(true);
    RegisterScreen<PopupLose>(true);
    RegisterScreen<PopupTutorialComplete>(true);
    RegisterPopupTemplates();
}

}  // namespace game
