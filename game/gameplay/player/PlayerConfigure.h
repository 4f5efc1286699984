#pragma once
#include "engine/math/Vec3.h"
#include "game/gameplay/player/PlayerTypes.h"

namespace game {

// Shared by every skin: per approach corner and landing surface, the clearance the landing point
// keeps from a neighbouring surface (the vector points away from that neighbour). The hero's settings
// file holds the table ("playerConfigure": {"TopRight": {"Up": [x, y, z], ...}, ...}).
struct PlayerConfigure {
    engine::Vec3 cornerOffSet[CORNER_COUNT][PLANE_DIRECTION_COUNT] = {};

    engine::Vec3 Get(Corner c, PlaneDirection p) const { return cornerOffSet[Index(c)][Index(p)]; }
    void Set(Corner c, PlaneDirection p, engine::Vec3 v) { cornerOffSet[Index(c)][Index(p)] = v; }
};

// Names used in the data files.
const char* PlaneDirectionName(PlaneDirection p);
const char* CornerName(Corner c);

}  // namespace game
