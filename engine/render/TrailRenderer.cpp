/*
 * Samples the object's drawn position into a ring of timed points and turns them into a ribbon.
 * LateUpdate drops expired points, then adds one if the object has moved far enough; Draw walks
 * the ring from newest to oldest and queues the result. A point's age relative to the lifetime,
 * not its distance, sets its place on the width curve and colour fade.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/ColorUtil.h"
#include "engine/render/PoseProvider.h"

namespace engine {

TrailRenderer::TrailRenderer(int maxPoints) {
    // Two points are the fewest that make a ribbon; the spare ribbon slot is for the live head
    // added in Draw.
    points_.resize(static_cast<size_t>(std::max(2, maxPoints)));
    ribbon_.reserve(points_.size() + 1);
}

void TrailRenderer::SetWidthCurve(std::vector<std::pair<float, float>> keys) {
    std::sort(keys.begin(), keys.end());
    widthKeys_ = std::move(keys);
}

float TrailRenderer::EvaluateWidth(float t) const {
    if (widthKeys_.empty()) return 1.0f;
    if (t <= widthKeys_.front().first) return widthKeys_.front().second;
    // With keys (0, 1) and (1, 0), t = 0.25 gives 1 + (0 - 1) * 0.25 = 0.75.
    for (size_t i = 1; i < widthKeys_.size(); ++i)
        if (t <= widthKeys_[i].first) {
            auto [t0, w0] = widthKeys_[i - 1];
            auto [t1, w1] = widthKeys_[i];
            return t1 > t0 ? w0 + (w1 - w0) * (t - t0) / (t1 - t0) : w1;
        }
    return widthKeys_.back().second;
}

void TrailRenderer::Clear() {
    head_ = 0;
    count_ = 0;
}

void TrailRenderer::OnEnable() {
    Renderer::OnEnable();
    Clear();  // a re-enabled trail starts where the object is, not where it was
}

void TrailRenderer::LateUpdate() {
    double now = Time::time();
    // Points are stored oldest first, so the first live one ends the loop. Expiry comes before the
    // emitting check so that a stopped trail still runs out.
    while (count_ > 0 && now - At(0).time > time) {
        head_ = (head_ + 1) % static_cast<int>(points_.size());
        --count_;
    }
    if (!emitting) return;
    // Where the object is drawn, so the trail leaves its tail smoothly between physics steps.
    Vec3 p = PoseProvider::DrawnPosition(*transform());
    if (count_ > 0 && Vec3::Distance(At(count_ - 1).position, p) < minVertexDistance) return;
    if (count_ == static_cast<int>(points_.size())) {  // full: the oldest point makes room
        head_ = (head_ + 1) % static_cast<int>(points_.size());
        --count_;
    }
    // With 4 slots, head_ 3 and count_ 2, the new point goes into slot (3 + 2) % 4 = 1.
    points_[static_cast<size_t>((head_ + count_) % static_cast<int>(points_.size()))] = {p, now};
    ++count_;
}

void TrailRenderer::Draw(RenderQueue& q) {
    if (count_ == 0 || time <= 0.0f) return;
    double now = Time::time();
    Vec3 head, scale;
    Quat rot;
    DrawPose(head, rot, scale);
    // The object may have moved less than minVertexDistance since the last stored point; the extra
    // head closes that gap, unless it would add a segment of almost no length.
    bool withHead = emitting && Vec3::Distance(At(count_ - 1).position, head) > 1e-4f;
    int total = count_ + (withHead ? 1 : 0);
    if (total < 2) return;
    ribbon_.resize(static_cast<size_t>(total));
    // Newest first, so position 0 on the curve is at the object.
    for (int i = 0; i < total; ++i) {
        Vec3 p;
        float age;
        if (withHead && i == 0) {
            p = head;
            age = 0;
        } else {
            const Point& pt = At(count_ - 1 - (i - (withHead ? 1 : 0)));
            p = pt.position;
            age = static_cast<float>((now - pt.time) / time);
        }
        float f = std::clamp(age, 0.0f, 1.0f);
        auto& r = ribbon_[static_cast<size_t>(i)];
        r.world = p;
        r.width = EvaluateWidth(f) * widthMultiplier;
        r.color = ColorUtil::Multiply(Color::Lerp(startColor, endColor, f), color);
    }
    q.AddRibbon(ribbon_.data(), total, sortingOrder);
}

}  // namespace engine
