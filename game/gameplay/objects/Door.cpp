/*
 * Turns switch events into two coroutines that move the leaves' z scale at `speed` units per
 * second. Open and Close set `isOpen`, stop the opposite coroutine and start their own unless it
 * already runs, so the two do not fight over the scale. Each coroutine starts from the right
 * leaf's current scale, so a reversal halfway carries on from there.
 */
#include "game/gameplay/objects/Door.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "game/common/GameSound.h"
#include "game/controllers/AudioController.h"
#include "game/gameplay/objects/DoorListener.h"
#include "game/gameplay/objects/Switch.h"

namespace game {

void Door::OnEnable() {
    // A door without a switch registers nothing and moves only when Open or Close is called
    // directly.
    Switch* sw = switchDoor.Get();
    if (!sw) return;
    OwnWhileEnabled(sw->OnSwitchOn.AddListener([this] { Open(); }));
    OwnWhileEnabled(sw->OnSwitchOff.AddListener([this] { Close(); }));
}

// A finished sequence counts as gone: otherwise a door that once closed fully could never close
// again after the next opening.
void Door::Open() {
    // Set before the coroutine starts, because Opening gives up at once while this is false.
    isOpen = true;
    if (closing_.Running()) StopCoroutine(closing_);
    if (!opening_.Running()) opening_ = StartCoroutine(Opening());
}

void Door::Close() {
    isOpen = false;
    if (opening_.Running()) StopCoroutine(opening_);
    if (!closing_.Running()) closing_ = StartCoroutine(Closing());
}

void Door::SetLeavesZ(float z) {
    // The right leaf is the reference: its x and y scale are copied to the left leaf along with
    // the new z.
    DoorListener* right = rightDoor.Get();
    if (!right) return;
    const engine::Vec3 s = right->transform()->localScale();
    right->transform()->SetLocalScale({s.x, s.y, z});
    if (DoorListener* left = leftDoor.Get()) left->transform()->SetLocalScale({s.x, s.y, z});
}

void Door::SetColliders(bool on) {
    DoorListener* leaves[] = {rightDoor.Get(), leftDoor.Get()};
    for (DoorListener* leaf : leaves)
        if (leaf)
            if (engine::Collider* c = leaf->col.Get()) c->SetEnabled(on);
}

engine::Routine Door::Opening() {
    if (!isOpen) co_return;
    AudioController::PlaySound(GameSound::Gate);
    DoorListener* right = rightDoor.Get();
    // Reopening at z 0.4 with speed 1 takes another 0.4 seconds. Without a right leaf z starts at
    // the target, so the loop is skipped.
    float z = right ? right->transform()->localScale().z : 0;
    SetColliders(false);
    if (right) right->OnOpen.Invoke();
    if (DoorListener* left = leftDoor.Get()) left->OnOpen.Invoke();
    while (z != 0 && isOpen) {
        // The exact comparison in the loop condition relies on MoveTowards landing on its target
        // without overshooting.
        z = engine::Mathf::MoveTowards(z, 0, engine::Time::deltaTime() * speed);
        SetLeavesZ(z);
        co_await engine::NextFrame{};
    }
}

engine::Routine Door::Closing() {
    if (isOpen) co_return;
    DoorListener* right = rightDoor.Get();
    float z = right ? right->transform()->localScale().z : 1;
    SetColliders(true);
    if (right) right->OnClose.Invoke();
    if (DoorListener* left = leftDoor.Get()) left->OnClose.Invoke();
    while (z != 1) {
        z = engine::Mathf::MoveTowards(z, 1, engine::Time::deltaTime() * speed);
        SetLeavesZ(z);
        co_await engine::NextFrame{};
    }
}

}  // namespace game
