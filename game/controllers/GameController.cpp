/*
 * Runs a level from loading to its result and decides which screen follows. LoadLevel replaces the
 * shared gamePlayData record; the PlayGame, EnemyDead, PlayerDied and EndGame events then move its
 * state on, and OnEndGame leads to WinGame or LoseGame. Flags such as pass and isCancel must be
 * set before EndGame is posted, because its handler reads them. Popups open from callbacks after
 * the HUD has closed, often after a further wait.
 */
#include "game/controllers/GameController.h"

#include "game/ui/popup/PopupPause.h"

#include <cmath>

#include "engine/audio/AudioManager.h"
#include "engine/core/Time.h"
#include "game/ads/CrossPromotionCard.h"
#include "game/common/GameAnalytics.h"
#include "game/common/GameConstants.h"
#include "game/common/GameData.h"
#include "game/controllers/LevelController.h"
#include "game/controllers/SkinController.h"
#include "game/gameplay/LevelData.h"
#include "game/gameplay/camera/CameraFollow.h"
#include "game/gameplay/player/PlayerController.h"
#include "game/ui/GameCanvas.h"
#include "game/ui/HomeCanvas.h"
#include "game/ui/TutorialCanvas.h"
#include "game/ui/popup/PopupFail.h"
#include "game/ui/popup/PopupLose.h"
#include "game/ui/popup/PopupRate.h"
#include "game/ui/popup/PopupTutorialComplete.h"
#include "game/ui/popup/PopupWin.h"
#include "kit/events/EventDispatcher.h"
#include "kit/helpers/GameHelper.h"
#include "kit/helpers/Saturating.h"

namespace game {

using kit::EventDispatcherExtension;
using kit::EventID;

void GameController::Awake() {
    GameScreen::Name = ScreenName::GamePlay;
    s_instance = this;
    engine::AudioManager::SetSoundEnabled(GameData::SoundOn());  // videos' sound follows the switch
}

void GameController::OnDestroy() {
    // Clears the instance only if it is still this one, so a successor that woke earlier stays
    // registered.
    if (s_instance.Get() == this) s_instance.Reset();
}

void GameController::OnEnable() {
    EventDispatcherExtension::ListenWhileEnabled(this, EventID::PlayGame, &GameController::OnPlayGame);
    EventDispatcherExtension::ListenWhileEnabled(this, EventID::EndGame, &GameController::OnEndGame);
    EventDispatcherExtension::ListenWhileEnabled(this, EventID::EnemyDead, &GameController::OnEnemyDie);
    EventDispatcherExtension::ListenWhileEnabled(this, EventID::PlayerDied, &GameController::OnPlayerDied);
}


// Tutorials alternate with normal levels, because finishing a tutorial does not raise Level. With
// 0 finished at level 1, tutorial 1 is next; afterwards 1 finished at level 1 gives 2 == 1, so
// normal level 1 is played; winning it makes level 2, and tutorial 2 is due. After 3 finished
// tutorials this stays false.
bool GameController::TutorialIsNext() {
    const int finished = GameData::CountTutorialFinish();
    const int level = GameData::Level();
    return finished <= 2 && level <= 3 && finished + 1 == level;
}

bool GameController::IsPlaying() {
    const GameController* g = Instance();
    return g && g->gamePlayData.IsPlaying();
}

// Not the opposite of IsPlaying: both are false while a level is loaded but not started, and when
// there is no controller.
bool GameController::IsLevelOver() {
    const GameController* g = Instance();
    return g && g->gamePlayData.IsEnded();
}

bool GameController::IsTutorialLevel() {
    const GameController* g = Instance();
    return g && g->gamePlayData.isTutorial;
}

LevelData* GameController::CurrentLevel() {
    const GameController* g = Instance();
    return g && g->levelController_ ? g->levelController_->levelObject.Get() : nullptr;
}

engine::Transform* GameController::LevelRoot() {
    LevelData* level = CurrentLevel();
    return level ? level->transform() : nullptr;
}

void GameController::Start() {
    if (TutorialIsNext())
        LoadLevelTutorial();
    else
        OpenHome();
}

// Levels past MaxLevel reuse templates 10 to 59. If 123 is past it, 123 % 50 is 23, which gives
// template 33; the record still keeps 123.
int GameController::TemplateForLevel(int levelPlay) {
    return levelPlay <= GameConstants::MaxLevel ? levelPlay : (levelPlay % 50) + 10;
}

int GameController::SecondsSinceStart() {
    return static_cast<int>(engine::Time::realtimeSinceStartup());
}

void GameController::LoadLevel(int levelPlay, bool isTutorial) {
    gamePlayData = GamePlayData{};
    gamePlayData.level = levelPlay;
    gamePlayData.isTutorial = isTutorial;
    LevelData* data =
        levelController_ ? levelController_->LoadLevel(TemplateForLevel(levelPlay), isTutorial) : nullptr;
    // With no level the total is 0, which the death count, at least 1 when compared, does not
    // match, so such a level cannot be won.
    gamePlayData.totalEnemies = data ? data->GetTotalEnemies() : 0;
    EventDispatcherExtension::PostEvent(this, EventID::LevelLoadDone);
}

void GameController::LoadLevelTutorial() {
    LoadLevel(kit::SaturatingAdd(GameData::CountTutorialFinish(), 1), true);
    if (auto* s = TutorialCanvas::Setup()) s->Show();
}

// Loads the level first, so it already stands there when the home screen shows; it stays in Loaded
// until PlayGame.
void GameController::OpenHome() {
    LoadLevel(GameData::Level(), false);
    if (auto* s = HomeCanvas::Setup()) s->Show();
}

void GameController::PlayGame() {
    // Only posts the event; the state changes in OnPlayGame. The check keeps a second request from
    // counting and logging the start twice.
    if (!gamePlayData.IsPlaying()) EventDispatcherExtension::PostEvent(this, EventID::PlayGame);
}

void GameController::LoadAndPlayLevel() {
    LoadLevel(GameData::Level(), false);
    PlayGame();
}

void GameController::OnPlayGame(const kit::EventParam&) {
    GameData::SetTotalPlayTime(kit::SaturatingAdd(GameData::TotalPlayTime(), 1));
    // Only a freshly loaded record may start, so an ended one stays ended until LoadLevel replaces
    // it.
    if (gamePlayData.state == PlayState::Loaded) gamePlayData.state = PlayState::Playing;
    gamePlayData.timeStart = SecondsSinceStart();
    GameAnalytics::LogLevelStart(gamePlayData.level, SkinController::CurrentSkinName());
}

void GameController::OnEnemyDie(const kit::EventParam&) {
    gamePlayData.killStreak += 1;
    if (!gamePlayData.isTutorial)
        if (auto* hud = GameCanvas::Setup()) hud->ShowKillStreakEffect(gamePlayData.killStreak);
    gamePlayData.countEnemyDied += 1;
    // An ended level's outcome is final: an enemy dying after a loss (a bomb going off, a body
    // falling into a trap) must not turn it into a pass.
    if (!gamePlayData.IsEnded() && gamePlayData.countEnemyDied == gamePlayData.totalEnemies) {
        gamePlayData.pass = true;
        EventDispatcherExtension::PostEvent(this, EventID::EndGame);
    }
}

void GameController::OnPlayerDied(const kit::EventParam& obj) {
    if (gamePlayData.IsEnded()) return;
    gamePlayData.pass = false;
    gamePlayData.methodDie = kit::ParamText(obj);
    engine::Vec3 pos;
    if (PlayerController* p = PlayerController::Instance()) pos = p->transform()->position();
    GameAnalytics::LogPlayerDie(gamePlayData.level, std::trunc(pos.x), std::trunc(pos.y),
                                SkinController::CurrentSkinName());
    // One revive per level, and none in a tutorial: these deaths end the level at once.
    if (gamePlayData.isRevived || gamePlayData.isTutorial) {
        EventDispatcherExtension::PostEvent(this, EventID::EndGame);
        return;
    }
    gamePlayData.state = PlayState::AwaitingRevive;
    if (auto* hud = GameCanvas::Setup()) {
        // The offer opens 1.5 s after the HUD has closed. The record is read at that moment, not
        // copied at the hero's death.
        hud->Close([this] {
            WaitAction(1.5f, [this] {
                if (auto* fail = PopupFail::Setup()) fail->SetData(gamePlayData)->Show();
            });
        });
    }
    GameAnalytics::LogLevelFail(gamePlayData.level, *gamePlayData.methodDie);
}

void GameController::Revive() {
    gamePlayData.isRevived = true;
    // Only an open offer returns to play, so a late call cannot reopen an ended level. isRevived
    // stays set, which makes the next death final.
    if (gamePlayData.state == PlayState::AwaitingRevive) gamePlayData.state = PlayState::Playing;
    if (LevelData* d = CurrentLevel()) d->Revive();
    EventDispatcherExtension::PostEvent(this, EventID::PlayerRevive);
}

void GameController::CancelGame() {
    // Set before the event so that LoseGame shows no popup over the screen opened below.
    gamePlayData.isCancel = true;
    EventDispatcherExtension::PostEvent(this, EventID::EndGame);
    if (!gamePlayData.isTutorial) {
        OpenHome();
    } else {
        // OnEndGame counts a cancelled tutorial as finished, so play goes on with the normal
        // level.
        LoadAndPlayLevel();
        if (auto* hud = GameCanvas::Setup()) hud->Show();
    }
}

void GameController::OnEndGame(const kit::EventParam&) {
    if (gamePlayData.IsEnded()) return;
    // Set before the work below, so a further EndGame returns at the check above and cannot count
    // or log the level twice.
    gamePlayData.state = PlayState::Ended;
    ForceStopBoosterSpeed();
    if (gamePlayData.isTutorial)
        GameData::SetCountTutorialFinish(kit::SaturatingAdd(GameData::CountTutorialFinish(), 1));
    if (gamePlayData.pass)
        WinGame();
    else
        LoseGame();
    gamePlayData.timeEnd = SecondsSinceStart();
    GameAnalytics::LogLevelEnd(gamePlayData.level, gamePlayData.methodDie.value_or(""), gamePlayData.pass,
                               gamePlayData.timeEnd - gamePlayData.timeStart);
}

void GameController::WinGame() {
    if (CameraFollow* cam = CameraFollow::Instance()) cam->ResetCamera(false);
    if (gamePlayData.isTutorial) {
        if (auto* tut = TutorialCanvas::Setup()) {
            tut->Close([] {
                if (auto* p = PopupTutorialComplete::Setup()) p->Show();
            });
        }
        // Returns before Level is raised, so the normal level of the same number is still to be
        // played.
        return;
    }
    // Raised before the closing animations, so progress does not depend on the win popup being
    // reached.
    GameData::SetLevel(kit::SaturatingAdd(GameData::Level(), 1));
    if (auto* hud = GameCanvas::Setup()) {
        hud->Close([this] {
            if (CameraFollow* cam = CameraFollow::Instance())
                cam->ZoomTarget(1, [this] { ShowPopupWin(); });
            else
                ShowPopupWin();
        });
    }
}

void GameController::LoseGame() {
    if (gamePlayData.isCancel) return;
    auto showLose = [this] {
        WaitAction(2, [] {
            if (auto* p = PopupLose::Setup()) p->Show();
        });
    };
    if (gamePlayData.isTutorial) {
        if (auto* tut = TutorialCanvas::Setup()) tut->Close(showLose);
        return;
    }
    GameCanvas* hud = GameCanvas::Setup();
    // The HUD was already closed if a revive offer came first; then the 2 s wait starts directly.
    if (hud && hud->IsActive())
        hud->Close(showLose);
    else
        showLose();
}

void GameController::ShowCrossPromotion() {
    CrossPromotionCard::Show();
}

void GameController::ShowPopupWin() {
    if (auto* p = PopupWin::Setup()) p->SetData(gamePlayData)->Show();
}

// Picks what follows a win: a due tutorial first, then the rating request, else home.
void GameController::ContinueAfterWin() {
    if (TutorialIsNext()) {
        LoadLevelTutorial();
        return;
    }
    // Uses the record's level, the one just played, because GameData::Level() has already moved on
    // to 4 after a win at 3.
    if (!GameData::Rate() && gamePlayData.level == 3) {
        if (PopupRate* rate = PopupRate::Setup()) {
            // Looks the controller up again when the popup closes instead of capturing this, which
            // may be gone by then.
            rate->OnCloseWithAction([] {
                if (GameController* g = Instance()) g->OpenHome();
            });
            rate->Show();
            return;
        }
    }
    OpenHome();
}

void GameController::WaitAction(float delay, std::function<void()> action) {
    StartCoroutine(WaitActionRoutine(delay, std::move(action)));
}

// Takes the action by value, since the coroutine outlives the call to WaitAction and a reference
// would dangle after the wait.
engine::Routine GameController::WaitActionRoutine(float delay, std::function<void()> action) {
    co_await kit::GameHelper::WaitForSeconds(delay);
    if (action) action();
}

void GameController::ForceStopBoosterSpeed() {
    StopCoroutine(boosterRoutine_);
}

// Stops a running boost first, so using it again restarts the full 20 s instead of letting the
// earlier wait end it early.
void GameController::BoosterSpeed() {
    ForceStopBoosterSpeed();
    boosterRoutine_ = StartCoroutine(ActionBoosterSpeed());
}

engine::Routine GameController::ActionBoosterSpeed() {
    if (CameraFollow* cam = CameraFollow::Instance()) cam->SetEnableCameraSpeed(true);
    EventDispatcherExtension::PostEvent(this, EventID::UseBoosterSpeed, true);
    co_await kit::GameHelper::WaitForSeconds(20);
    EventDispatcherExtension::PostEvent(this, EventID::UseBoosterSpeed, false);
    if (CameraFollow* cam = CameraFollow::Instance()) cam->SetEnableCameraSpeed(false);
    boosterRoutine_.Reset();
}

// Opens the pause menu on leaving the app only; on return nothing happens here, so the menu waits
// for the player.
void GameController::OnApplicationPause(bool paused) {
    if (paused && PopupPause::CanPause())
        if (PopupPause* p = PopupPause::Setup()) p->OpenMenu();
}

}  // namespace game
