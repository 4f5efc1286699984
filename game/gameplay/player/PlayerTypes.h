#pragma once
#include <cstdint>

#include "game/gameplay/common/Direction.h"

namespace game {

// The surface the hero stands on, named by the direction of its outward normal.
enum class PlaneDirection : int32_t { None = 0, Up = 1, Down = 2, Right = 3, Left = 4 };

enum class Corner : int32_t { TopLeft = 1, TopRight = 2, BottomLeft = 3, BottomRight = 4 };

constexpr int PLANE_DIRECTION_COUNT = 5;
constexpr int CORNER_COUNT = 4;

inline int Index(PlaneDirection p) {
    return static_cast<int>(p);
}
inline int Index(Corner c) {
    return static_cast<int>(c) - 1;
}

}  // namespace game
