/*
 * Casts the gun's ray along the object's local up axis and queues the picture of it: marching
 * dots, then a ring with ticks at the hit point. Nothing is drawn when the ray finds no surface.
 * No state is kept between frames; the movement comes from the clock alone.
 */
#include "game/gameplay/player/AimPreview.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/render/RenderQueue.h"
#include "game/common/Tag.h"
#include "game/gameplay/player/GrapplingGun.h"

namespace game {

using engine::Color;
using engine::Vec3;

void AimPreview::Draw(engine::RenderQueue& q) {
    const Vec3 hand = transform()->position();
    const Vec3 d3 = transform()->rotation() * Vec3{0, 1, 0};
    const engine::Vec2 d{d3.x, d3.y};
    // An aim along z leaves nothing in the xy plane to cast along.
    if (d.SqrMagnitude() < 1e-6f) return;
    // The same ray as the shot: from half a unit behind the hand, along the aim.
    engine::RaycastHit hit;
    if (!GrapplingGun::CastSurfaceRay({hand.x - 0.5f * d.x, hand.y - 0.5f * d.y}, d, hit, layerMask)) return;
    const Vec3 end{hit.point.x, hit.point.y, 0};
    const Vec3 start{hand.x, hand.y, 0};
    const Vec3 span = end - start;
    const float len = span.Magnitude();
    bool enemy = false;
    if (hit.collider) {
        const engine::GameObject* g = hit.collider->gameObject();
        enemy = g->tag == Tag::Enemy || g->tag == Tag::MiniBoss;
    }
    const Color mark = enemy ? Color{1, 0.3f, 0.25f, 1} : Color{1, 1, 1, 1};
    const Color shade{0.06f, 0.07f, 0.12f, 0.7f};
    // Dots march towards the mark on real time, so the line reads as "this way" in slow motion.
    const float step = 0.42f,
                drift = static_cast<float>(std::fmod(engine::Time::realtimeSinceStartup() * 1.6, 1.0));
    // drift wraps from 1 to 0 1.6 times a second. Each dot has then moved one step of 0.42, onto
    // the place of the next, so the wrap does not show. The first dot is 1.8 to 2.22 from the
    // hand; a line of 2.05 or less has none, which also keeps a zero len out of the division.
    for (float t = 1.8f + step * drift; t < len - 0.25f; t += step) {
        const Vec3 p = start + span * (t / len);
        q.AddBillboard(p, 0.1f, 8, 0, shade, 3);
        q.AddBillboard(p, 0.065f, 8, 0, Color{mark.r, mark.g, mark.b, 0.9f}, 3);
    }
    // The hook mark: a ring with four ticks.
    for (int k = 0; k < 2; ++k) {
        const float r = k ? 0.2f : 0.26f;
        const Color c = k ? mark : shade;
        q.AddBillboard(end, r, 20, 0, c, 3 + k);
    }
    q.AddBillboard(end, 0.13f, 20, 0, shade, 5);
    q.AddBillboard(end, 0.06f, 10, 0, mark, 6);
    // Swings between 0.29 and 0.39, so the ticks begin outside the ring's larger size of 0.26.
    const float pulse =
        0.34f + 0.05f * static_cast<float>(std::sin(engine::Time::realtimeSinceStartup() * 9));
    for (int k = 0; k < 4; ++k) {
        // About 45 degrees plus quarter turns: the ticks sit on the diagonals.
        const float a = 0.785f + 1.5708f * static_cast<float>(k);
        const Vec3 dir{std::cos(a), std::sin(a), 0};
        const engine::RenderQueue::RibbonPoint tick[2] = {{end + dir * pulse, 0.07f, mark},
                                                          {end + dir * (pulse + 0.16f), 0.07f, mark}};
        q.AddRibbon(tick, 2, 6);
    }
}

}  // namespace game
