#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "engine/math/Vec3.h"
#include "game/gameplay/player/PlayerTypes.h"

namespace game {

// Shared by every skin: per approach corner and landing surface, the clearance the landing point
// keeps from a neighbouring surface (the vector points away from that neighbour).
struct PlayerConfigure {
    engine::Vec3 cornerOffSet[CORNER_COUNT][PLANE_DIRECTION_COUNT] = {};

    engine::Vec3 Get(Corner c, PlaneDirection p) const { return cornerOffSet[Index(c)][Index(p)]; }
    void Set(Corner c, PlaneDirection p, engine::Vec3 v) { cornerOffSet[Index(c)][Index(p)] = v; }

    // {"TopRight": {"Up": [x, y, z], ...}, ...}; every corner needs Up, Down, Right and Left.
    // False with `error` naming the field.
    bool FromJson(const nlohmann::json& j, std::string_view where, std::string& error);
};

// Names used in the data files.
const char* PlaneDirectionName(PlaneDirection p);
const char* CornerName(Corner c);
// Reads a 3-vector written as [x, y, z].
bool ReadVec3(const nlohmann::json& j, engine::Vec3& out);

}  // namespace game
