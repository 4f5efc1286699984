#pragma once
#include "game/common/CharacterKey.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

// A hero figure in a skin's colours, 2.131 canvas units tall (scale it to the room it gets), for
// the shop's stand and the new-skin popup.
engine::GameObject* SkinFigure(engine::Transform* parent, CharacterKey key);

}  // namespace game
