#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "game/common/GamePlayData.h"
#include "kit/events/EventParam.h"

namespace engine {
class Transform;
}

namespace game {

class LevelController;
class LevelData;

// The centre of the game scene: picks tutorial or home at start, loads levels, keeps the play
// record and turns bus events into the end of a level. It alone writes the record and decides
// where play goes next; gameplay and screens ask through the queries below.
class GameController : public engine::Component {
  public:
    static GameController* Instance() { return s_instance.Get(); }

    // What gameplay asks of the level in play; without a game controller: not playing, no level.
    static bool IsPlaying();
    static bool IsLevelOver();
    static bool IsTutorialLevel();
    // The loaded level (the loader's handle, so it reads as missing once the level is destroyed).
    static LevelData* CurrentLevel();
    // Where a level's loose pieces (dropped weapons, thrown bombs) are parented; null without a level.
    static engine::Transform* LevelRoot();
    // The start rule, shared by the first frame and the way on from a win: the next tutorial is due
    // while fewer than three are done and the stored level is the one after them.
    static bool TutorialIsNext();

    void SetLevelController(LevelController* levels) { levelController_ = levels; }
    const GamePlayData& GetGamePlayData() const { return gamePlayData; }
    void LoadLevel(int levelPlay, bool isTutorial);
    void LoadLevelTutorial();
    void OpenHome();
    void PlayGame();
    void LoadAndPlayLevel();
    void CancelGame();
    void Revive();
    void ShowPopupWin();
    // Leaving the win popup: the next tutorial when it is due, else the rating popup once after
    // level 3 (home when it closes), else home.
    void ContinueAfterWin();
    // The maker's promoted app over the current screen.
    void ShowCrossPromotion();
    void BoosterSpeed();
    bool IsBoosterRunning() const { return boosterRoutine_.Running(); }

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

    // Tests set up a record in a state without playing up to it.
    friend struct PlayRecordAccess;

    static inline engine::Ref<GameController> s_instance;
    LevelController* levelController_ = nullptr;  // set in the scene
    GamePlayData gamePlayData;
    engine::RoutineHandle boosterRoutine_;
};

}  // namespace game
