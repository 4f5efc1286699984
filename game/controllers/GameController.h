#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "game/common/GamePlayData.h"
#include "kit/events/EventParam.h"

namespace game {

class LevelController;

// The centre of the game scene: picks tutorial or home at start, loads levels, keeps the play
// record and turns bus events into the end of a level.
class GameController : public engine::Component {
  public:
    static GameController* Instance() { return s_instance.Get(); }

    LevelController* _levelController = nullptr;  // set in the scene
    GamePlayData gamePlayData;

    GamePlayData& GetGamePlayData() { return gamePlayData; }
    void LoadLevel(int levelPlay, bool isTutorial);
    void LoadLevelTutorial();
    void OpenHome();
    void PlayGame();
    void LoadAndPlayLevel();
    void CancelGame();
    void Revive();
    void ShowPopupWin();
    // The maker's promoted app over the current screen.
    void ShowCrossPromotion();
    void BoosterSpeed();
    bool IsBoosterRunning() const { return _boosterRoutine.Running(); }

    // Level number shown to the player -> template number.
    static int TemplateForLevel(int levelPlay);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    // Back from the background mid-level, the game waits on the pause screen instead of running on.
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

  private:
    void OnPlayGame(const kit::EventParam&);
    void OnEndGame(const kit::EventParam&);
    void OnEnemyDie(const kit::EventParam&);
    void OnPlayerDied(const kit::EventParam& obj);
    void WinGame();
    void LoseGame();
    void ForceStopBoosterSpeed();
    void WaitAction(float delay, std::function<void()> action);
    engine::Routine WaitActionRoutine(float delay, std::function<void()> action);
    engine::Routine ActionBoosterSpeed();
    static int SecondsSinceStart();

    static inline engine::Ref<GameController> s_instance;
    engine::RoutineHandle _boosterRoutine;
};

}  // namespace game
