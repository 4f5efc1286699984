#pragma once

namespace game {

// Which way a character faces along x; also usable as a sign.
enum class Direction : int { Left = -1, Right = 1 };

inline Direction Opposite(Direction d) {
    return d == Direction::Right ? Direction::Left : Direction::Right;
}

}  // namespace game
