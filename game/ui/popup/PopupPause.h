#pragma once
#include "engine/core/Routine.h"
#include "game/ui/Screen.h"

namespace engine {
class Text;
}

namespace game {

// Pause during play: a menu (resume, settings, home) and the question before leaving a level.
// Play is frozen while it is up; resuming counts down before the game moves again, so the player
// has the finger ready. Opened by the HUD's pause and home buttons, Esc, and a trip to the
// background.
class PopupPause : public Screen<PopupPause> {
  public:
    static constexpr const char* RESOURCE = "PopupPause";
    static constexpr int COUNTDOWN_FROM = 3;
    static constexpr float COUNTDOWN_STEP = 0.5f;  // real seconds per number

    engine::Ref<engine::GameObject> menu, confirm;
    engine::Ref<engine::Text> countdown;

    // Whether a level is being played that a pause would hold.
    static bool CanPause();
    // Whether play is held by this popup (menu, question or countdown).
    static bool Holding();
    // A new session starts unpaused, whatever the last one ended in.
    static void ResetHold();

    // Esc: opens the menu during play, resumes from it.
    static void Toggle();
    void OpenMenu();
    // The question before leaving; `fromMenu` says where "keep playing" returns to.
    void OpenConfirm(bool fromMenu);
    void Resume();
    void OpenSettings();
    void AskHome() { OpenConfirm(true); }
    void ConfirmHome();
    void CancelHome();
    bool CountingDown() const { return countdown_.Running(); }

    void OnDisable() override;

  private:
    void Hold();
    void Release();
    void ShowPart(bool showMenu, bool showConfirm);
    engine::Routine CountDown();
    engine::RoutineHandle countdown_;
    bool confirmFromMenu_ = false;
    static inline bool s_holding = false;
};

}  // namespace game
