/*
 * Gives a level its look: a backdrop of parallax layers behind the play plane and drawn detail on
 * the front of its slabs. Get loads a theme from JSON and keeps it, BuildBackdrop lets one of four
 * painters fill the sky, far and mid batches, and DressShape matches a shape's palette name to a
 * surface of the theme and passes it to Detail. Painters and Detail take their variation from a
 * Dice seeded by the theme name or by the slab, so one build repeats the same picture for the same
 * input. An added or removed roll changes whatever is rolled after it.
 */
#include "game/levels/ThemeArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/platform/JsonFile.h"
#include "engine/render/BoxRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/PolygonRenderer.h"
#include "engine/render/QuadBatchRenderer.h"
#include "game/gameplay/Background.h"
#include "kit/debug/HBDebug.h"

namespace game {

using engine::Color;
using engine::QuadBatchRenderer;
using engine::Vec2;

namespace {

// The art's own dice: seeded per level piece, never touching the game's random stream.
struct Dice {
    uint32_t s;
    // Unsigned arithmetic wraps, so any seed is fine. The multiplication spreads neighbouring
    // seeds far apart, and seed 0 starts at 12345.
    explicit Dice(uint32_t seed) : s(seed * 2654435761u + 12345u) {}
    float Next() {
        // A linear congruential step. Its low bits repeat after short periods, so the next line
        // drops the lowest eight.
        s = s * 1664525u + 1013904223u;
        // The remaining 24 bits fit a float exactly; the largest result is 16777215 / 16777216, so
        // Next stays below 1.
        return static_cast<float>(s >> 8) / 16777216.0f;
    }
    float Range(float a, float b) { return a + (b - a) * Next(); }
};

// t = 0 gives a and t = 1 gives b; alpha is blended along with the colour, and t is not clamped.
Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// Factors above 1 brighten, as in Dim(t.mid, 1.3f); alpha stays as it is and nothing is clamped
// here.
Color Dim(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}
// Replaces the alpha, it does not scale the one already there.
Color Alpha(Color c, float a) {
    return {c.r, c.g, c.b, a};
}

bool ParseColor(const nlohmann::json& j, const char* key, Color& out) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_string()) return false;
    const std::string s = it->get<std::string>();
    if (s.size() != 7 || s[0] != '#') return false;
    const unsigned v = static_cast<unsigned>(std::stoul(s.substr(1), nullptr, 16));
    // Shifts RRGGBB up and appends a full alpha: 0x0A0F24 becomes 0x0A0F24ff.
    out = Color::FromRgba((v << 8) | 0xff);
    return true;
}

// Adds no surfaces, so with this look Find returns null and DressShape leaves shapes in the
// colours from their level file.
ThemeLook Fallback() {
    ThemeLook t;
    t.name = "rooftops";
    t.backdrop = "skyline";
    t.skyBottom = Color::FromRgba(0x0A0F24ff);
    t.skyTop = Color::FromRgba(0x2A2350ff);
    t.far = Color::FromRgba(0x161C38ff);
    t.mid = Color::FromRgba(0x222845ff);
    t.light = Color::FromRgba(0xFFD27Aff);
    t.glow = Color::FromRgba(0xE8E4FFff);
    return t;
}

// Fills t as it goes, so after a false result t may be half set; Get then replaces it whole.
bool Read(const std::string& name, ThemeLook& t, std::string& error) {
    const std::string file = engine::Resources::ContentPath("themes/" + name + ".json");
    nlohmann::json j;
    if (!engine::JsonFile::Read(file, j, &error)) return false;
    t.name = name;
    t.backdrop = j.value("backdrop", "skyline");
    t.music = j.value("music", "");
    const auto sky = j.find("sky");
    bool ok = sky != j.end() && sky->is_array() && sky->size() == 2;
    if (ok) {
        // ParseColor looks colours up by key, so the two array entries are wrapped in an object
        // first. The first entry is the bottom of the sky, the second the top.
        nlohmann::json pair = {{"a", (*sky)[0]}, {"b", (*sky)[1]}};
        ok = ParseColor(pair, "a", t.skyBottom) && ParseColor(pair, "b", t.skyTop);
    }
    ok = ok && ParseColor(j, "far", t.far) && ParseColor(j, "mid", t.mid) &&
         ParseColor(j, "light", t.light) && ParseColor(j, "glow", t.glow);
    if (!ok) {
        error = file + ": sky, far, mid, light and glow must be colours \"#RRGGBB\"";
        return false;
    }
    // Surfaces are optional, but one with a bad colour rejects the entire theme.
    if (const auto s = j.find("surfaces"); s != j.end() && s->is_object())
        for (auto it = s->begin(); it != s->end(); ++it) {
            ThemeLook::Surface f;
            // The key is the role, the same word a shape gives as its palette.
            f.role = it.key();
            f.style = it->value("style", "concrete");
            if (!ParseColor(*it, "color", f.color) || !ParseColor(*it, "line", f.line) ||
                !ParseColor(*it, "edge", f.edge)) {
                error = file + ": surfaces." + f.role + ": color, line and edge must be colours \"#RRGGBB\"";
                return false;
            }
            t.surfaces.push_back(f);
        }
    return true;
}

// Makes one child object at depth z that carries both the parallax setting and the batch, and
// returns the batch for the painters to fill.
QuadBatchRenderer* Layer(engine::Transform* parent, const char* name, float z, float parallax) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->transform()->SetLocalPosition({0, 0, z});
    go->AddComponent<Background>()->parallax = parallax;
    return go->AddComponent<QuadBatchRenderer>();
}

// A soft cone of light from a lamp: bright at the top, clear at the bottom.
void Cone(QuadBatchRenderer* r, Vec2 top, float halfTop, float halfBottom, float length, Color c) {
    // One flat tone: a shaded cone costs several times the fill on a software rasteriser.
    const engine::Rgba8 a = engine::ToRgba8(Alpha(c, c.a * 0.5f)), b = a;
    // Corners run bottom left, bottom right, top right, top left, and the four colours follow in
    // the same order.
    r->Add({{{top.x - halfBottom, top.y - length},
             {top.x + halfBottom, top.y - length},
             {top.x + halfTop, top.y},
             {top.x - halfTop, top.y}},
            {b, b, a, a}});
}

struct Span {
    // The painters go beyond both ends, by up to 20 units, so that the art continues past the
    // level's own range.
    float lo, hi;  // vertical range to fill, world units
};

void Skyline(const ThemeLook& t, QuadBatchRenderer* sky, QuadBatchRenderer* far, QuadBatchRenderer* mid,
             Span s, float skyY, Dice& d) {
    // Stars scatter around skyY instead of the span, from 4 below it to 24 above.
    for (int i = 0; i < 70; ++i) {
        const Vec2 p{d.Range(-18, 18), skyY + d.Range(-4, 24)};
        const float k = d.Range(0.04f, 0.09f);
        sky->AddRect(p, p + Vec2{k, k}, Mix(t.skyTop, t.glow, d.Range(0.3f, 0.9f)));
    }
    // A faint halo, a nearly opaque disc and a darker spot. The spot's centre is about 0.64 from
    // the disc's, so with its radius of 0.35 it lies well inside the 1.7.
    sky->AddDisc({5.5f, skyY + 12}, 3.0f, 20, Alpha(t.glow, 0.08f));
    sky->AddDisc({5.5f, skyY + 12}, 1.7f, 20, Alpha(t.glow, 0.95f));
    sky->AddDisc({5.0f, skyY + 12.4f}, 0.35f, 10, Alpha(Dim(t.glow, 0.85f), 1));
    // The body advances x by at least 1.6 + 0.2 = 1.8, so the 28 units of width hold 16 towers at
    // most.
    for (float x = -14; x < 14;) {
        const float w = d.Range(1.6f, 3.4f), top = d.Range(s.lo + 6, s.hi + 4);
        far->AddRect({x, s.lo - 20}, {x + w, top}, t.far);
        far->AddRect({x + w * 0.4f, top}, {x + w * 0.45f, top + d.Range(0.6f, 1.6f)}, t.far);
        // Walks a grid of window places from the roof down and lights about one in six. A dark
        // window adds no quad but still costs a roll. The test on wx keeps each window inside its
        // tower.
        for (float wy = top - 0.8f; wy > s.lo - 20; wy -= 0.75f)
            for (float wx = x + 0.25f; wx + 0.25f < x + w; wx += 0.55f)
                if (d.Next() < 0.16f)
                    far->AddRect({wx, wy}, {wx + 0.24f, wy + 0.32f}, Mix(t.far, t.light, 0.75f));
        x += w + d.Range(0.2f, 0.9f);
    }
    // Each group stands 6 to 9 units above the last; side picks where the tank goes, and -side
    // puts the chimney opposite.
    for (float y = s.lo; y < s.hi + 12; y += d.Range(6, 9)) {
        const float side = d.Next() < 0.5f ? -1.0f : 1.0f, x = side * d.Range(3.6f, 4.6f);
        // A water tank on legs, then a chimney stack on the other side.
        mid->AddRect({x - 0.9f, y}, {x - 0.8f, y + 1.2f}, t.mid);
        mid->AddRect({x + 0.8f, y}, {x + 0.9f, y + 1.2f}, t.mid);
        mid->AddRect({x - 1.0f, y + 1.2f}, {x + 1.0f, y + 2.8f}, t.mid, Dim(t.mid, 1.25f));
        mid->AddTriangle({x - 1.1f, y + 2.8f}, {x + 1.1f, y + 2.8f}, {x, y + 3.5f}, t.mid);
        const float cx = -side * d.Range(3.8f, 4.8f);
        mid->AddRect({cx - 0.35f, y + 2}, {cx + 0.35f, y + 4.2f}, t.mid);
        mid->AddRect({cx - 0.45f, y + 4.2f}, {cx + 0.45f, y + 4.45f}, Dim(t.mid, 1.3f));
    }
}

void Racks(const ThemeLook& t, QuadBatchRenderer* sky, QuadBatchRenderer* far, QuadBatchRenderer* mid, Span s,
           Dice& d) {
    (void)sky;
    // Strips 0.35 wide at a spacing of 0.9 give the back wall its ribbed look.
    for (float x = -14; x < 14; x += 0.9f)
        far->AddRect({x, s.lo - 20}, {x + 0.35f, s.hi + 20}, Dim(t.far, 0.86f));
    // One storey every 9 units: a beam, slanted braces that end at y + 8.8, just under the next
    // beam, and three hanging lamps.
    for (float y = s.lo - 6; y < s.hi + 16; y += 9) {
        far->AddRect({-14, y}, {14, y + 0.55f}, Dim(t.far, 0.6f), Dim(t.far, 0.75f));
        for (float x = -13; x < 13; x += 3.2f) {
            const Color brace = Dim(t.far, 0.7f);
            far->Add({{{x, y + 0.55f}, {x + 0.18f, y + 0.55f}, {x + 3.2f, y + 8.8f}, {x + 3.02f, y + 8.8f}},
                      {engine::ToRgba8(brace), engine::ToRgba8(brace), engine::ToRgba8(brace),
                       engine::ToRgba8(brace)}});
        }
        // -4.5, 0 and 4.5 are exact in a float, so the <= reliably reaches the third lamp.
        for (float x = -4.5f; x <= 4.5f; x += 4.5f) {
            far->AddRect({x - 0.02f, y - 1.2f}, {x + 0.02f, y}, Dim(t.far, 0.5f));
            far->AddTriangle({x - 0.45f, y - 1.45f}, {x + 0.45f, y - 1.45f}, {x, y - 1.1f},
                             Dim(t.far, 0.45f));
            // Cone halves the alpha it is given, so 0.16 is drawn as 0.08.
            Cone(far, {x, y - 1.45f}, 0.4f, 2.4f, 5.5f, Alpha(t.glow, 0.16f));
            far->AddRect({x - 0.2f, y - 1.5f}, {x + 0.2f, y - 1.42f}, t.light);
        }
    }
    for (int side = -1; side <= 1; side += 2) {
        const float inner = side * 3.4f, outer = side * 5.6f;
        // On the left side inner is -3.4 and outer -5.6, so the two swap; min and max keep lo
        // below hi for the rectangles that follow.
        const float lo = std::min(inner, outer), hi = std::max(inner, outer);
        mid->AddRect({lo, s.lo - 20}, {lo + 0.16f, s.hi + 20}, t.mid);
        mid->AddRect({hi - 0.16f, s.lo - 20}, {hi, s.hi + 20}, t.mid);
        for (float y = s.lo - 4; y < s.hi + 14; y += 2.6f) {
            mid->AddRect({lo, y}, {hi, y + 0.14f}, Dim(t.mid, 1.2f));
            for (float x = lo + 0.25f; x < hi - 0.6f;) {
                // The tallest crate, 1.6 on a shelf 0.14 thick, stays below the next shelf at 2.6.
                const float w = d.Range(0.5f, 1.1f), h = d.Range(0.5f, 1.6f);
                // Ends the shelf as soon as a crate would run into the right post.
                if (x + w > hi - 0.2f) break;
                // One place in five stays empty, yet x moves on by the same width, which leaves a
                // gap on the shelf.
                if (d.Next() < 0.8f) {
                    const Color c = Mix(Dim(t.mid, 1.6f), Color::FromRgba(0x6A4E2Cff), d.Range(0.3f, 0.8f));
                    mid->AddRect({x, y + 0.14f}, {x + w, y + 0.14f + h}, Dim(c, 0.85f), c);
                    // A darker band across the middle tenth of the crate.
                    mid->AddRect({x, y + 0.14f + h * 0.45f}, {x + w, y + 0.14f + h * 0.55f}, Dim(c, 0.7f));
                }
                x += w + d.Range(0.05f, 0.3f);
            }
        }
    }
}

void Tanks(const ThemeLook& t, QuadBatchRenderer* sky, QuadBatchRenderer* far, QuadBatchRenderer* mid, Span s,
           Dice& d) {
    (void)sky;
    // Vertical and horizontal lines share the 1.3 spacing, which makes square wall tiles.
    for (float x = -14; x < 14; x += 1.3f)
        far->AddRect({x, s.lo - 20}, {x + 0.05f, s.hi + 20}, Dim(t.far, 0.92f));
    for (float y = s.lo - 20; y < s.hi + 20; y += 1.3f)
        far->AddRect({-14, y}, {14, y + 0.05f}, Dim(t.far, 0.92f));
    for (float y = s.lo - 2; y < s.hi + 16; y += 10) {
        far->AddRect({-14, y}, {14, y + 0.18f}, Alpha(t.light, 0.55f));
        // The two gradients mirror each other: both are strongest where they touch the light strip
        // and fade away from it.
        far->AddRect({-14, y - 0.25f}, {14, y}, Alpha(t.light, 0), Alpha(t.light, 0.25f));
        far->AddRect({-14, y + 0.18f}, {14, y + 0.43f}, Alpha(t.light, 0.25f), Alpha(t.light, 0));
    }
    for (int side = -1; side <= 1; side += 2) {
        const float px = side * 5.6f;
        mid->AddRect({px - 0.2f, s.lo - 20}, {px + 0.2f, s.hi + 20}, t.mid);
        for (float y = s.lo - 18; y < s.hi + 20; y += 3)
            mid->AddRect({px - 0.28f, y}, {px + 0.28f, y + 0.22f}, Dim(t.mid, 0.8f));
        // Tanks repeat every 8 units. The right side starts at lo + 3 and the left at lo - 1, so
        // the two sides are offset by half a step.
        for (float y = s.lo + (side > 0 ? 3.0f : -1.0f); y < s.hi + 12; y += 8) {
            const float cx = side * 4.4f, w = 1.1f, h = 3.2f;
            mid->AddRect({cx - w * 0.5f - 0.12f, y - 0.3f}, {cx + w * 0.5f + 0.12f, y}, Dim(t.mid, 0.7f));
            mid->AddRect({cx - w * 0.5f, y}, {cx + w * 0.5f, y + h}, Alpha(t.glow, 0.35f));
            // The liquid fills 68% of the glass, 2.176 of its 3.2 units.
            mid->AddRect({cx - w * 0.5f, y}, {cx + w * 0.5f, y + h * 0.68f}, Alpha(t.light, 0.7f),
                         Alpha(t.light, 0.45f));
            // Bubbles reach at most 1.92 + 0.1 = 2.02 above the base and 0.45 from the centre, so
            // they stay inside the liquid and the 0.55 half width.
            for (int b = 0; b < 4; ++b)
                mid->AddDisc({cx + d.Range(-0.35f, 0.35f), y + d.Range(0.3f, h * 0.6f)}, d.Range(0.05f, 0.1f),
                             6, Alpha(t.glow, 0.8f));
            mid->AddRect({cx - w * 0.5f + 0.12f, y + 0.2f}, {cx - w * 0.5f + 0.22f, y + h - 0.2f},
                         Alpha(t.glow, 0.5f));
            mid->AddRect({cx - w * 0.5f - 0.12f, y + h}, {cx + w * 0.5f + 0.12f, y + h + 0.3f},
                         Dim(t.mid, 0.7f));
        }
    }
}

void Arches(const ThemeLook& t, QuadBatchRenderer* sky, QuadBatchRenderer* far, QuadBatchRenderer* mid,
            Span s, Dice& d) {
    (void)sky;
    for (float y = s.lo - 14; y < s.hi + 16; y += 9) {
        // A tunnel mouth: a dark hole under a ring of stones between two piers.
        const float r = 3.6f, cy = y + 4.5f;
        far->AddRect({-r, y}, {r, cy}, Dim(t.far, 0.45f));
        far->AddDisc({0, cy}, r, 16, Dim(t.far, 0.45f));
        // Nine stones of 20 degrees each cover the upper half circle, in two alternating shades so
        // that the joints show.
        for (int i = 0; i < 9; ++i) {
            const float a0 = 3.14159f * static_cast<float>(i) / 9,
                        a1 = 3.14159f * static_cast<float>(i + 1) / 9;
            const Vec2 u0{std::cos(a0), std::sin(a0)}, u1{std::cos(a1), std::sin(a1)};
            const Color c = Dim(t.far, i % 2 ? 1.5f : 1.3f);
            const engine::Rgba8 k = engine::ToRgba8(c);
            far->Add({{Vec2{0, cy} + u0 * (r + 0.7f), Vec2{0, cy} + u1 * (r + 0.7f), Vec2{0, cy} + u1 * r,
                       Vec2{0, cy} + u0 * r},
                      {k, k, k, k}});
        }
        // The piers are 0.7 wide like the ring, so the arch ends sit flush on them.
        for (int side = -1; side <= 1; side += 2)
            far->AddRect({side > 0 ? r : -r - 0.7f, y}, {side > 0 ? r + 0.7f : -r, cy}, Dim(t.far, 1.3f));
        far->AddRect({-r, y}, {r, y + 0.5f}, Alpha(t.light, 0.12f), Alpha(t.light, 0.3f));
    }
    for (int side = -1; side <= 1; side += 2) {
        // Rolled once per side, so a pipe keeps its place over the whole height while left and
        // right differ.
        const float px = side * d.Range(4.4f, 5.2f);
        mid->AddRect({px - 0.32f, s.lo - 20}, {px + 0.32f, s.hi + 20}, Dim(t.mid, 1.1f));
        for (float y = s.lo - 18; y < s.hi + 20; y += d.Range(2.5f, 4)) {
            mid->AddRect({px - 0.4f, y}, {px + 0.4f, y + 0.25f},
                         Mix(t.mid, Color::FromRgba(0x7A4A26ff), 0.5f));
            // About half the collars get a thin streak below them, on the side of the pipe away
            // from the centre.
            if (d.Next() < 0.5f)
                mid->AddRect({px + 0.25f * side, y - 0.9f}, {px + 0.25f * side + 0.06f, y - 0.1f},
                             Alpha(t.glow, 0.5f), Alpha(t.glow, 0));
        }
    }
    for (float y = s.lo - 4; y < s.hi + 12; y += 11)
        mid->AddRect({-14, y}, {14, y + 0.3f}, Dim(t.mid, 0.9f), Dim(t.mid, 1.2f));
}

Vec2 V(float x, float y) {
    return {x, y};
}

// Surface detail on a box's front face, in the box's local frame (centred, size w by h).
void Detail(QuadBatchRenderer* r, const ThemeLook::Surface& f, float w, float h, Dice& d) {
    // The origin is the slab's centre and y1 its upper edge. Most patterns are laid from y1
    // downwards, so what the cap or a depth limit cuts off is the lower part.
    const float x0 = -w * 0.5f, x1 = w * 0.5f, y0 = -h * 0.5f, y1 = h * 0.5f;
    const Color line = f.line;
    constexpr size_t CAP = 420;  // a huge slab still costs little: its hidden depths get no detail
    // Tested before the quads of a step go in, so the count can pass the cap slightly; the edge
    // shading at the end is added regardless.
    const auto full = [&] { return r->Count() >= CAP; };
    // A 1 by 2 slab is tall, a 2 by 2 one is not. The flag turns the joints of concrete and planks
    // and adds side edges.
    const bool tall = h > w * 1.5f;
    if (f.style == "bricks") {
        const float course = 0.3f, brick = 0.62f;
        int row = 0;
        for (float y = y1 - course; y > y0 && !full(); y -= course, ++row) {
            r->AddRect(V(x0, y - 0.018f), V(x1, y + 0.018f), line);
            // Every other course moves by half a brick, 0.31, so the upright joints do not line
            // up.
            const float shift = (row % 2) ? brick * 0.5f : 0;
            // The inner test skips the joint that would fall on the slab's left edge in the
            // unshifted courses.
            for (float x = x0 + shift; x < x1 && !full(); x += brick)
                if (x > x0 + 0.05f)
                    r->AddRect(V(x - 0.018f, y), V(x + 0.018f, std::min(y1, y + course)), line);
            if (d.Next() < 0.25f) {
                // The max keeps the range from turning round when the slab is narrower than one
                // brick; the tinted brick is then cut off at x1.
                const float x = d.Range(x0, std::max(x0, x1 - brick));
                r->AddRect(V(x + 0.03f, y + 0.03f),
                           V(std::min(x1, x + brick - 0.03f), std::min(y1, y + course - 0.03f)),
                           Alpha(d.Next() < 0.5f ? f.edge : line, 0.25f));
            }
        }
    } else if (f.style == "concrete") {
        const float step = tall ? 1.6f : 2.2f;
        if (tall)
            for (float y = y1 - step; y > y0 && !full(); y -= step)
                r->AddRect(V(x0, y - 0.02f), V(x1, y + 0.02f), line);
        else
            for (float x = x0 + step; x < x1 && !full(); x += step)
                r->AddRect(V(x - 0.02f, y0), V(x + 0.02f, y1), line);
        // Specks follow the area of the top 3 units: a 4 by 1 slab gets 12, and a 20 by 3 one
        // would get 180 but stops at 60.
        const int specks = std::min(60, static_cast<int>(w * std::min(h, 3.0f) * 3));
        for (int i = 0; i < specks; ++i) {
            const Vec2 p{d.Range(x0, x1 - 0.06f), d.Range(std::max(y0, y1 - 3), y1 - 0.1f)};
            r->AddRect(p, p + Vec2{0.05f, 0.05f}, Alpha(line, 0.6f));
        }
    } else if (f.style == "plates" || f.style == "tiles") {
        const float step = f.style == "tiles" ? 0.5f : 1.0f, t = f.style == "tiles" ? 0.014f : 0.022f;
        for (float y = y1 - step; y > y0 && !full(); y -= step) r->AddRect(V(x0, y - t), V(x1, y + t), line);
        // Upright joints reach only 4 units down from the upper edge, whatever the slab's height.
        for (float x = x0 + step; x < x1 && !full(); x += step)
            r->AddRect(V(x - t, std::max(y0, y1 - 4)), V(x + t, y1), line);
        if (f.style == "plates")
            for (float y = y1 - 0.12f; y > std::max(y0, y1 - 3); y -= step)
                for (float x = x0 + 0.12f; x < x1 - 0.05f && !full(); x += step) {
                    // Two bolts per plate, 0.12 in from its left and right joints: the second sits
                    // at 0.12 + 1 - 0.24 = 0.88. It is left out when the slab ends before it.
                    r->AddRect(V(x - 0.03f, y - 0.03f), V(x + 0.03f, y + 0.03f), f.edge);
                    if (x + step - 0.24f < x1)
                        r->AddRect(V(x + step - 0.27f, y - 0.03f), V(x + step - 0.21f, y + 0.03f), f.edge);
                }
    } else if (f.style == "planks") {
        if (tall) {
            for (float x = x0 + 0.22f; x < x1 && !full(); x += 0.22f)
                r->AddRect(V(x - 0.015f, y0), V(x + 0.015f, y1), line);
        } else {
            // A thin slab still shows two boards: at a height of 0.3 the step is 0.15 instead of
            // 0.2.
            const float step = std::min(0.2f, h / 2);
            for (float y = y1 - step; y > y0 + 0.01f && !full(); y -= step)
                r->AddRect(V(x0, y - 0.015f), V(x1, y + 0.015f), line);
            for (float x = x0 + 0.15f; x < x1 && !full(); x += 1.2f)
                for (float y = y1 - step * 0.5f; y > std::max(y0, y1 - 1.2f); y -= step)
                    r->AddRect(V(x - 0.025f, y - 0.025f), V(x + 0.025f, y + 0.025f), Dim(line, 0.7f));
            // The cast rounds down, so a slab narrower than about 0.67 gets no grain lines.
            for (int i = 0; i < static_cast<int>(w * 1.5f) && !full(); ++i) {
                const float x = d.Range(x0, x1 - 0.5f), y = d.Range(std::max(y0, y1 - 1.2f), y1 - 0.05f);
                r->AddRect(V(x, y), V(x + d.Range(0.3f, 0.8f), y + 0.012f), Alpha(line, 0.5f));
            }
        }
    } else if (f.style == "ribs") {
        for (float x = x0 + 0.14f; x < x1 && !full(); x += 0.28f)
            r->AddRect(V(x - 0.05f, y0), V(x + 0.05f, y1), Alpha(f.edge, 0.35f));
        for (float y = y1 - 3; y > y0 && !full(); y -= 3)
            r->AddRect(V(x0, y - 0.04f), V(x1, y + 0.04f), line);
    } else if (f.style == "grate") {
        r->AddRect(V(x0, y1 - 0.09f), V(x1, y1), Dim(f.color, 1.25f));
        r->AddRect(V(x0, y0), V(x1, y0 + 0.07f), line);
        for (float x = x0 + 0.1f; x < x1 - 0.05f && !full(); x += 0.2f)
            r->AddRect(V(x, std::max(y0 + 0.07f, y1 - 1.5f)), V(x + 0.08f, y1 - 0.09f), Dim(line, 0.8f));
    } else if (f.style == "hazard") {
        const float band = 0.35f, top = y1, bottom = std::max(y0, y1 - 2.5f), span = top - bottom;
        // Each stripe's top is moved right by the band's own height, which gives 45 degrees.
        // Starting span to the left of the slab lets the first stripes reach its upper left
        // corner.
        for (float x = x0 - span; x < x1 && !full(); x += band * 2) {
            // All four corners are clamped to the slab, so no stripe sticks out; one entirely
            // outside collapses to zero width.
            const float a = std::clamp(x, x0, x1), b = std::clamp(x + band, x0, x1);
            const float c = std::clamp(x + band + span, x0, x1), e = std::clamp(x + span, x0, x1);
            const engine::Rgba8 k = engine::ToRgba8(line);
            r->Add({{V(a, bottom), V(b, bottom), V(c, top), V(e, top)}, {k, k, k, k}});
        }
    }
    // Light on the upper edge, shade along the lower one: the slab reads as a solid edge.
    const float lip = std::min(0.08f, h * 0.25f);
    r->AddRect(V(x0, y1 - lip), V(x1, y1), f.edge);
    r->AddRect(V(x0, y1 - lip * 2.2f), V(x1, y1 - lip), Alpha(f.edge, 0), Alpha(f.edge, 0.35f));
    r->AddRect(V(x0, y0), V(x1, y0 + std::min(0.12f, h * 0.3f)), Alpha(Dim(f.color, 0.4f), 0.7f),
               Alpha(Dim(f.color, 0.4f), 0));
    // Only upright or short slabs get side edges, light on the left and dark on the right.
    if (tall || w < 1.2f) {
        const float side = std::min(0.06f, w * 0.2f);
        r->AddRect(V(x0, y0), V(x0 + side, y1), Alpha(f.edge, 0.45f));
        r->AddRect(V(x1 - side, y0), V(x1, y1), Alpha(Dim(f.color, 0.45f), 0.8f));
    }
}

}  // namespace

// Returns a pointer into surfaces, valid while that list is unchanged, or null when the theme has
// no such role.
const ThemeLook::Surface* ThemeLook::Find(std::string_view role) const {
    for (const Surface& s : surfaces)
        if (s.role == role) return &s;
    return nullptr;
}

const ThemeLook& ThemeArt::Get(std::string_view theme) {
    // Map nodes do not move, so references handed out earlier stay valid as themes are added.
    // less<> allows the lookup by string_view without building a string.
    static std::map<std::string, ThemeLook, std::less<>> cache;
    if (const auto it = cache.find(theme); it != cache.end()) return it->second;
    ThemeLook t;
    std::string error;
    if (!Read(std::string(theme), t, error)) {
        kit::HBDebug::LogError("theme \"" + std::string(theme) + "\": " + error +
                               "; the night roofs stand in");
        t = Fallback();
    }
    return cache.emplace(std::string(theme), std::move(t)).first->second;
}

engine::GameObject* ThemeArt::BuildBackdrop(const ThemeLook& t, engine::Transform* parent, float minY,
                                            float maxY, float startY) {
    engine::GameObject* root = engine::GameObject::Create("Backdrop", parent);
    // Depths behind the play plane; the sky follows the camera whole, the nearer layers less.
    QuadBatchRenderer* sky = Layer(root->transform(), "Sky", 70, 1.0f);
    QuadBatchRenderer* far = Layer(root->transform(), "Far", 32, 0.9f);
    QuadBatchRenderer* mid = Layer(root->transform(), "Mid", 14, 0.75f);
    const float skyY = startY;
    // The sky is the camera's clear colour: a full-screen fill would cost the most of any layer.
    if (engine::Camera* cam = engine::Camera::main()) cam->backgroundColor = t.skyTop;
    // Seeded by the theme name alone: levels that share a theme start from the same rolls and
    // differ through their height range. The hash depends on the standard library, so the pattern
    // may vary between platforms.
    Dice d(static_cast<uint32_t>(std::hash<std::string>{}(t.name)));
    const Span s{minY, maxY};
    // An unknown backdrop name ends in Skyline, the only painter that uses startY.
    if (t.backdrop == "racks")
        Racks(t, sky, far, mid, s, d);
    else if (t.backdrop == "tanks")
        Tanks(t, sky, far, mid, s, d);
    else if (t.backdrop == "arches")
        Arches(t, sky, far, mid, s, d);
    else
        Skyline(t, sky, far, mid, s, skyY, d);
    return root;
}

void ThemeArt::DressShape(const ThemeLook& t, const LevelFile::Shape& shape, engine::GameObject* go) {
    // A shape without a palette name, or with a role the theme lacks, keeps the colour from its
    // level file.
    const ThemeLook::Surface* f = shape.palette.empty() ? nullptr : t.Find(shape.palette);
    if (!f) return;
    auto* box = go->GetComponent<engine::BoxRenderer>();
    if (!box) {
        // Slopes take the role's colour; they have no courses to draw.
        if (auto* poly = go->GetComponent<engine::PolygonRenderer>()) poly->color = f->color;
        return;
    }
    box->color = f->color;
    const float w = shape.size.x, h = shape.size.y;
    // A child of the shape's object, so Detail can draw in the box's own frame and the drawing
    // turns with it.
    engine::GameObject* front = engine::GameObject::Create("Surface", go->transform());
    auto* r = front->AddComponent<QuadBatchRenderer>();
    // The front face is at minus half the depth; 0.01 more keeps the drawing from fighting with
    // it. A depth of 2 gives -1.01.
    r->z = -shape.depth * 0.5f - 0.01f;
    // The seed comes from place and size, so a slab looks the same each time the level is built. A
    // 4 by 1 slab at (2, 1) gives 194 + 131 + 28 + 13 = 366.
    Dice d(
        static_cast<uint32_t>(std::lround(shape.position.x * 97 + shape.position.y * 131 + w * 7 + h * 13)));
    r->Reserve(64);
    Detail(r, *f, w, h, d);
    if (shape.palette == "platform" || shape.palette == "wood" || shape.palette == "metal") {
        // A contact shadow on whatever lies behind, under the slab.
        engine::GameObject* shade = engine::GameObject::Create("Shadow", go->transform());
        auto* s = shade->AddComponent<QuadBatchRenderer>();
        // Just behind the back face, at 1.05 for a depth of 2, so the slab itself covers none of
        // the strip below it.
        s->z = shape.depth * 0.5f + 0.05f;
        // Hangs 0.7 below the slab and 0.1 past each end, darkest where it touches the underside
        // and clear at the bottom.
        s->AddRect({-w * 0.5f - 0.1f, -h * 0.5f - 0.7f}, {w * 0.5f + 0.1f, -h * 0.5f},
                   Alpha(Color{0, 0, 0, 1}, 0), Alpha(Color{0, 0, 0, 1}, 0.45f));
    }
}

}  // namespace game
