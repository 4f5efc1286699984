/*
 * Turns canvas images and text into pixel-space triangles and text calls for a RenderBackend. An
 * image becomes a convex outline, is cut to its fill amount, split into triangles, rotated,
 * clipped and mapped to pixels, then gathered in a shared vertex and index batch. Flush sends that
 * batch; it runs before text and around textured images so that things appear in the order they
 * were drawn. Screen-space images are cached by their place in the drawing order and copied back
 * while their inputs stay equal. World-space canvases need a view, and without one they draw
 * nothing.
 */
#include "engine/render/BackendUiSink.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/render/RenderBackend.h"

namespace engine {

namespace {
constexpr int ELLIPSE_SIDES = 40;
// Steps per quarter circle: 15 degrees each, 7 points per corner, 28 for a whole rounded outline.
constexpr int CORNER_STEPS = 6;

// Only s is lowered, so word must be given in lower case.
bool ContainsWord(std::string_view s, std::string_view word) {
    if (word.size() > s.size()) return false;
    for (size_t i = 0; i + word.size() <= s.size(); ++i) {
        size_t k = 0;
        while (k < word.size() && std::tolower(static_cast<unsigned char>(s[i + k])) == word[k]) ++k;
        if (k == word.size()) return true;
    }
    return false;
}

// c and s are the cosine and sine of the angle; passing -s turns a point back, which BuildImage
// uses for texture coordinates.
Vec2 Rotate(Vec2 p, Vec2 pivot, float c, float s) {
    Vec2 d = p - pivot;
    return {pivot.x + d.x * c - d.y * s, pivot.y + d.x * s + d.y * c};
}

// Sutherland–Hodgman step against one edge of an axis-aligned rectangle.
template <typename Inside, typename Cut>
void ClipStep(const std::vector<Vec2>& in, std::vector<Vec2>& out, Inside inside, Cut cut) {
    // in and out must be different vectors, since out is emptied first. An empty input gives an
    // empty output.
    out.clear();
    for (size_t i = 0; i < in.size(); ++i) {
        Vec2 a = in[i], b = in[(i + 1) % in.size()];
        bool ia = inside(a), ib = inside(b);
        if (ia) out.push_back(a);
        // cut is called only for an edge whose ends lie on different sides, so the cut functions
        // can divide by the distance between them.
        if (ia != ib) out.push_back(cut(a, b));
    }
}
}  // namespace

BackendUiSink::BackendUiSink(RenderBackend& backend) : backend_(backend) {
    vertices_.reserve(4096);
    indices_.reserve(8192);
    for (auto* v : {&outline_, &work_, &tris_, &clipped_, &clipWork_, &texturePoints_}) v->reserve(128);
}

// The first match wins and parts of words count: "round_dot" is an ellipse because "dot" is tested
// before "round". A name with no match is a plain quad.
BackendUiSink::SpriteShape BackendUiSink::ShapeOf(std::string_view sprite) {
    if (ContainsWord(sprite, "circle") || ContainsWord(sprite, "disc") || ContainsWord(sprite, "dot"))
        return SpriteShape::Ellipse;
    if (ContainsWord(sprite, "round") || ContainsWord(sprite, "panel")) return SpriteShape::Rounded;
    if (ContainsWord(sprite, "pill")) return SpriteShape::Pill;
    if (ContainsWord(sprite, "triangle")) return SpriteShape::Triangle;
    return SpriteShape::Quad;
}

void BackendUiSink::BeginCanvas(const UiCanvasDraw& canvas) {
    canvas_ = canvas;
    world_ = canvas.mode == RenderMode::WorldSpace;
    vertices_.clear();
    indices_.clear();
}

void BackendUiSink::EndCanvas() {
    Flush();
    backend_.SetClip(nullptr);
}

// Indices count from the start of vertices_, so both are emptied together, and the next batch
// starts again at vertex 0.
void BackendUiSink::Flush(TextureId texture) {
    if (!indices_.empty())
        backend_.DrawGeometry(vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                              static_cast<int>(indices_.size()), texture);
    vertices_.clear();
    indices_.clear();
}

bool BackendUiSink::Map(Vec2 p, Vec2& out) const {
    if (!world_) {
        // Canvas y grows upwards and pixel y downwards: at height 1080, y = 100 becomes 980.
        out = {p.x, static_cast<float>(backend_.Height()) - p.y};
        return true;
    }
    if (!view_) return false;
    Vec3 v = view_->ToView(canvas_.origin + canvas_.axisX * p.x + canvas_.axisY * p.y);
    // A point before the near plane has no usable projection; callers drop the triangle or text
    // line it belongs to.
    if (v.z < view_->nearClip) return false;
    out = view_->ViewToPixels(v);
    return true;
}

// The scale for text at a point; 0 means it cannot be drawn there.
float BackendUiSink::PixelsPerUnitAt(Vec2 p) const {
    if (!world_) return 1.0f;
    if (!view_) return 0.0f;
    Vec3 v = view_->ToView(canvas_.origin + canvas_.axisX * p.x + canvas_.axisY * p.y);
    if (v.z < view_->nearClip) return 0.0f;
    return canvas_.axisY.Magnitude() * view_->PixelsPerUnit(v.z);
}

void BackendUiSink::BuildOutline(const UiImageDraw& d) {
    outline_.clear();
    Rect r = d.rect;
    SpriteShape shape = ShapeOf(d.sprite);
    // Only ellipses honour preserveAspect here: a 200 x 100 rect gives a circle of 100, moved 50
    // to the right to stay centred.
    if (d.preserveAspect && shape == SpriteShape::Ellipse) {
        float s = std::min(r.width, r.height);
        r = {r.x + (r.width - s) * 0.5f, r.y + (r.height - s) * 0.5f, s, s};
    }
    Vec2 c = r.Center();
    // Every shape is convex and runs counter-clockwise with y up. The triangle fans and the fill
    // cuts depend on convexity, so a new shape must keep it.
    switch (shape) {
        case SpriteShape::Quad:
            outline_.insert(
                outline_.end(),
                {{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}});
            break;
        case SpriteShape::Ellipse:
            for (int i = 0; i < ELLIPSE_SIDES; ++i) {
                float a = 2.0f * Mathf::PI * static_cast<float>(i) / ELLIPSE_SIDES;
                outline_.push_back({c.x + std::cos(a) * r.width * 0.5f, c.y + std::sin(a) * r.height * 0.5f});
            }
            break;
        case SpriteShape::Triangle:  // apex at the top middle (y grows upwards here)
            outline_.insert(outline_.end(), {{r.x, r.y}, {r.x + r.width, r.y}, {c.x, r.y + r.height}});
            break;
        case SpriteShape::Pill:
        case SpriteShape::Rounded: {
            // For a 200 x 40 rect the radius is 20 as a pill, which makes the short ends half
            // circles, and 10 as a rounded panel.
            float rad = std::min(r.width, r.height) * (shape == SpriteShape::Pill ? 0.5f : 0.25f);
            const Vec2 corners[4] = {{r.x + r.width - rad, r.y + rad},
                                     {r.x + r.width - rad, r.y + r.height - rad},
                                     {r.x + rad, r.y + r.height - rad},
                                     {r.x + rad, r.y + rad}};
            for (int k = 0; k < 4; ++k)
                for (int i = 0; i <= CORNER_STEPS; ++i) {
                    // Corners run from bottom right counter-clockwise, each starting where the
                    // last one ended: k = 1, i = 3 gives -90 + 90 + 45 = 45 degrees, the middle of
                    // the top right corner.
                    float a = (-90.0f + 90.0f * static_cast<float>(k) +
                               90.0f * static_cast<float>(i) / CORNER_STEPS) *
                              Mathf::Deg2Rad;
                    outline_.push_back({corners[k].x + std::cos(a) * rad, corners[k].y + std::sin(a) * rad});
                }
            break;
        }
    }
}

// Keeps the part of outline_ where the dot product with n is at most offset.
void BackendUiSink::ClipHalfPlane(Vec2 n, float offset) {
    ClipStep(
        outline_, work_, [&](Vec2 p) { return Vec2::Dot(p, n) <= offset; },
        [&](Vec2 a, Vec2 b) {
            // Signed distances of the two ends give the crossing point: da = -3 and db = 1 cut the
            // edge at 0.75 of its length.
            float da = Vec2::Dot(a, n) - offset, db = Vec2::Dot(b, n) - offset;
            return Vec2::Lerp(a, b, da / (da - db));
        });
    outline_.swap(work_);
}

void BackendUiSink::BuildRadial(const UiImageDraw& d) {
    // Fan from the centre: boundary points at the fill's two ends and at every outline corner between.
    tris_.clear();
    Vec2 c = d.rect.Center();
    // Start angles for fillOrigin 0 to 3: bottom, right, top, left.
    static constexpr float ORIGIN_DEG[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
    float a0 = ORIGIN_DEG[std::clamp(d.fillOrigin, 0, 3)] * Mathf::Deg2Rad;
    float span = Mathf::Clamp01(d.fillAmount) * 2.0f * Mathf::PI;
    float dirSign = d.fillClockwise ? -1.0f : 1.0f;
    work_.clear();  // x = offset along the sweep, y unused
    work_.push_back({0, 0});
    work_.push_back({span, 0});
    for (Vec2 p : outline_) {
        float a = std::atan2(p.y - c.y, p.x - c.x);
        // Angle from the start, measured in the fill's direction. Adding two full turns keeps the
        // value positive for fmod. Starting at the top (90) and going clockwise, a corner at 45
        // gives (45 - 90) * -1 = 45 degrees.
        float off = std::fmod((a - a0) * dirSign + 4.0f * Mathf::PI, 2.0f * Mathf::PI);
        if (off > 0.0f && off < span) work_.push_back({off, 0});
    }
    // Neighbouring offsets become one triangle each, so they must be in order. A quarter fill of a
    // square from the top has offsets 0, 45 and 90: two triangles, where one alone would cut off
    // the corner.
    std::sort(work_.begin(), work_.end(), [](Vec2 x, Vec2 y) { return x.x < y.x; });
    // Follows a ray from the centre and returns where it leaves the outline. t is the distance
    // along the ray and s the place on the edge from 0 to 1; the small margin on s keeps a ray
    // through a corner from slipping between two edges.
    auto boundary = [&](float off) {
        float a = a0 + dirSign * off;
        Vec2 dir{std::cos(a), std::sin(a)};
        float best = 0.0f;
        for (size_t i = 0; i < outline_.size(); ++i) {
            Vec2 p = outline_[i], e = outline_[(i + 1) % outline_.size()] - p;
            float den = Vec2::Cross(dir, e);
            // An edge parallel to the ray would divide by zero; its neighbours supply the hit.
            if (std::fabs(den) < 1e-9f) continue;
            Vec2 w = p - c;
            float t = Vec2::Cross(w, e) / den, s = Vec2::Cross(w, dir) / den;
            if (t > 0.0f && s >= -1e-4f && s <= 1.0f + 1e-4f) best = std::max(best, t);
        }
        return c + dir * best;
    };
    for (size_t i = 0; i + 1 < work_.size(); ++i) {
        // Offsets that nearly coincide would only give an empty sliver.
        if (work_[i + 1].x - work_[i].x < 1e-6f) continue;
        tris_.insert(tris_.end(), {c, boundary(work_[i].x), boundary(work_[i + 1].x)});
    }
}

// Takes corners already rotated, in canvas units, so the clip rect itself stays upright. Clipping
// can add corners, which is why the result is drawn as a fan.
void BackendUiSink::EmitTriangle(Vec2 a, Vec2 b, Vec2 c, Rgba8 color, const UiImageDraw& d) {
    clipped_.assign({a, b, c});
    if (d.clipped) {
        const Rect& r = d.clip;
        float x0 = r.x, x1 = r.x + r.width, y0 = r.y, y1 = r.y + r.height;
        auto cutX = [](float x) {
            return [x](Vec2 p, Vec2 q) { return Vec2::Lerp(p, q, (x - p.x) / (q.x - p.x)); };
        };
        auto cutY = [](float y) {
            return [y](Vec2 p, Vec2 q) { return Vec2::Lerp(p, q, (y - p.y) / (q.y - p.y)); };
        };
        // The four cuts pass the polygon back and forth between two buffers; their even number
        // leaves the result in clipped_.
        ClipStep(
            clipped_, clipWork_, [&](Vec2 p) { return p.x >= x0; }, cutX(x0));
        ClipStep(
            clipWork_, clipped_, [&](Vec2 p) { return p.x <= x1; }, cutX(x1));
        ClipStep(
            clipped_, clipWork_, [&](Vec2 p) { return p.y >= y0; }, cutY(y0));
        ClipStep(
            clipWork_, clipped_, [&](Vec2 p) { return p.y <= y1; }, cutY(y1));
        if (clipped_.size() < 3) return;
    }
    int base = static_cast<int>(vertices_.size());
    for (Vec2 p : clipped_) {
        Vec2 px;
        if (!Map(p, px)) {
            // One corner that cannot be mapped drops the whole triangle, so the corners already
            // added are taken back. No indices refer to them yet.
            vertices_.resize(static_cast<size_t>(base));
            // texturePoints_ runs parallel to vertices_: BuildImage empties both before a textured
            // image, so base fits either one.
            if (d.texture) texturePoints_.resize(static_cast<size_t>(base));
            return;
        }
        vertices_.push_back(Vertex{px.x, px.y, color.r, color.g, color.b, color.a, 0, 0});
        if (d.texture) texturePoints_.push_back(p);
    }
    for (int i = 1; i + 1 < static_cast<int>(clipped_.size()); ++i)
        indices_.insert(indices_.end(), {base, base + i, base + i + 1});
}

// Compares whatever shapes the stored vertices, the screen height included because Map flips y
// with it. A new field that changes how an image looks must be added here, or stale geometry is
// drawn. The clip rect counts only while clipping is on.
bool BackendUiSink::SameImage(const CachedImage& c, const UiImageDraw& d) const {
    const UiImageDraw& k = c.draw;
    return c.valid && c.screenHeight == backend_.Height() && k.rect == d.rect && k.color == d.color &&
           k.texture == d.texture && k.type == d.type && k.fillMethod == d.fillMethod &&
           k.fillOrigin == d.fillOrigin && k.fillAmount == d.fillAmount &&
           k.fillClockwise == d.fillClockwise && k.preserveAspect == d.preserveAspect &&
           k.rotation == d.rotation && k.pivot == d.pivot && k.clipped == d.clipped &&
           (!d.clipped || k.clip == d.clip) && c.sprite == d.sprite;
}

void BackendUiSink::StoreImage(CachedImage& c, const UiImageDraw& d, size_t firstVertex, size_t firstIndex) {
    c.draw = d;
    // The sprite's text is kept in c.sprite instead, so the cache does not depend on the caller's
    // characters.
    c.draw.sprite = {};
    c.sprite.assign(d.sprite);
    c.screenHeight = backend_.Height();
    c.valid = true;
    c.vertices.assign(vertices_.begin() + static_cast<std::ptrdiff_t>(firstVertex), vertices_.end());
    c.indices.clear();
    const int base = static_cast<int>(firstVertex);
    // Indices are stored relative to the image's first vertex: 12 in a batch where the image began
    // at 10 is kept as 2, and DrawImage adds the new base.
    for (size_t i = firstIndex; i < indices_.size(); ++i) c.indices.push_back(indices_[i] - base);
}

void BackendUiSink::DrawImage(const UiImageDraw& d) {
    // Returns before a cache slot is taken, so an image that fades out shifts those after it by
    // one slot and they are rebuilt once. Sizes above zero also protect the divisions for texture
    // coordinates.
    if (d.color.a <= 0.0f || d.rect.width <= 0.0f || d.rect.height <= 0.0f) return;
    if (world_ && !view_) return;
    // Screen-space images mostly stand still: what one built last frame is reused while it asks
    // for the same (world-space ones move with the camera and are few).
    CachedImage* slot = nullptr;
    if (!world_ && imageSeq_ < MAX_CACHED_IMAGES) {
        if (imageSeq_ == 0) reusedImages_ = 0;
        if (imageSeq_ == imageCache_.size()) imageCache_.emplace_back();
        // Slots go by drawing order, not by identity; a different image in the same place fails
        // SameImage and overwrites the slot.
        slot = &imageCache_[imageSeq_++];
        if (SameImage(*slot, d)) {
            ++reusedImages_;
            // Empty fills and fully clipped images are cached too, and need neither vertices nor a
            // flush.
            if (slot->indices.empty()) return;
            if (d.texture) Flush();  // a picture is its own draw call (as below)
            const int base = static_cast<int>(vertices_.size());
            vertices_.insert(vertices_.end(), slot->vertices.begin(), slot->vertices.end());
            for (int i : slot->indices) indices_.push_back(base + i);
            if (d.texture) Flush(d.texture);
            return;
        }
    }
    BuildImage(d, slot);
}

// store is null for images that are not cached.
void BackendUiSink::BuildImage(const UiImageDraw& d, CachedImage* store) {
    BuildOutline(d);
    float fill = Mathf::Clamp01(d.fillAmount);
    bool filled = d.type == ImageType::Filled && fill < 1.0f;
    if (filled && fill <= 0.0f) {
        // Both starts are the current ends, so this stores an empty result that the next frame can
        // reuse.
        if (store) StoreImage(*store, d, vertices_.size(), indices_.size());
        return;
    }
    const Rect& r = d.rect;
    tris_.clear();
    if (filled && d.fillMethod == FillMethod::Radial360) {
        BuildRadial(d);
    } else {
        if (filled && d.fillMethod == FillMethod::Horizontal) {
            // Origin 1 fills from the far side. With x = 0, width 200 and fill 0.25 it keeps -x <=
            // -150, so x from 150 to 200; the other origin keeps x up to 50.
            if (d.fillOrigin == 1)
                ClipHalfPlane({-1, 0}, -(r.x + r.width * (1.0f - fill)));
            else
                ClipHalfPlane({1, 0}, r.x + r.width * fill);
        } else if (filled && d.fillMethod == FillMethod::Vertical) {
            if (d.fillOrigin == 1)
                ClipHalfPlane({0, -1}, -(r.y + r.height * (1.0f - fill)));
            else
                ClipHalfPlane({0, 1}, r.y + r.height * fill);
        }
        // A fan from the first point covers the outline because it is still convex after the cut.
        for (size_t i = 1; i + 1 < outline_.size(); ++i)
            tris_.insert(tris_.end(), {outline_[0], outline_[i], outline_[i + 1]});
    }
    float cs = 1.0f, sn = 0.0f;
    if (d.rotation != 0.0f) {
        cs = std::cos(d.rotation * Mathf::Deg2Rad);
        sn = std::sin(d.rotation * Mathf::Deg2Rad);
    }
    Rgba8 color = ToRgba8(d.color);
    // A picture is its own draw call: the untextured batch before it goes first to keep the order.
    if (d.texture) {
        Flush();
        texturePoints_.clear();
    }
    // Taken after the flush above, which moves the ends back to 0.
    const size_t firstVertex = vertices_.size(), firstIndex = indices_.size();
    for (size_t i = 0; i + 2 < tris_.size(); i += 3)
        EmitTriangle(Rotate(tris_[i], d.pivot, cs, sn), Rotate(tris_[i + 1], d.pivot, cs, sn),
                     Rotate(tris_[i + 2], d.pivot, cs, sn), color, d);
    if (!d.texture) {
        if (store) StoreImage(*store, d, firstVertex, firstIndex);
        return;
    }
    // Texture coordinates from where each point sits in the unrotated rect (y grows upwards here).
    for (size_t i = 0; i < vertices_.size() && i < texturePoints_.size(); ++i) {
        // Clipping happened after rotation, so each point is turned back before it is placed in
        // the rect.
        Vec2 p = Rotate(texturePoints_[i], d.pivot, cs, -sn);
        vertices_[i].u = (p.x - r.x) / r.width;
        // v runs downwards from the top edge: a point at 75 of a height of 100 gets 0.25.
        vertices_[i].v = 1.0f - (p.y - r.y) / r.height;
    }
    // Must come after the texture coordinates are set and before Flush empties the batch.
    if (store) StoreImage(*store, d, firstVertex, firstIndex);
    Flush(d.texture);
}

Vec2 BackendUiSink::Measure(std::string_view utf8, float fontSize) const {
    int px = std::max(1, static_cast<int>(std::lround(fontSize)));
    // The backend measures whole pixel sizes, so the result is scaled to the exact one: 12.5 is
    // measured at 13 and multiplied by 12.5 / 13.
    float k = fontSize / static_cast<float>(px);
    float w = 0, h = 0;
    size_t start = 0;
    while (true) {
        size_t nl = utf8.find('\n', start);
        std::string_view line =
            utf8.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        Vec2 s = backend_.MeasureText(line, px);
        // The widest line sets the width and the heights add up; a trailing line break counts as
        // one more line.
        w = std::max(w, s.x);
        h += s.y;
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return {w * k, h * k};
}

void BackendUiSink::DrawText(const UiTextDraw& d) {
    if (d.utf8.empty() || d.color.a <= 0.0f) return;
    Vec2 centre = d.rect.Center();
    // The scale at the rect's centre serves the whole text, so its lines share one size even on a
    // tilted world-space canvas.
    float ppu = PixelsPerUnitAt(centre);
    if (ppu <= 0.0f) return;
    int px = static_cast<int>(std::lround(d.fontSize * ppu));
    // Text this small is skipped before the flush, which leaves the current batch unbroken.
    if (px < 2) return;
    Flush();  // keep the drawing order between images and text
    if (d.clipped) {
        Vec2 a, b;
        if (Map({d.clip.x, d.clip.y}, a) && Map({d.clip.x + d.clip.width, d.clip.y + d.clip.height}, b)) {
            // Mapping flips y, so the corners swap order: at height 1080, clip y from 100 to 300
            // maps to 980 and 780, giving a pixel rect at 780 with height 200.
            Rect pixels{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
            backend_.SetClip(&pixels);
        }
    }
    // Layout in canvas units (y up); each line is placed by its top-left corner.
    float toUnits = 1.0f / ppu;
    size_t lines = 1 + static_cast<size_t>(std::count(d.utf8.begin(), d.utf8.end(), '\n'));
    float lineH = backend_.MeasureText("", px).y * toUnits;
    float totalH = lineH * static_cast<float>(lines);
    // The anchor shares out the spare height: for y = 0, height 100, text height 40 and anchor
    // 0.5, top is 40 + 30 = 70, so the text fills 30 to 70.
    float top = d.rect.y + totalH + (d.rect.height - totalH) * AnchorY(d.alignment);
    size_t start = 0;
    for (size_t i = 0; i < lines; ++i) {
        size_t nl = d.utf8.find('\n', start);
        std::string_view line =
            d.utf8.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        start = nl == std::string_view::npos ? d.utf8.size() : nl + 1;
        // A blank line draws nothing but keeps its height, since positions come from i.
        if (line.empty()) continue;
        float w = backend_.MeasureText(line, px).x * toUnits;
        Vec2 topLeft{d.rect.x + (d.rect.width - w) * AnchorX(d.alignment),
                     top - lineH * static_cast<float>(i)};
        Vec2 pixels;
        // Lines are mapped one by one, so one that falls before the near plane is left out alone.
        if (Map(topLeft, pixels)) backend_.DrawText(line, px, d.color, pixels);
    }
    // The clip belongs to this text alone; left set, it would also cut the batches drawn next.
    if (d.clipped) backend_.SetClip(nullptr);
}

}  // namespace engine
