#include "game/ui/popup/PopupTutorialComplete.h"

#include "engine/ui/Text.h"
#include "game/common/GameData.h"
#include "game/controllers/GameController.h"
#include "game/ui/GameCanvas.h"
#include "game/ui/widgets/LocalizedText.h"

namespace game {

void PopupTutorialComplete::Show() {
    BaseBox::Show();
    LocalizedText::Bind(text.Get(), "tutdone.text", {std::to_string(GameData::CountTutorialFinish())});
}

void PopupTutorialComplete::Close() {
    // Only a visible popup hands over to the level, so a repeated close cannot load it twice.
    const bool wasUp = IsActive();
    BaseBox::Close();
    if (!wasUp) return;
    if (GameController* g = GameController::Instance()) g->LoadAndPlayLevel();
    if (GameCanvas* hud = GameCanvas::Setup()) hud->Show();
}

}  // namespace game
