#pragma once
#include "engine/core/Component.h"

namespace game {

// Owner of the engine's time scale: slow motion while aiming, the short beat at an enemy death,
// and a freeze while the app is in the background.
class ControllerTimeScale : public engine::Component {
  public:
    static ControllerTimeScale* Instance() { return s_instance.Get(); }

    float defaultTimeScale = 1;
    float lastTimeScale = 1;
    bool isPause = false;

    // The beat: `scale` at once, held `duration` s of real time, then eased back towards default.
    void SetTimeScale(float scale, float duration);
    // At once; a running beat goes on.
    void SetTimeScale(float scale);
    // Counted: each PauseGame needs its ResumeGame.
    void PauseGame();
    void ResumeGame();
    void SetLastTimeScale(float scale) { lastTimeScale = scale; }
    // A full-screen advertisement during play holds the level's time like a pause (one more hold,
    // so a trip to the background during the ad does not store the frozen scale).
    void HoldForAd(bool hold) {
        if (hold)
            PauseGame();
        else
            ResumeGame();
    }

    void Awake() override { s_instance = this; }
    void OnDestroy() override {
        if (s_instance.Get() == this) s_instance.Reset();
    }
    void OnApplicationPause(bool paused) override {
        if (paused)
            PauseGame();
        else
            ResumeGame();
    }

  private:
    engine::Routine ChangeTimeScale(float targetScale, float duration);

    static inline engine::Ref<ControllerTimeScale> s_instance;
    engine::RoutineHandle change_;
    int holds_ = 0;
};

}  // namespace game
