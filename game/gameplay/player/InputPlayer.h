#pragma once
#include "game/gameplay/player/ScreenToWorld.h"
#include "kit/events/EventParam.h"

namespace game {

// Turns the pointer into the three aim notifications with an integer angle: degrees from straight
// up, counter-clockwise (left 90, down 180, right 270). Active only while a level is played.
class InputPlayer : public ScreenToWorld {
  public:
    engine::Vec3 anchor;
    engine::Vec3 finger;
    engine::UiEvent<int> OnStartAim, OnStayAim, OnEndAim;
    // The level ended under a held finger: the aim is dropped without a shot.
    engine::UiEvent<int> OnCancelAim;

    int Angle() const { return angle; }
    engine::Vec3 Direction() const { return finger - anchor; }

    // The aim angle of a drag against straight up.
    static int AngleOf(engine::Vec3 drag);

    void Awake() override;
    void OnEnable() override;

  private:
    void HandleEnter(engine::Vec3 p);
    void HandleStay(engine::Vec3 p);
    void HandleExit(engine::Vec3 p);
    void OnPlayGame(const kit::EventParam&);
    void OnEndGame(const kit::EventParam&);

    int angle = 0;
};

}  // namespace game
