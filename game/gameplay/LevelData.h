#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "kit/events/EventParam.h"

namespace game {

class PlayerController;

// Root of a level: the hero's start, the enemies and the camera's limits. Creates the hero from
// the selected skin, wakes and sleeps the enemies with play, switches off enemies far above or
// below the camera, and re-creates the hero on a revive or a skin change.
class LevelData : public engine::Component {
  public:
    // Seconds of game time a revived hero takes no damage.
    static constexpr double REVIVE_GRACE_SECONDS = 3.0;
    // The hero placed in the template (a start marker in level files), then the created hero.
    engine::Ref<engine::GameObject> player;
    // Every enemy of the level (BaseEnemy components are woken and slept; any component is culled
    // off screen).
    std::vector<engine::Ref<engine::Component>> enemies;
    engine::Ref<engine::GameObject> minPos, maxPos;
    engine::Vec3 posRevive;
    engine::Quat quaternionRevive;
    bool isPlay = false;
    engine::Ref<engine::GameObject> cameraGamePlay;
    float maximumVisibleHeight = 0;

    int GetTotalEnemies() const { return static_cast<int>(enemies.size()); }
    void Revive();
    PlayerController* Player() const;

    // "Skins/<key>" of the selected skin.
    static std::string HeroTemplateName();
    static int MaxHealthForLevel(int storedLevel) { return storedLevel < 31 ? 10 : 30; }

    void OnEnable() override;
    void Start() override;
    void LateUpdate() override;

  private:
    void UpdateCharacter();
    void OnPlayLevel(const kit::EventParam&);
    void OnEndGame(const kit::EventParam&);
    void OnCharacterChanged(const kit::EventParam&);
};

}  // namespace game
