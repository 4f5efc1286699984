/*
 * Maps the plane and corner enums to fixed strings. Values without a case of their own still get a
 * name: a plane falls back to "None", a corner to "BottomRight", so neither function returns null.
 */
#include "game/gameplay/player/PlayerConfigure.h"

namespace game {

const char* PlaneDirectionName(PlaneDirection p) {
    switch (p) {
        case PlaneDirection::Up:
            return "Up";
        case PlaneDirection::Down:
            return "Down";
        case PlaneDirection::Right:
            return "Right";
        case PlaneDirection::Left:
            return "Left";
        default:
            return "None";
    }
}

const char* CornerName(Corner c) {
    switch (c) {
        case Corner::TopLeft:
            return "TopLeft";
        case Corner::TopRight:
            return "TopRight";
        case Corner::BottomLeft:
            return "BottomLeft";
        default:
            return "BottomRight";
    }
}

}  // namespace game
