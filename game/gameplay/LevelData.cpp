/*
 * Keeps one level's hero, camera and enemies in step. Start records the pose of the placed start
 * marker, and UpdateCharacter then swaps the marker for a hero; revives and skin changes take the
 * same path, so each new hero appears at that recorded pose with health taken from GameData. The
 * PlayGame and EndGame events flip isPlay, which gates the culling in LateUpdate. CameraFollow
 * supplies the culling height and receives the level's limits and the hero as target.
 */
#include "game/gameplay/LevelData.h"

#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "game/common/GameData.h"
#include "game/controllers/SkinController.h"
#include "game/gameplay/camera/CameraFollow.h"
#include "game/gameplay/common/HealthController.h"
#include "game/gameplay/enemy/BaseEnemy.h"
#include "game/gameplay/player/HealthBar.h"
#include "game/gameplay/player/PlayerController.h"
#include "kit/debug/HBDebug.h"
#include "kit/events/EventDispatcher.h"

namespace game {

using kit::EventDispatcherExtension;
using kit::EventID;

namespace {
// The enemies list holds plain components, so an empty reference or another component type gives
// null here, and callers must check.
BaseEnemy* AsEnemy(engine::Component* c) {
    return c ? dynamic_cast<BaseEnemy*>(c) : nullptr;
}
}  // namespace

std::string LevelData::HeroTemplateName() {
    return std::string("Skins/") + SkinController::CurrentSkinName();
}

// Null when the object is gone or has no PlayerController, which can be so while `player` still
// holds the start marker.
PlayerController* LevelData::Player() const {
    engine::GameObject* go = player.Get();
    return go ? go->GetComponent<PlayerController>() : nullptr;
}

void LevelData::OnEnable() {
    if (CameraFollow* cam = CameraFollow::Instance()) {
        cameraGamePlay = cam->gameObject();
        // Half the visible height plus 2 units of margin: a visible height of 23 gives 13.5 units
        // above and below the camera.
        maximumVisibleHeight = cam->MaximumVisibleHeight() * 0.5f + 2;
    }
    EventDispatcherExtension::ListenWhileEnabled(this, EventID::PlayGame, &LevelData::OnPlayLevel);
    EventDispatcherExtension::ListenWhileEnabled(this, EventID::EndGame, &LevelData::OnEndGame);
    EventDispatcherExtension::ListenWhileEnabled(this, EventID::ChangeCharacter,
                                               &LevelData::OnCharacterChanged);
}


void LevelData::Start() {
    if (engine::GameObject* start = player.Get()) {
        // Must be read before UpdateCharacter, which destroys the marker and puts the hero in
        // `player`.
        posRevive = start->transform()->position();
        quaternionRevive = start->transform()->rotation();
    }
    UpdateCharacter();
    if (CameraFollow* cam = CameraFollow::Instance()) {
        // A missing limit marker counts as the world origin.
        engine::Vec3 lo = minPos ? minPos->transform()->position() : engine::Vec3{};
        engine::Vec3 hi = maxPos ? maxPos->transform()->position() : engine::Vec3{};
        cam->SetRange(lo, hi);
        cam->ResetCamera(true);
    }
}

void LevelData::UpdateCharacter() {
    if (engine::GameObject* old = player.Get()) {
        // Switched off first, so the old hero is not active beside the new one, whenever its
        // destruction takes effect.
        old->SetActive(false);
        engine::Destroy(old);
    }
    // Cleared before the early returns, so a failed creation leaves `player` empty instead of
    // naming the old hero.
    player.Reset();

    const std::string templateName = HeroTemplateName();
    if (!engine::Resources::Exists(templateName)) {
        kit::HBDebug::LogError("hero template \"" + templateName +
                               "\" does not exist; the level has no hero");
        return;
    }
    engine::GameObject* hero =
        engine::Resources::Instantiate(templateName, posRevive, quaternionRevive, transform());
    if (!hero) return;
    player = hero;

    const int storedLevel = GameData::Level();
    const int maxHealth = MaxHealthForLevel(storedLevel);
    // At stored level 31 the maximum rises from 10 to 30, and each creation there starts at the
    // full 30.
    if (storedLevel == 31) GameData::SetCurrentHealth(30);
    // Health above zero carries over: at level 5 a stored 4 starts as 4 of 10, while a stored 0
    // becomes 10. Both corrections must precede the SetMaxHealth call that reads the value.
    if (GameData::CurrentHealth() <= 0) GameData::SetCurrentHealth(maxHealth);
    PlayerController* controller = hero->GetComponent<PlayerController>();
    if (controller)
        controller->SetMaxHealth(maxHealth, GameData::CurrentHealth());
    else
        kit::HBDebug::LogError("hero template \"" + templateName + "\" has no PlayerController");

    if (HealthBar* bar = hero->GetComponentInChildren<HealthBar>(true))
        bar->Init();
    else
        kit::HBDebug::LogError("HealthBar not found");

    if (CameraFollow* cam = CameraFollow::Instance()) cam->SetTarget(hero->transform());
}

void LevelData::Revive() {
    // UpdateCharacter destroys the hero that is left and creates the new one at the start point.
    UpdateCharacter();
    // The start point is where the level began, so the revived hero gets the grace a new player
    // has there: no blow lands before it has had time to act.
    if (PlayerController* hero = Player())
        if (hero->healthController) hero->healthController->ProtectUntil(engine::Time::time() + REVIVE_GRACE_SECONDS);
}

void LevelData::LateUpdate() {
    if (!isPlay) return;
    engine::GameObject* cam = cameraGamePlay.Get();
    if (!cam) return;
    const float camY = cam->transform()->position().y;
    for (const auto& ref : enemies) {
        engine::Component* enemy = ref.Get();
        if (!enemy) continue;
        const float y = enemy->transform()->position().y;
        // Strict comparisons: an enemy exactly on the edge still counts as visible.
        const bool offScreen = y > camY + maximumVisibleHeight || y < camY - maximumVisibleHeight;
        if (offScreen) {
            if (enemy->enabled()) enemy->SetEnabled(false);
        } else if (!enemy->enabled()) {
            BaseEnemy* e = AsEnemy(enemy);
            // A dead enemy stays disabled when it comes back into view; a component that is no
            // BaseEnemy is simply enabled again.
            if (!e || !e->isDied) enemy->SetEnabled(true);
        }
    }
}

void LevelData::OnPlayLevel(const kit::EventParam&) {
    for (const auto& ref : enemies)
        if (BaseEnemy* e = AsEnemy(ref.Get())) e->SetWakeUp(true);
    isPlay = true;
}

void LevelData::OnEndGame(const kit::EventParam&) {
    // Culling stops here too, so enemies keep their enabled state until the next PlayGame.
    isPlay = false;
    for (const auto& ref : enemies)
        if (BaseEnemy* e = AsEnemy(ref.Get())) e->SetWakeUp(false);
}

void LevelData::OnCharacterChanged(const kit::EventParam&) {
    // Without a live PlayerController there is nothing to replace; UpdateCharacter reads the skin
    // name afresh whenever it next runs.
    if (PlayerController::Instance()) UpdateCharacter();
}

}  // namespace game
