/*
 * Moves a rider between this object's transform and the level root; only the last one set is
 * remembered, and unsetting without a rider just clears the reference.
 */
#include "game/gameplay/objects/MovingObject.h"

#include "engine/core/GameObject.h"
#include "game/controllers/GameController.h"
#include "game/gameplay/objects/ObjectHelper.h"

namespace game {

void MovingObject::SetChildObject(engine::Transform* child) {
    if (!child) return;
    child->SetParent(transform());
    childObject = child->gameObject();
}

void MovingObject::UnsetChildObject() {
    if (engine::GameObject* go = childObject.Get()) go->transform()->SetParent(GameController::LevelRoot());
    childObject.Reset();
}

}  // namespace game
