#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vec3.h"
#include "engine/ui/UiEvent.h"

namespace engine {
class Camera;
}

namespace game {

// Polls the primary pointer once per frame and raises one of enter / stay / exit with its screen
// position (pixels, origin bottom-left, z = 0). Nothing is read while input is not active.
class ScreenToWorld : public engine::Component {
  public:
    engine::UiEvent<engine::Vec3> OnEnter, OnStay, OnExit;

    engine::Vec3 Point() const { return point; }
    bool IsActivate() const { return isActivate; }
    // While held (the pause screen is up) the pointer plays no part; a press kept through the
    // hold starts when it ends.
    static void SetHeld(bool held) { s_held = held; }

    void Start() override;
    void Update() override;

  protected:
    virtual void PollPointer();
    void ReadPoint();

    engine::Camera* mainCamera = nullptr;
    engine::Vec3 point;
    bool isActivate = false;
    bool pressed = false;       // this press has raised its enter
    bool pendingPress = false;  // a press went down while input was not active and is still held
    engine::Vec3 pendingPoint;
    static inline bool s_held = false;
};

}  // namespace game
