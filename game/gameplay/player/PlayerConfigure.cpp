#include "game/gameplay/player/PlayerConfigure.h"

#include <cmath>

#include <nlohmann/json.hpp>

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

bool ReadVec3(const nlohmann::json& j, engine::Vec3& out) {
    // Same bounds as every other settings value: finite and far inside float range.
    if (!j.is_array() || j.size() != 3) return false;
    for (const auto& v : j)
        if (!v.is_number() || !std::isfinite(v.get<double>()) || std::abs(v.get<double>()) > 1e6)
            return false;
    out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
    return true;
}

bool PlayerConfigure::FromJson(const nlohmann::json& j, std::string_view where, std::string& error) {
    if (!j.is_object()) {
        error = std::string(where) + ": must be an object of corners";
        return false;
    }
    // All or nothing: a half-read table would mix authored and zero clearances.
    PlayerConfigure read;
    for (Corner c : {Corner::TopLeft, Corner::TopRight, Corner::BottomLeft, Corner::BottomRight}) {
        const auto it = j.find(CornerName(c));
        if (it == j.end() || !it->is_object()) {
            error = std::string(where) + "." + CornerName(c) + ": missing";
            return false;
        }
        for (PlaneDirection p :
             {PlaneDirection::Up, PlaneDirection::Down, PlaneDirection::Right, PlaneDirection::Left}) {
            const auto v = it->find(PlaneDirectionName(p));
            engine::Vec3 out;
            if (v == it->end() || !ReadVec3(*v, out)) {
                error = std::string(where) + "." + CornerName(c) + "." + PlaneDirectionName(p) +
                        ": needs [x, y, z]";
                return false;
            }
            read.Set(c, p, out);
        }
    }
    *this = read;
    return true;
}

}  // namespace game
