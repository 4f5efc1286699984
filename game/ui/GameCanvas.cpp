/*
 * Runs the in-game HUD. Show fills the level label and the enemy markers from the GameController's
 * play data before the base class activates the screen. While enabled, the HUD listens for
 * EnemyDead and updates the row on each one. Leaving goes through Close, so the game is cancelled
 * only once the HUD has closed. The kill-streak banner combines a particle burst, a fading label
 * and a sound, all chosen by the streak number.
 */
#include "game/ui/GameCanvas.h"

#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/common/GameData.h"
#include "game/common/GameSound.h"
#include "game/common/Strings.h"
#include "game/controllers/GameController.h"
#include "game/gameplay/BoosterSpeed.h"
#include "game/levels/LevelCatalog.h"
#include "game/ui/UiSound.h"
#include "game/ui/popup/PopupPause.h"
#include "game/ui/widgets/HorizontalUI.h"
#include "game/ui/widgets/LocalizedText.h"
#include "kit/events/EventDispatcher.h"
#include "sdk/ads/BaseShowHideBannerController.h"

namespace game {

namespace {
constexpr engine::Color MARKER_LIGHT{1, 1, 1, 1};
constexpr engine::Color MARKER_DARK{0.25f, 0.27f, 0.33f, 1};
}  // namespace

void GameCanvas::Show() {
    // Without a controller the label and the row keep their earlier content, and the HUD still
    // opens.
    if (GameController* g = GameController::Instance()) {
        const GamePlayData& data = g->GetGamePlayData();
        const std::string title = LevelCatalog::OverrideTitle();
        if (title.empty()) {
            LocalizedText::Bind(textLevel.Get(), "common.level", {std::to_string(data.level)});
        } else if (engine::Text* t = textLevel.Get()) {
            LocalizedText::Bind(t, "");  // the room's own name, in no language's table
            t->text = title;
        }
        // The row has to be set up before tinting, since TintMarkers reads the sprites it holds.
        if (HorizontalUI* row = uiEnemy.Get()) row->SetUp(data);
        TintMarkers();
    }
    BaseBox::Show();
}

void GameCanvas::OnEnable() {
    BaseBox::OnEnable();
    kit::EventDispatcherExtension::ListenWhileEnabled(this, kit::EventID::EnemyDead, &GameCanvas::OnEnemyDead);
    if (auto* b = bannerInGame.Get()) b->SetEnabled(true);
    // Decided at each enable: hidden through level 4, available from level 5.
    if (auto* booster = boosterSpeed.Get()) booster->SetActive(GameData::Level() > 4);
}

void GameCanvas::OnDisable() {
    // The base call runs the pending close callbacks, so the CancelGame queued by BackHome happens
    // before the banner is switched off.
    BaseBox::OnDisable();
    if (kit::EventDispatcher::HasInstance())
    if (auto* b = bannerInGame.Get()) b->SetEnabled(false);
}

void GameCanvas::OnEnemyDead(const kit::EventParam&) {
    if (HorizontalUI* row = uiEnemy.Get()) row->ReduceElement();
    // Tint again after the row has changed, or a marker whose sprite was swapped would keep its
    // old colour.
    TintMarkers();
}

// Markers are told apart by their sprite; the colour makes the difference visible.
void GameCanvas::TintMarkers() {
    HorizontalUI* row = uiEnemy.Get();
    if (!row) return;
    for (auto& ref : row->listElement)
        if (engine::Image* m = ref.Get())
            m->color = m->sprite == row->darkSprite ? MARKER_DARK : MARKER_LIGHT;
}

void GameCanvas::BackHome() {
    // The callback runs when the fade has ended and the object deactivates, or at once if the HUD
    // is not active. The controller is looked up at that moment, not captured now.
    Close([] {
        if (GameController* g = GameController::Instance()) g->CancelGame();
    });
}

void GameCanvas::AskHome() {
    // When pausing is not possible there is no question to ask, so this leaves directly.
    if (!PopupPause::CanPause()) {
        BackHome();
        return;
    }
    if (PopupPause* p = PopupPause::Setup()) p->OpenConfirm(false);
}

void GameCanvas::OpenPause() {
    if (PopupPause* p = PopupPause::Setup()) p->OpenMenu();
}

void GameCanvas::OnClickBoosterSpeed() {
    // Through the button's own logic, so a charge is spent (or the video offered) as on a tap.
    if (engine::GameObject* go = boosterSpeed.Get())
        if (auto* booster = go->GetComponent<BoosterSpeed>()) {
            booster->OnClick();
            return;
        }
    // Reached only when there is no booster object or it has no BoosterSpeed component.
    if (GameController* g = GameController::Instance()) g->BoosterSpeed();
}

const char* GameCanvas::KillStreakSound(int killStreak) {
    switch (killStreak) {
        case 1:
            return GameSound::FirstBlood;
        case 2:
            return GameSound::DoubleKill;
        case 3:
            return GameSound::TripleKill;
        case 4:
            return GameSound::UltraKill;
        case 5:
            return GameSound::Unstoppable;
        case 6:
            return GameSound::Rampage;
        case 7:
            return GameSound::MonsterKill;
        case 8:
            return GameSound::WickedSick;
        // Takes 9 and above, and also 0 or negative values.
        default:
            return GameSound::Godlike;
    }
}

// Uses the same split as KillStreakSound; a new streak step must be added to both, or the text and
// the sound drift apart.
const char* GameCanvas::KillStreakTitle(int killStreak) {
    switch (killStreak) {
        case 1:
            return "streak.1";
        case 2:
            return "streak.2";
        case 3:
            return "streak.3";
        case 4:
            return "streak.4";
        case 5:
            return "streak.5";
        case 6:
            return "streak.6";
        case 7:
            return "streak.7";
        case 8:
            return "streak.8";
        default:
            return "streak.9";
    }
}

void GameCanvas::ShowKillStreakEffect(int killStreak) {
    lastKillStreak = killStreak;
    if (engine::ParticleSystem* fx = killStreakEffect.Get()) {
        // The previous burst is cleared and stopped before the row changes, so a quick second
        // streak starts fresh. Streak 1 uses row 0, streak 3 uses row 2.
        fx->Clear();
        fx->Stop(true);
        // Streaks past the sheet draw its last row.
        fx->row = killStreak - 1;
        fx->Play();
    }
    if (engine::Text* label = killStreakLabel.Get()) {
        label->text = Strings::Get(KillStreakTitle(killStreak));
        label->color.a = 1;
        // An earlier streak's fade may still be running and would dim the new text too soon.
        engine::Tweens::Kill(label);
        // The label stays solid for 0.8 s, then fades over 0.4 s, so it is gone about 1.2 s after
        // the kill.
        engine::Tweens::Fade(
            label, [label] { return label->color; }, [label](engine::Color c) { label->color = c; }, 0, 0.4f)
            .SetDelay(0.8f);
    }
    UiSound::Play(KillStreakSound(killStreak));
}

}  // namespace game
