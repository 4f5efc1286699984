#include "game/ui/popup/PopupTutorialComplete.h"

#include <fmt/format.h>

#include "engine/ui/Text.h"
#include "game/common/GameData.h"
#include "game/controllers/GameController.h"
#include "game/ui/GameCanvas.h"

namespace game {

void PopupTutorialComplete::Show() {
    BaseBox::Show();
    if (engine::Text* t = text.Get()) t->text = fmt::format("教程 {0}", GameData::CountTutorialFinish());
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
