#pragma once
#include "engine/core/Component.h"

namespace engine {
class AsyncOperation;
}

namespace game {

// The start-up step of the loading scene: services first, then the game scene in the background,
// activated once it is ready.
class LoadingBoot : public engine::Component {
public:
    void Awake() override;
    void Start() override;

private:
    engine::Routine LoadGameScene();
};

}  // namespace game
