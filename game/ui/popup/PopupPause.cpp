/*
 * Runs the pause as a hold that spans menu, question and countdown. Hold and Release are a guarded
 * pair around s_holding, which is static, so the state can be asked for without an instance.
 * Opening either panel takes the hold; it is given back when the countdown ends, when the player
 * leaves for home, or when the popup is disabled.
 */
#include "game/ui/popup/PopupPause.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/controllers/ControllerTimeScale.h"
#include "game/controllers/GameController.h"
#include "game/gameplay/player/PlayerController.h"
#include "game/gameplay/player/ScreenToWorld.h"
#include "game/ui/GameCanvas.h"
#include "game/ui/popup/PopupSetting.h"

namespace game {

bool PopupPause::CanPause() {
    return GameController::IsPlaying();
}

bool PopupPause::Holding() {
    return s_holding;
}

// Clears the flag and the input hold only; the time scale is not touched here.
void PopupPause::ResetHold() {
    s_holding = false;
    ScreenToWorld::SetHeld(false);
}

// The guard lets the menu and the question both call this: moving from one to the other pauses the
// game once, not twice.
void PopupPause::Hold() {
    if (s_holding) return;
    s_holding = true;
    ScreenToWorld::SetHeld(true);
    if (PlayerController* hero = PlayerController::Instance()) hero->CancelAim();
    if (ControllerTimeScale* ts = ControllerTimeScale::Instance()) ts->PauseGame();
}

void PopupPause::Release() {
    if (!s_holding) return;
    s_holding = false;
    ScreenToWorld::SetHeld(false);
    if (ControllerTimeScale* ts = ControllerTimeScale::Instance()) ts->ResumeGame();
}

// Esc depends on what is up: nothing held opens the menu, a running countdown ignores it, the menu
// resumes, and the question acts like "keep playing".
void PopupPause::Toggle() {
    if (!s_holding) {
        if (CanPause())
            if (PopupPause* p = Setup()) p->OpenMenu();
        return;
    }
    PopupPause* p = Setup();
    if (!p || p->CountingDown()) return;
    if (auto* m = p->menu.Get(); m && m->activeSelf())
        p->Resume();
    else
        p->CancelHome();
}

void PopupPause::ShowPart(bool showMenu, bool showConfirm) {
    if (auto* m = menu.Get()) m->SetActive(showMenu);
    if (auto* c = confirm.Get()) c->SetActive(showConfirm);
    // The countdown label has no flag of its own: it shows when both panels are hidden.
    if (engine::Text* t = countdown.Get()) t->gameObject()->SetActive(!showMenu && !showConfirm);
}

void PopupPause::OpenMenu() {
    if (!CanPause() && !s_holding) return;
    // A countdown still running would release play underneath the reopened menu.
    StopCoroutine(countdown_);
    Hold();
    ShowPart(true, false);
    if (!IsActive()) Show();
}

void PopupPause::OpenConfirm(bool fromMenu) {
    if (!CanPause() && !s_holding) return;
    StopCoroutine(countdown_);
    confirmFromMenu_ = fromMenu;
    Hold();
    ShowPart(false, true);
    if (!IsActive()) Show();
}

void PopupPause::Resume() {
    if (!s_holding || countdown_.Running()) return;
    ShowPart(false, false);
    countdown_ = StartCoroutine(CountDown());
}

engine::Routine PopupPause::CountDown() {
    for (int n = COUNTDOWN_FROM; n > 0; --n) {
        if (engine::Text* t = countdown.Get()) t->text = std::to_string(n);
        // Real seconds, because game time is paused during the count. Showing 3, 2, 1 at 0.5 each
        // takes 1.5 seconds.
        co_await engine::WaitForSecondsRealtime(COUNTDOWN_STEP);
    }
    Release();
    Close();
}

void PopupPause::OpenSettings() {
    if (PopupSetting* p = PopupSetting::Setup()) p->Show();
}

void PopupPause::ConfirmHome() {
    StopCoroutine(countdown_);
    Release();
    Close();
    // With the HUD up, the game is cancelled from its close callback; otherwise it is cancelled
    // directly.
    if (GameCanvas* hud = GameCanvas::Setup(); hud && hud->IsActive())
        hud->Close([] {
            if (GameController* g = GameController::Instance()) g->CancelGame();
        });
    else if (GameController* g = GameController::Instance())
        g->CancelGame();
}

void PopupPause::CancelHome() {
    if (confirmFromMenu_)
        ShowPart(true, false);
    else
        Resume();
}

void PopupPause::OnDisable() {
    BaseBox::OnDisable();
    // Whatever closes it (a new level, the scene going), play is not left frozen behind it.
    StopCoroutine(countdown_);
    // Does nothing when the countdown or ConfirmHome has already released the hold.
    Release();
}

}  // namespace game
