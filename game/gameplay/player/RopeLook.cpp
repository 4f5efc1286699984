/*
 * Redraws the rope's line as three stacked ribbons; the per-frame update eases a sag factor
 * between 0 and 1, and drawing turns that factor into a downward bow.
 */
#include "game/gameplay/player/RopeLook.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/LineRenderer.h"
#include "game/gameplay/player/GrappleRope.h"

namespace game {

using engine::Color;
using engine::Vec3;

void RopeLook::LateUpdate() {
    const GrappleRope* r = rope.Get();
    const float target = r && !r->IsTension() ? 1.0f : 0.0f;
    // Capped at 1 so a long frame lands on the target without overshooting; at 0.02 s a fifth of
    // the gap closes.
    const float k = std::min(1.0f, engine::Time::unscaledDeltaTime() * 10);
    sag_ += (target - sag_) * k;
}

void RopeLook::Draw(engine::RenderQueue& q) {
    engine::LineRenderer* l = line.Get();
    if (!l || !l->isActiveAndEnabled()) return;
    const int n = std::min(l->positionCount(), MAX_POINTS);
    if (n < 2) return;
    const Vec3 a = l->GetPosition(0), b = l->GetPosition(n - 1);
    const float len = (b - a).Magnitude();
    // Sag grows with length up to a cap: 3 units give 0.18, while 10 units would give 0.6 and are
    // held at 0.35.
    const float sag = sag_ * std::min(0.35f, len * 0.06f);
    const Color layers[3] = {{0.08f, 0.07f, 0.1f, 0.9f}, {0.93f, 0.88f, 0.76f, 1}, {1, 1, 1, 0.85f}};
    const float widths[3] = {width * 1.9f, width * 1.25f, width * 0.4f};
    for (int layer = 0; layer < 3; ++layer) {
        for (int i = 0; i < n; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(n - 1);
            Vec3 p = l->GetPosition(i);
            // The sine is zero at both ends, so the strand stays attached while its middle drops
            // most.
            p.y -= sag * std::sin(engine::Mathf::PI * t);
            if (layer == 2) p.y += widths[1] * 0.2f;  // the highlight sits on the upper side
            pts_[static_cast<size_t>(i)] = {p, widths[layer], layers[layer]};
        }
        q.AddRibbon(pts_.data(), n, sortingOrder + layer);
    }
}

}  // namespace game
