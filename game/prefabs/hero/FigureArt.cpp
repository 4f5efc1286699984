/*
 * Turns figure parts into polygon renderers hung on the bones of a rig. The builders just fill in
 * a FigurePart; AddRenderers later finds the part's bone by name, has Outline compute the points
 * and hands them to a new renderer on that bone. Outline shapes the points about the origin and
 * applies angle and center last, so its shape cases can ignore both.
 */
#include "game/prefabs/hero/FigureArt.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quat.h"
#include "engine/render/PolygonRenderer.h"

namespace game {

using engine::Color;
using engine::Vec2;

namespace {

constexpr int ELLIPSE_SIDES = 18;
constexpr int PILL_CAP_STEPS = 5;

Vec2 Turn(Vec2 p, float deg) {
    const float a = deg * engine::Mathf::Deg2Rad, c = std::cos(a), s = std::sin(a);
    return {p.x * c - p.y * s, p.x * s + p.y * c};
}

}  // namespace

FigurePart FigureArt::Ellipse(const char* bone, Vec2 c, Vec2 size, Color color, int layer, float angle) {
    return {FigurePart::Shape::Ellipse, bone, c, size, angle, color, layer};
}

FigurePart FigureArt::Pill(const char* bone, Vec2 a, Vec2 b, float width, Color color, int layer) {
    const Vec2 d = b - a;
    // a and b are the centres of the round ends, so the bar reaches width / 2 past both. From (0,
    // 0) to (0, -0.36) at width 0.13 it gets length 0.49, angle -90 and centre (0, -0.18). With a
    // equal to b the length is the width, which outlines as a circle.
    const float len = std::max(width, std::sqrt(d.x * d.x + d.y * d.y) + width);
    const float angle = std::atan2(d.y, d.x) * engine::Mathf::Rad2Deg;
    return {FigurePart::Shape::Pill, bone, (a + b) * 0.5f, {len, width}, angle, color, layer};
}

FigurePart FigureArt::Tri(const char* bone, Vec2 c, Vec2 size, Color color, int layer, float angle) {
    return {FigurePart::Shape::Triangle, bone, c, size, angle, color, layer};
}

FigurePart FigureArt::Box(const char* bone, Vec2 c, Vec2 size, Color color, int layer, float angle) {
    return {FigurePart::Shape::Box, bone, c, size, angle, color, layer};
}

Color FigureArt::Shade(Color c, float k) {
    // Up to 1, k scales toward black; above 1, k - 1 is the share of the way to white, reached at
    // 2. A channel of 0.5 becomes 0.4 at k 0.8 and 0.7 at k 1.4. Alpha is kept.
    if (k <= 1) return {c.r * k, c.g * k, c.b * k, c.a};
    const float t = std::min(1.0f, k - 1);
    return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a};
}

void FigureArt::Outline(const FigurePart& p, std::vector<Vec2>& out) {
    out.clear();
    const float hx = p.size.x * 0.5f, hy = p.size.y * 0.5f;
    switch (p.shape) {
        case FigurePart::Shape::Ellipse:
            for (int i = 0; i < ELLIPSE_SIDES; ++i) {
                const float a = 2.0f * engine::Mathf::PI * static_cast<float>(i) / ELLIPSE_SIDES;
                out.push_back({std::cos(a) * hx, std::sin(a) * hy});
            }
            break;
        case FigurePart::Shape::Pill: {
            // The right cap sweeps -90 to 90 degrees and the left 90 to 270; the closing edges
            // between them form the straight sides.
            const float r = std::min(hx, hy), straight = std::max(0.0f, hx - r);
            for (int end = 0; end < 2; ++end) {
                const float cx = end == 0 ? straight : -straight;
                for (int i = 0; i <= PILL_CAP_STEPS; ++i) {
                    const float a = -engine::Mathf::PI * 0.5f +
                                    engine::Mathf::PI * (end + static_cast<float>(i) / PILL_CAP_STEPS);
                    out.push_back({cx + std::cos(a) * r, std::sin(a) * r});
                }
            }
            break;
        }
        case FigurePart::Shape::Triangle:
            out.insert(out.end(), {{-hx, -hy}, {hx, -hy}, {0, hy}});
            break;
        case FigurePart::Shape::Box:
            out.insert(out.end(), {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}});
            break;
    }
    for (Vec2& v : out) v = Turn(v, p.angle) + p.center;
}

engine::Transform* FigureArt::FindDeep(engine::Transform* root, const char* name) {
    if (!root) return nullptr;
    // The first match in depth-first order wins, so a later bone of the same name is not reached.
    if (root->gameObject()->name == name) return root;
    for (engine::Transform* c : root->children())
        if (engine::Transform* t = FindDeep(c, name)) return t;
    return nullptr;
}

int FigureArt::AddRenderers(engine::Transform* root, const std::vector<FigurePart>& parts, float depth,
                            std::vector<engine::Renderer*>* made) {
    // The figure plane (u, v) is the bone's local (z, y): turn the polygon's x-y plane onto it.
    static const engine::Quat PROFILE = engine::Quat::Euler(0, -90, 0);
    std::vector<Vec2> outline;
    int count = 0;
    for (const FigurePart& p : parts) {
        engine::Transform* bone = FindDeep(root, p.bone);
        if (!bone) {
            engine::Log::Warning(std::string("WARNING: figure '") + root->gameObject()->name +
                                 "' has no bone '" + p.bone + "'; its part is left out");
            continue;
        }
        auto* r = bone->gameObject()->AddComponent<engine::PolygonRenderer>();
        // The buffer is shared by the whole loop; Outline clears it first.
        Outline(p, outline);
        r->SetPoints(outline);
        r->rotation = PROFILE;
        r->depth = depth;
        r->color = p.color;
        r->depthBias = static_cast<float>(p.layer) * LAYER_BIAS;
        if (made) made->push_back(r);
        ++count;
    }
    return count;
}

}  // namespace game
