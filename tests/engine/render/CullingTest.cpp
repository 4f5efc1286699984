#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/BoxRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/CapsuleRenderer.h"
#include "engine/render/CircleRenderer.h"
#include "engine/render/ColorUtil.h"
#include "engine/render/OffscreenRenderBackend.h"
#include "engine/render/PolygonRenderer.h"
#include "engine/render/RenderSystem.h"
#include "support/TestRuntime.h"

using namespace engine;

namespace {

// Shapes of every kind that draws around its transform, spread over a field wider than the view,
// some deep (boxes extruded along z, a polygon turned into the z-y plane), some carried by a scaled
// and rolled parent, some with a depth bias.
struct Field {
    GameObject* cam = nullptr;
    std::vector<BoxRenderer*> boxes;

    void Build() {
        cam = GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->transform()->SetPosition({0, 0, -20});
        cam->AddComponent<Camera>()->fieldOfView = 40;
        for (int i = 0; i < 40; ++i) {
            const float x = -30.0f + static_cast<float>(i % 10) * 6.5f;
            const float y = -14.0f + static_cast<float>(i / 10) * 8.0f;
            GameObject* go = GameObject::Create("Part");
            go->transform()->SetPosition({x, y, static_cast<float>(i % 3) * 2.0f});
            switch (i % 5) {
                case 0: {
                    auto* b = go->AddComponent<BoxRenderer>();
                    b->size = {3, 0.8f, 6};  // deep: its far face shifts with the camera
                    b->SetColorRgb(0x5C6B7A);
                    boxes.push_back(b);
                    break;
                }
                case 1: {
                    auto* c = go->AddComponent<CircleRenderer>();
                    c->radius = 1.5f;
                    c->outlineWidth = 0.3f;
                    c->billboard = i % 2 == 0;
                    c->SetColorRgb(0xF2C6A0);
                    break;
                }
                case 2: {
                    auto* c = go->AddComponent<CapsuleRenderer>();
                    c->radius = 0.6f;
                    c->height = 4;
                    c->direction = i % 3;
                    c->SetColorRgb(0xD63A3A);
                    c->depthBias = 0.5f;
                    break;
                }
                case 3: {
                    auto* p = go->AddComponent<PolygonRenderer>();
                    p->SetPoints({{-2, 0}, {2, 0}, {2, 2}, {1, 2}, {1, 1}, {-2, 1}});
                    p->rotation = Quat::Euler(0, 90, 0);
                    p->depth = 3;
                    p->SetColorRgb(0x8E5A3C);
                    break;
                }
                default: {
                    go->transform()->SetLocalScale({2, 1.5f, 1});
                    go->transform()->SetEulerAngles({0, 0, 30});
                    GameObject* child = GameObject::Create("Child", go->transform());
                    child->transform()->SetLocalPosition({1.5f, 0.5f, 0});
                    auto* b = child->AddComponent<BoxRenderer>();
                    b->size = {1, 1, 1};
                    b->SetColorRgb(0x3FA34D);
                    break;
                }
            }
        }
    }
};

bool SamePixels(const OffscreenRenderBackend& a, const OffscreenRenderBackend& b) {
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) {
            const Rgba8 p = a.GetPixel(x, y), q = b.GetPixel(x, y);
            if (p.r != q.r || p.g != q.g || p.b != q.b || p.a != q.a) {
                ADD_FAILURE() << "pixel " << x << "," << y << " differs";
                return false;
            }
        }
    return true;
}

// The camera sweeps across and along the field; each frame is drawn with culling and without,
// and the two pictures must match while shapes enter and leave the view.
TEST(Culling, SkippingShapesOutsideTheViewDrawsTheSamePicture) {
    testing_support::TestRuntime rt;
    Field field;
    field.Build();
    rt.Frames(1);
    OffscreenRenderBackend culledBackend(160, 284), fullBackend(160, 284);
    RenderSystem culled(culledBackend), full(fullBackend);
    full.cullOutsideView = false;
    int skipped = 0;
    for (int step = 0; step < 120; ++step) {
        const float t = static_cast<float>(step);
        field.cam->transform()->SetPosition(
            {-28.0f + t * 0.47f, -12.0f + t * 0.2f, -20.0f + (step % 40) * 0.2f});
        field.cam->transform()->SetEulerAngles({0, 0, step % 60 < 30 ? 0.0f : 8.0f});
        rt.Frames(1);
        culled.RenderFrame();
        full.RenderFrame();
        skipped += culled.lastCulledCount;
        ASSERT_EQ(full.lastCulledCount, 0);
        ASSERT_TRUE(SamePixels(culledBackend, fullBackend)) << "step " << step;
    }
    EXPECT_GT(skipped, 40 * 60);  // most shapes are out of view most of the time
}

// What a shape looked like is only remembered, so one that grows out of view shows within a
// fraction of a second, and one that is rescaled shows at once.
TEST(Culling, AShapeThatGrowsOutOfViewIsSeenSoon) {
    testing_support::TestRuntime rt;
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({0, 0, -20});
    cam->AddComponent<Camera>()->fieldOfView = 40;
    GameObject* go = GameObject::Create("Wall");
    go->transform()->SetPosition({40, 0, 0});
    auto* box = go->AddComponent<BoxRenderer>();
    box->size = {1, 1, 1};
    OffscreenRenderBackend backend(64, 112);
    RenderSystem render(backend);
    rt.Frames(1);
    render.RenderFrame();
    render.RenderFrame();
    EXPECT_EQ(render.lastCulledCount, 1);
    EXPECT_EQ(render.lastPrimitiveCount, 0);

    box->size = {100, 1, 1};  // now reaches across the view
    int frames = 0;
    while (render.lastPrimitiveCount == 0 && frames < 64) {
        render.RenderFrame();
        ++frames;
    }
    EXPECT_GT(render.lastPrimitiveCount, 0);
    EXPECT_LE(frames, 16);

    box->size = {1, 1, 1};
    for (int i = 0; i < 3 && render.lastPrimitiveCount > 0; ++i) render.RenderFrame();
    EXPECT_EQ(render.lastPrimitiveCount, 0);
    go->transform()->SetLocalScale({100, 1, 1});
    render.RenderFrame();
    EXPECT_GT(render.lastPrimitiveCount, 0);
}

}  // namespace
