/*
 * Turns canvases into a back-to-front stream of image and text draws for a sink. EmitCanvas
 * describes the canvas, then Draw recurses from its root object, emitting each parent before its
 * children. Layout, opacity, rotation and clipping pass down the recursion as arguments, so
 * nothing is stored between frames.
 */
#include "engine/ui/UiRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawSink.h"
#include "engine/ui/UiParts.h"

namespace engine {

namespace {

struct Walk {
    UiDrawSink& sink;
    float unit;  // canvas units -> output units
};

struct Clip {
    bool on = false;
    Rect r;
};

Rect Scaled(const Rect& r, float k) {
    return {r.x * k, r.y * k, r.width * k, r.height * k};
}

Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    // Rectangles that do not meet give zero size, not a negative one: spans 0..10 and 20..30 yield
    // x0 = 20, x1 = 10 and width 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// space, alpha, rot and clip are copies, so a change made for one object reaches its descendants
// but not its siblings.
void Draw(const Walk& w, const GameObject* go, const Rect& parentLayout, UiSpace space, float alpha,
          float rot, Clip clip, bool root) {
    if (!go->activeInHierarchy() || go->IsDestroyPending()) return;
    const UiParts parts(go);
    const Rect layout = root ? parentLayout : RectTransform::Step(go, parts.rect, parentLayout, space);
    // Group opacities multiply: 0.5 inside 0.5 draws at 0.25, or at 0.5 when the inner group
    // ignores its parents.
    if (parts.group)
        alpha = parts.group->ignoreParentGroups ? parts.group->alpha : alpha * parts.group->alpha;
    if (alpha <= 0) return;  // nothing below can show
    // The root's own rotation is not added; for a world-space canvas the axes given to BeginCanvas
    // already contain it.
    if (!root) {
        const Quat q = go->transform()->localRotation();
        if (q.z != 0 || q.x != 0 || q.y != 0) rot += go->transform()->localEulerAngles().z;
    }
    const Rect r = Scaled(space.Apply(layout), w.unit);
    // The pivot is a fraction of the rect: x 100, width 50 and pivot 0.5 give 125.
    const Vec2 pivot = parts.rect
                           ? Vec2{r.x + r.width * parts.rect->pivot.x, r.y + r.height * parts.rect->pivot.y}
                           : r.Center();

    if (const Image* img = parts.image; img && img->color.a * alpha > 0) {
        UiImageDraw d;
        d.rect = r;
        d.color = img->color.WithAlpha(img->color.a * alpha);
        d.sprite = img->sprite;
        d.texture = img->texture;
        d.type = img->type;
        d.fillMethod = img->fillMethod;
        d.fillOrigin = img->fillOrigin;
        d.fillAmount = img->type == ImageType::Filled ? img->fillAmount() : 1.0f;
        d.fillClockwise = img->fillClockwise;
        d.preserveAspect = img->preserveAspect;
        d.rotation = rot;
        d.pivot = pivot;
        d.clipped = clip.on;
        d.clip = clip.r;
        // A filled image with nothing filled is left out.
        if (d.type != ImageType::Filled || d.fillAmount > 0) w.sink.DrawImage(d);
    }
    if (const Text* txt = parts.text; txt && !txt->text.empty() && txt->color.a * alpha > 0) {
        UiTextDraw d;
        d.rect = r;
        d.utf8 = txt->text;
        // The absolute value keeps the size positive when an element is mirrored by a negative y
        // scale.
        d.fontSize = static_cast<float>(txt->fontSize) * w.unit * std::fabs(space.scale.y);
        d.color = txt->color.WithAlpha(txt->color.a * alpha);
        d.alignment = txt->alignment;
        d.rotation = rot;
        d.pivot = pivot;
        d.clipped = clip.on;
        d.clip = clip.r;
        w.sink.DrawText(d);
    }
    // The mask takes effect after the object's own image and text are emitted, so it clips only
    // the children. Nested masks can only shrink the clip, and an empty one ends this branch.
    if (parts.mask) {
        clip.r = clip.on ? Intersect(clip.r, r) : r;
        clip.on = true;
        if (clip.r.width <= 0 || clip.r.height <= 0) return;
    }
    for (const Transform* c : go->transform()->children())
        Draw(w, c->gameObject(), layout, space, alpha, rot, clip, false);
}

}  // namespace

void UiRenderer::EmitCanvas(const Canvas& canvas, UiDrawSink& sink) {
    if (!canvas.isActiveAndEnabled()) return;
    UiCanvasDraw info;
    info.canvas = &canvas;
    info.mode = canvas.renderMode;
    info.sortingOrder = canvas.sortingOrder();
    info.scaleFactor = canvas.scaleFactor();
    const bool world = canvas.renderMode == RenderMode::WorldSpace;
    if (world) {
        const Transform* t = canvas.transform();
        info.origin = t->TransformPoint({0, 0, 0});
        // Differences of transformed points carry the canvas's rotation and scale: at a uniform
        // scale of 0.01 each axis is 0.01 long.
        info.axisX = t->TransformPoint({1, 0, 0}) - info.origin;
        info.axisY = t->TransformPoint({0, 1, 0}) - info.origin;
    }
    sink.BeginCanvas(info);
    const Walk w{sink, world ? 1.0f : info.scaleFactor};
    Draw(w, canvas.gameObject(), canvas.CanvasRect(), {}, 1.0f, 0.0f, {}, true);
    sink.EndCanvas();
}

void UiRenderer::EmitScreenCanvases(UiDrawSink& sink) {
    for (const Canvas* c : Canvas::ActiveCanvases())
        if (c->renderMode != RenderMode::WorldSpace) EmitCanvas(*c, sink);
}

void UiRenderer::EmitWorldCanvases(UiDrawSink& sink) {
    for (const Canvas* c : Canvas::ActiveCanvases())
        if (c->renderMode == RenderMode::WorldSpace) EmitCanvas(*c, sink);
}

}  // namespace engine
