/*
 * Derives visuals from the state of other objects without changing it. DoorLeafLook turns a leaf's
 * z scale into its own position and y scale, while the two laser looks queue ribbons and
 * billboards each time they are drawn. LaserCoupleLook chooses guide, warning or beam by the
 * couple's state, and LaserLook follows the points of a line renderer. Each does nothing when its
 * reference is missing, and flicker and blinking run on real time.
 */
#include "game/gameplay/objects/ObjectLooks.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderQueue.h"
#include "game/gameplay/objects/LaserCouple.h"

namespace game {

using engine::Color;
using engine::RenderQueue;
using engine::Vec3;

namespace {

// Replaces the alpha instead of multiplying it, so the colour's own alpha is lost.
Color Alpha(Color c, float a) {
    return {c.r, c.g, c.b, a};
}

void Segment(RenderQueue& q, Vec3 a, Vec3 b, float width, Color c, int order) {
    const RenderQueue::RibbonPoint pts[2] = {{a, width, c}, {b, width, c}};
    q.AddRibbon(pts, 2, order);
}

// Blinks by real time, so a warning reads the same in slow motion.
bool BlinkOn(float hz) {
    // At 5 Hz a cycle lasts 0.2 seconds: lit for the first 0.11, dark for the rest.
    return std::fmod(engine::Time::realtimeSinceStartup() * hz, 1.0) < 0.55;
}

}  // namespace

void DoorLeafLook::LateUpdate() {
    engine::GameObject* g = leaf.Get();
    if (!g) return;
    engine::Transform* l = g->transform();
    // The leaf retracts into its housing: its outer edge stays, its inner edge withdraws.
    const float open = 1 - std::clamp(l->localScale().z, 0.0f, 1.0f);
    // Runs from 1 when closed to 0.08 when fully open, so a sliver of the leaf stays visible.
    const float s = 1 - 0.92f * open;
    // The shift makes up for shrinking about the centre. A leaf of length 2 with `travel` 2 spans
    // -1 to 1; fully open it is 0.16 long and moved by 0.92, so its outer edge is still at 1.
    transform()->SetLocalPosition({0, direction * travel * 0.5f * (1 - s), 0});
    transform()->SetLocalScale({1, s, 1});
}

void LaserCoupleLook::Draw(RenderQueue& q) {
    LaserCouple* c = couple.Get();
    if (!c || !c->startPoint.Get() || !c->endPoint.Get()) return;
    const Vec3 a = c->startPoint.Get()->transform()->position(),
               b = c->endPoint.Get()->transform()->position();
    const Vec3 d = b - a;
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    // Posts at almost the same spot have no beam to show, and their lamps are left out too.
    if (len < 0.01f) return;
    const Color green{0.2f, 1, 0.35f, 1}, yellow{1, 0.85f, 0.1f, 1}, red{1, 0.16f, 0.12f, 1};
    Color light = green;
    switch (c->state) {
        case LaserState::Green: {
            // Off: a dotted guide where the beam will run.
            const int dots = std::max(2, static_cast<int>(len / 0.35f));
            // A beam of 4 units gives 11 steps and 10 dots; starting at 1 and stopping before the
            // last step keeps the dots off the posts.
            for (int i = 1; i < dots; ++i)
                q.AddBillboard(a + d * (static_cast<float>(i) / static_cast<float>(dots)), 0.035f, 6, 0,
                               Alpha(green, 0.55f), sortingOrder);
            break;
        }
        case LaserState::Yellow: {
            // Warning: a blinking dashed thread.
            light = yellow;
            if (BlinkOn(5)) {
                // A beam of 4 units is cut into 13 slots, of which every second one is drawn,
                // making seven dashes. The minimum of 2 leaves at least one dash on a very short
                // beam.
                const int dashes = std::max(2, static_cast<int>(len / 0.3f));
                for (int i = 0; i < dashes; i += 2)
                    Segment(q, a + d * (static_cast<float>(i) / dashes),
                            a + d * (static_cast<float>(i + 1) / dashes), 0.07f, Alpha(yellow, 0.85f),
                            sortingOrder);
            }
            break;
        }
        case LaserState::Red: {
            // On: the authored beam gets a glow around it and a white-hot core.
            light = red;
            // Swings between 0.7 and 1, so the glow is about 0.6 to 0.85 wide. The core keeps its
            // width and is drawn one order higher to stay on top.
            const float flicker =
                0.85f + 0.15f * static_cast<float>(std::sin(engine::Time::realtimeSinceStartup() * 40));
            Segment(q, a, b, 0.85f * flicker, Alpha(red, 0.22f), sortingOrder);
            Segment(q, a, b, 0.16f, Color{1, 0.92f, 0.85f, 0.95f}, sortingOrder + 1);
            break;
        }
    }
    // The lamps are steady in green and red; in yellow they use the same blink rate as the dashes,
    // so both flash together.
    const bool lit = c->state != LaserState::Yellow || BlinkOn(5);
    for (const Vec3& p : {a, b})
        if (lit) q.AddBillboard(p + Vec3{0, 0.42f, 0}, 0.24f, 12, 0, Alpha(light, 0.35f), sortingOrder);
}

void LaserLook::Draw(RenderQueue& q) {
    engine::LineRenderer* l = line.Get();
    // A switched-off line gets no glow, and fewer than two points make no beam.
    if (!l || !l->isActiveAndEnabled() || l->positionCount() < 2) return;
    // Reading the ends back from the renderer keeps the glow on the line wherever its owner has
    // put it.
    const Vec3 a = l->GetPosition(0), b = l->GetPosition(l->positionCount() - 1);
    // Varies from 0.6 to 1, which makes the glow 0.18 to 0.3 wide; the glare at the far end pulses
    // in step with it.
    const float flicker =
        0.8f + 0.2f * static_cast<float>(std::sin(engine::Time::realtimeSinceStartup() * 33));
    Segment(q, a, b, 0.3f * flicker, Color{1, 0.2f, 0.15f, 0.25f}, sortingOrder);
    Segment(q, a, b, 0.035f, Color{1, 0.95f, 0.9f, 1}, sortingOrder + 1);
    q.AddBillboard(b, 0.2f * flicker, 10, 0, Color{1, 0.8f, 0.5f, 0.5f}, sortingOrder + 1);
}

}  // namespace game
