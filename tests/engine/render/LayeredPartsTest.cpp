#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/math/Quat.h"
#include "engine/render/Camera.h"
#include "engine/render/OffscreenRenderBackend.h"
#include "engine/render/PolygonRenderer.h"
#include "engine/render/RenderSystem.h"
#include "support/TestRuntime.h"

using namespace engine;

namespace {

// A figure drawn in profile: flat parts in the object's z-y plane, turned to face either side.
class LayeredParts : public ::testing::Test {
  protected:
    void SetUp() override {
        Camera::SetScreenSize(100, 100);
        GameObject* cam = GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->transform()->SetPosition({0, 0, -10});
        cam->AddComponent<Camera>()->backgroundColor = Color::Black();
        figure = GameObject::Create("Figure");
    }
    PolygonRenderer* Part(float half, Color c, float bias) {
        auto* p = figure->AddComponent<PolygonRenderer>();
        p->SetPoints({{-half, -half}, {half, -half}, {half, half}, {-half, half}});
        p->rotation = Quat::Euler(0, -90, 0);  // the outline's x-y plane onto the object's z-y plane
        p->depth = 0;
        p->color = c;
        p->depthBias = bias;
        return p;
    }
    Rgba8 Centre() {
        render.RenderFrame();
        return be.GetPixel(50, 50);
    }
    testing_support::TestRuntime t;
    OffscreenRenderBackend be{100, 100};
    RenderSystem render{be};
    GameObject* figure = nullptr;
};

TEST_F(LayeredParts, TheBiasedPartDrawsOverItsNeighbourFromEitherSide) {
    // Added in the "wrong" order: only the bias can put the small one on top.
    Part(0.3f, {0, 0, 1, 1}, 0.01f);
    Part(1.0f, {1, 0, 0, 1}, 0.0f);
    for (float yaw : {90.0f, 270.0f}) {
        figure->transform()->SetRotation(Quat::Euler(0, yaw, 0));
        const Rgba8 c = Centre();
        EXPECT_GT(c.b, 200) << "yaw " << yaw;
        EXPECT_LT(c.r, 50) << "yaw " << yaw;
        EXPECT_GT(be.GetPixel(50, 45).r, 200) << "the large part shows around it, yaw " << yaw;
    }
}

TEST_F(LayeredParts, WithoutTheTurnAProfilePartIsSeenEdgeOn) {
    PolygonRenderer* p = Part(1.0f, {1, 0, 0, 1}, 0);
    figure->transform()->SetRotation(Quat::Euler(0, 90, 0));
    EXPECT_GT(Centre().r, 200);
    p->rotation = Quat{};
    EXPECT_LT(Centre().r, 50);  // its plane now holds the view direction
}

}  // namespace
