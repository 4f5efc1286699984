#pragma once
#include "engine/math/Vec3.h"

namespace engine {
class GameObject;
class Rig;
class Transform;
}  // namespace engine

namespace game {

class RagdollController;

// Pieces the character templates build alike.

// A child object named `name` under `parent`, at `local`.
engine::GameObject* Part(const char* name, engine::Transform* parent, engine::Vec3 local = {});

// A ragdoll on `owner` over the bones of `rig`, made at death. Dead bones fall on floors and walls;
// the flying hero passes through them instead of tearing one off.
RagdollController* AddRagdoll(engine::GameObject* owner, const engine::Rig& rig);

}  // namespace game
