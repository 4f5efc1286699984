/*
 * Stores a list of points and turns it into a ribbon for the render queue on each Draw. Draw
 * resolves the points to world space, blends width and colour by position in the list, and passes
 * on the reused ribbon_ buffer. The position setters only change positions_, so edits show at the
 * next Draw.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/render/ColorUtil.h"

namespace engine {

LineRenderer::LineRenderer() {
    positions_.reserve(16);
    ribbon_.reserve(18);
}

void LineRenderer::SetPositionCount(int n) {
    positions_.resize(static_cast<size_t>(std::max(0, n)));
}

void LineRenderer::SetPosition(int index, Vec3 p) {
    // An index outside the list is ignored; SetPositionCount must make room first.
    if (index < 0 || index >= positionCount()) return;
    positions_[static_cast<size_t>(index)] = p;
}

Vec3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return {};
    return positions_[static_cast<size_t>(index)];
}

void LineRenderer::SetPositions(const Vec3* points, int count) {
    positions_.assign(points, points + std::max(0, count));
}

void LineRenderer::Draw(RenderQueue& q) {
    int n = positionCount();
    if (n < 2 || hidden) return;
    // A loop repeats the first point at the end, which i % n picks up: 3 points give 4 ribbon
    // points with f at 0, 1/3, 2/3 and 1.
    int total = loop ? n + 1 : n;
    ribbon_.resize(static_cast<size_t>(total));
    const Transform* t = transform();
    Vec3 drawn, scale;
    Quat rot;
    if (!useWorldSpace) DrawPose(drawn, rot, scale);
    const Vec3 shift = useWorldSpace ? Vec3{} : drawn - t->position();  // local points ride the drawn pose
    for (int i = 0; i < total; ++i) {
        Vec3 p = positions_[static_cast<size_t>(i % n)];
        float f = static_cast<float>(i) / static_cast<float>(total - 1);
        auto& r = ribbon_[static_cast<size_t>(i)];
        r.world = useWorldSpace ? p : t->TransformPoint(p) + shift;
        r.width = (startWidth + (endWidth - startWidth) * f) * widthMultiplier;
        r.color = ColorUtil::Multiply(Color::Lerp(startColor, endColor, f), color);
    }
    q.AddRibbon(ribbon_.data(), total, sortingOrder);
}

}  // namespace engine
