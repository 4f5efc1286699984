// Shapes drawn again unchanged through an unchanged view keep what they projected the frame before;
// every change to the shape, its pose or the view must still show at once, exactly as a fresh
// projection draws it.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/OffscreenRenderBackend.h"
#include "engine/render/PolygonRenderer.h"
#include "engine/render/QuadBatchRenderer.h"
#include "engine/render/RenderSystem.h"
#include "support/TestRuntime.h"

using namespace engine;

namespace {

// Packs each pixel into one word, row by row, so whole pictures compare exactly with ==. For
// example 214, 58, 58, 255 becomes 0xD63A3AFF. Red is widened to unsigned first, because shifting
// a value of 128 or more by 24 would not fit a signed int.
std::vector<uint32_t> Pixels(const OffscreenRenderBackend& be) {
    std::vector<uint32_t> out;
    for (int y = 0; y < be.Height(); ++y)
        for (int x = 0; x < be.Width(); ++x) {
            const Rgba8 p = be.GetPixel(x, y);
            out.push_back(static_cast<uint32_t>(p.r) << 24 | static_cast<uint32_t>(p.g) << 16 |
                          static_cast<uint32_t>(p.b) << 8 | p.a);
        }
    return out;
}

// Applies one change after another and draws after each. The changes are not undone, so every step
// starts from the shapes the earlier ones left behind.
TEST(ProjectedReuse, EveryChangeShowsAsAFreshProjectionDrawsIt) {
    testing_support::TestRuntime rt;
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({0, 0, -12});
    cam->AddComponent<Camera>()->fieldOfView = 50;
    GameObject* go = GameObject::Create("Shape");
    auto* flat = go->AddComponent<PolygonRenderer>();
    flat->SetPoints({{-2, -1}, {2, -1}, {2, 1}, {0, 2}, {-2, 1}});
    flat->depth = 0;
    flat->SetColorRgb(0xD63A3A);
    GameObject* other = GameObject::Create("Deep");
    other->transform()->SetPosition({-3, -3, 0});
    auto* deep = other->AddComponent<PolygonRenderer>();
    deep->SetPoints({{0, 0}, {2, 0}, {2, 1}, {0, 1}});
    // Turned away from the camera, unlike the flat shape, so that the later plane and thickness
    // changes act on a shape seen at an angle.
    deep->rotation = Quat::Euler(0, 30, 0);
    deep->SetColorRgb(0x3FA34D);

    GameObject* backdrop = GameObject::Create("Backdrop");
    backdrop->transform()->SetPosition({0, 0, 2});
    auto* quads = backdrop->AddComponent<QuadBatchRenderer>();
    // Two colours make this a shaded rect, so the comparisons also cover a batch whose colour
    // varies within one shape.
    quads->AddRect({-4, -6}, {0, 6}, Color{0.2f, 0.3f, 0.4f, 1}, Color{0.5f, 0.6f, 0.7f, 1});

    OffscreenRenderBackend be(90, 160);
    RenderSystem render(be);
    // render is not registered with rt, so Frames(1) only advances the runtime and the explicit
    // RenderFrame does the drawing, once per call.
    auto frame = [&] {
        rt.Frames(1);
        render.RenderFrame();
        return Pixels(be);
    };
    // The camera nudged away and back: the view changes twice, so nothing drawn is reused.
    auto fresh = [&] {
        // The exact position is kept and put back rather than subtracting the 0.01 again, since
        // rounding could leave the camera slightly off and spoil the pixel comparison.
        const Vec3 p = cam->transform()->position();
        cam->transform()->SetPosition(p + Vec3{0.01f, 0, 0});
        frame();
        cam->transform()->SetPosition(p);
        return frame();
    };
    frame();
    // The second frame repeats the first with nothing altered, so the starting picture already
    // comes from shapes drawn again unchanged.
    std::vector<uint32_t> before = frame();

    struct Change {
        const char* what;
        // Plain function pointers are enough because the lambdas capture nothing; each is handed
        // all four targets and names just the ones it alters.
        void (*apply)(GameObject* go, PolygonRenderer* flat, PolygonRenderer* deep, QuadBatchRenderer* quads);
    } changes[] = {
        {"moved",
         [](GameObject* g, PolygonRenderer*, PolygonRenderer*, QuadBatchRenderer*) {
             g->transform()->SetPosition({1, 0.5f, 0});
         }},
        {"turned",
         [](GameObject* g, PolygonRenderer*, PolygonRenderer*, QuadBatchRenderer*) {
             g->transform()->SetEulerAngles({0, 0, 25});
         }},
        {"scaled",
         [](GameObject* g, PolygonRenderer*, PolygonRenderer*, QuadBatchRenderer*) {
             g->transform()->SetLocalScale({1.5f, 0.7f, 1});
         }},
        {"outline",
         [](GameObject*, PolygonRenderer* f, PolygonRenderer*, QuadBatchRenderer*) {
             // The outline drops from five points to three, so anything kept for the old points
             // has the wrong length as well as the wrong places.
             f->SetPoints({{-1, -1}, {3, -1}, {1, 3}});
         }},
        {"offset",
         [](GameObject*, PolygonRenderer* f, PolygonRenderer*, QuadBatchRenderer*) {
             // Set by assignment rather than through a setter, as are the plane, thickness and
             // quad z below; the next frame must still pick the new value up.
             f->offset = {0.5f, -1};
         }},
        {"plane turned", [](GameObject*, PolygonRenderer*, PolygonRenderer* d,
                            QuadBatchRenderer*) { d->rotation = Quat::Euler(0, -40, 0); }},
        {"thickness",
         [](GameObject*, PolygonRenderer*, PolygonRenderer* d, QuadBatchRenderer*) { d->depth = 3; }},
        {"quads added",
         [](GameObject*, PolygonRenderer*, PolygonRenderer*, QuadBatchRenderer* q) {
             // Appends to a batch that has already been drawn, so the earlier rect has to stay
             // while the new one appears.
             q->AddRect({0, -6}, {3, -2}, Color{0.9f, 0.8f, 0.1f, 1});
         }},
        {"quads tinted",
         [](GameObject*, PolygonRenderer*, PolygonRenderer*, QuadBatchRenderer* q) {
             q->SetColor(Color{0.5f, 1, 1, 1});
         }},
        {"quads plane",
         [](GameObject*, PolygonRenderer*, PolygonRenderer*, QuadBatchRenderer* q) { q->z = -1; }},
        {"quads cleared",
         [](GameObject*, PolygonRenderer*, PolygonRenderer*, QuadBatchRenderer* q) {
             // Clearing and refilling happen between two frames, so no frame is drawn with the
             // batch empty; the old rects must vanish even though the batch has content again.
             q->Clear();
             q->AddTriangle({-3, 0}, {0, 4}, {-3, 4}, Color{0.1f, 0.9f, 0.3f, 1});
         }},
        {"colour only", [](GameObject*, PolygonRenderer* f, PolygonRenderer*,
                           QuadBatchRenderer*) { f->SetColorRgb(0x2040E0); }},
    };
    for (const Change& c : changes) {
        c.apply(go, flat, deep, quads);
        const std::vector<uint32_t> changed = frame();
        // Catches a stale picture, and also a change that would be invisible from this camera, for
        // which the two comparisons below would pass without testing it.
        EXPECT_NE(changed, before) << c.what << ": the change does not show";
        EXPECT_EQ(frame(), changed) << c.what << ": drawn again unchanged, the picture moved";
        // Run last because it moves the camera; it puts it back before returning, so the next
        // change starts from the same view.
        EXPECT_EQ(fresh(), changed) << c.what << ": differs from a fresh projection";
        before = changed;
    }
}

}  // namespace
