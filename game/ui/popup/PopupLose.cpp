/*
 * Plays the losing sound when the popup shows; restarting closes it first, then opens home through
 * the game controller.
 */
#include "game/ui/popup/PopupLose.h"

#include "game/common/GameSound.h"
#include "game/controllers/GameController.h"
#include "game/ui/UiSound.h"

namespace game {

void PopupLose::Show() {
    BaseBox::Show();
    UiSound::Play(GameSound::YouLose);
}

void PopupLose::Restart() {
    Close();
    if (GameController* g = GameController::Instance()) g->OpenHome();
}

}  // namespace game
