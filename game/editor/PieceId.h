#pragma once
#include <compare>
#include <string>
#include <vector>

#include "engine/math/Vec2.h"

namespace game::editor {

// Names one thing in a level that can be selected, hit, moved or edited: the hero's start, a camera
// limit, a geometry piece, a placed object, or one point of one of them.
struct PieceId {
    enum class Kind { None, Hero, CameraMin, CameraMax, Geometry, Object };
    // Which point list `point` indexes, when the id names a point rather than the whole piece.
    enum class Points {
        None,     // the whole piece
        Outline,  // a polygon's "points" (local to its position)
        Patrol,   // an enemy's "overrides.points[i].position" or a boss's "overrides.points[i]"
        Nodes,    // a moving platform's "overrides.nodes[i]" ([x, y, delay], local to the object)
        Door,     // a switch-door's door, "overrides.doorOffset" (local to the object); point is 0
    };
    Kind kind = Kind::None;
    int index = -1;  // into "geometry" or "objects"
    Points points = Points::None;
    int point = -1;

    static PieceId Hero() { return {Kind::Hero, -1, Points::None, -1}; }
    static PieceId Geometry(int i) { return {Kind::Geometry, i, Points::None, -1}; }
    static PieceId Object(int i) { return {Kind::Object, i, Points::None, -1}; }
    PieceId Point(Points list, int p) const { return {kind, index, list, p}; }
    PieceId Whole() const { return {kind, index, Points::None, -1}; }
    bool IsPoint() const { return points != Points::None; }
    explicit operator bool() const { return kind != Kind::None; }
    auto operator<=>(const PieceId&) const = default;
    std::string Describe() const;  // "objects[3]", "geometry[2].points[1]", "hero"
};

// An axis-aligned rectangle in world metres.
struct Rect {
    engine::Vec2 min, max;
    bool Contains(engine::Vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
    bool Overlaps(const Rect& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
};

using Selection = std::vector<PieceId>;

}  // namespace game::editor
