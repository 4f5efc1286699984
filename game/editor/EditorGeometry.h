#pragma once
#include <vector>

#include "engine/math/Vec2.h"
#include "game/editor/PieceId.h"
#include "game/levels/LevelFile.h"

namespace game::editor {

// Plane geometry the editor's hit tests, snapping and checks share (world metres, degrees).
namespace geom {

engine::Vec2 Rotate(engine::Vec2 v, float degrees);
// A geometry piece's outline in world coordinates (a box as its four corners).
std::vector<engine::Vec2> Outline(const LevelFile::Shape& s);
Rect BoundsOf(const std::vector<engine::Vec2>& pts);
bool Inside(const std::vector<engine::Vec2>& poly, engine::Vec2 p);
bool SegmentsCross(engine::Vec2 a, engine::Vec2 b, engine::Vec2 c, engine::Vec2 d);
// Whether the segment a-b passes through the polygon (crosses an edge or lies inside).
bool SegmentHits(const std::vector<engine::Vec2>& poly, engine::Vec2 a, engine::Vec2 b);
// Whether the rectangle and the polygon share some area.
bool RectOverlaps(const Rect& r, const std::vector<engine::Vec2>& poly);
float DistanceToSegment(engine::Vec2 p, engine::Vec2 a, engine::Vec2 b);

}  // namespace geom
}  // namespace game::editor
