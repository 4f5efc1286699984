#pragma once
#include <string>

#include "game/ui/Screen.h"
#include "kit/events/EventParam.h"

namespace engine {
class Text;
class ParticleSystem;
}  // namespace engine
namespace sdk {
class BaseShowHideBannerController;
}

namespace game {

class HorizontalUI;

// The in-game HUD: level label, one marker per enemy, the booster button, the kill-streak banner
// and the way home.
class GameCanvas : public Screen<GameCanvas> {
  public:
    static constexpr const char* RESOURCE = "GameCanvas";

    engine::Ref<engine::Text> textLevel;
    engine::Ref<HorizontalUI> uiEnemy;
    engine::Ref<engine::ParticleSystem> killStreakEffect;
    engine::Ref<engine::Text> killStreakLabel;  // names the streak over the burst
    engine::Ref<sdk::BaseShowHideBannerController> bannerInGame;
    engine::Ref<engine::GameObject> boosterSpeed;
    int lastKillStreak = 0;

    void Show() override;
    void BackHome();
    // The home button asks first (the level would be lost); the pause button opens the menu.
    void AskHome();
    void OpenPause();
    void OnClickBoosterSpeed();
    void ShowKillStreakEffect(int killStreak);

    // Sound and banner text of a streak: 1 first blood … 8 wicked sick, anything else godlike.
    static const char* KillStreakSound(int killStreak);
    static const char* KillStreakTitle(int killStreak);

    void OnEnable() override;
    void OnDisable() override;

  private:
    void OnEnemyDead(const kit::EventParam&);
    void TintMarkers();
};

}  // namespace game
