#pragma once
#include "engine/core/Component.h"

namespace game {

class DoorListener;
class Switch;

// Two leaves that open (scale z towards 0) while their switch is on and close (towards 1) while it
// is off. A leaf's collider is off from the moment opening starts until closing starts.
class Door : public engine::Component {
  public:
    engine::Ref<DoorListener> rightDoor, leftDoor;
    engine::Ref<Switch> switchDoor;
    float speed = 1;
    bool isOpen = false;

    void Open();
    void Close();
    bool IsOpening() const { return opening_.Running(); }
    bool IsClosing() const { return closing_.Running(); }

    void OnEnable() override;

  private:
    engine::Routine Opening();
    engine::Routine Closing();
    void SetLeavesZ(float z);
    void SetColliders(bool on);

    engine::RoutineHandle opening_, closing_;
};

}  // namespace game
