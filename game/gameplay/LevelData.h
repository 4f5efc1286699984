#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "kit/events/EventParam.h"

namespace game {

// Root of a level template: the hero's start, the enemies and the camera's limits.
class LevelData : public engine::Component {
public:
    std::vector<engine::Ref<engine::Component>> enemies;
    bool isPlay = false;

    int GetTotalEnemies() const { return static_cast<int>(enemies.size()); }
    void Revive();

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnPlayLevel(const kit::EventParam&);
    void OnEndGame(const kit::EventParam&);
    void OnCharacterChanged(const kit::EventParam&);
};

}  // namespace game
