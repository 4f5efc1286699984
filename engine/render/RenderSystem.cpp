#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/BoxRenderer.h"
#include "engine/render/CapsuleRenderer.h"
#include "engine/render/CircleRenderer.h"
#include "engine/render/PolygonRenderer.h"
#include "engine/render/PoseProvider.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRenderer.h"

namespace engine {

RenderSystem::RenderSystem(RenderBackend& backend) : backend_(backend), uiSink_(backend) {
    screenshots_.reserve(4);
    Camera::SetScreenSize(backend_.Width(), backend_.Height());
    Text::SetMeasurer(&uiSink_);
    current_ = this;
}

RenderSystem::~RenderSystem() {
    if (&Text::Measurer() == &uiSink_) Text::SetMeasurer(nullptr);
    if (current_ == this) current_ = nullptr;
}

void RenderSystem::SetPoseProvider(PoseProvider* provider) {
    Renderer::SetPoseProvider(provider);
}

void RenderSystem::HoldWorld(float realSeconds) {
    s_holdUntil = std::max(s_holdUntil, Time::realtimeSinceStartup() + static_cast<double>(realSeconds));
}

bool RenderSystem::WorldHeld() {
    return Time::realtimeSinceStartup() < s_holdUntil;
}

void RenderSystem::ResetHold() {
    s_holdUntil = -1;
}
namespace {

// Shapes drawn around their own transform; lines, trails and particles draw at world points anywhere.
bool DrawsAroundTransform(Renderer* r) {
    return dynamic_cast<BoxRenderer*>(r) || dynamic_cast<CircleRenderer*>(r) ||
           dynamic_cast<CapsuleRenderer*>(r) || dynamic_cast<PolygonRenderer*>(r);
}

// Slack on the remembered reach: the drawn pose may lead the transform by an interpolation step.
constexpr float REACH_SCALE = 1.25f, REACH_SLACK = 0.5f;
// Every renderer is drawn (and measured) at least once in this many frames, so a shape that grew
// while out of view is seen within a fraction of a second even if nothing else tells.
constexpr uint32_t REMEASURE_FRAMES = 16;

}  // namespace

Camera* RenderSystem::ActiveCamera() const {
    if (Camera* c = camera_.Get(); c && c->isActiveAndEnabled()) return c;
    return Camera::main();
}

void RenderSystem::RenderFrame() {
    Camera::SetScreenSize(backend_.Width(), backend_.Height());
    Camera* cam = ActiveCamera();
    backend_.BeginFrame(cam ? cam->backgroundColor : clearColor);
    lastPrimitiveCount = 0;
    if (cam) frameView_ = cam->CaptureView();
    uiSink_.SetView(cam ? &frameView_ : nullptr);
    if (PoseProvider* poses = Renderer::GetPoseProvider()) poses->BeginFrame();
    if (cam && haveWorld_ && WorldHeld()) {
        lastPrimitiveCount = queue_.PrimitiveCount();
        queue_.Flush(backend_);
    } else if (cam) {
        haveWorld_ = true;
        queue_.Begin(frameView_);
        ++frameCount_;
        lastCulledCount = 0;
        // Index loop: a renderer may not add or remove renderers while drawing, but stay safe if one does.
        const auto& all = Renderer::All();
        for (size_t i = 0; i < all.size(); ++i) {
            Renderer* r = all[i];
            if (!r || !r->isActiveAndEnabled()) continue;
            queue_.SetDepthBias(r->depthBias);
            if (r->cullable_ < 0) r->cullable_ = DrawsAroundTransform(r) ? 1 : 0;
            if (!r->cullable_ || !cullOutsideView) {
                r->Draw(queue_);
                continue;
            }
            // A shape whose last drawing lay wholly outside the view, not rescaled since, is skipped.
            const Transform* t = r->transform();
            const Vec3 anchor = t->position();
            const Vec3 scale = t->lossyScale();
            const Vec3 anchorView = frameView_.ToView(anchor);
            const bool outside = r->cullReach_ >= 0.0f && scale == r->cullScale_ &&
                                 frameView_.SphereOutside(anchorView, r->cullReach_ * REACH_SCALE + REACH_SLACK);
            if (outside && (i + frameCount_) % REMEASURE_FRAMES != 0) {
                ++lastCulledCount;
                continue;
            }
            const RenderQueue::Mark mark = queue_.GetMark();
            queue_.BeginReach(anchor);
            r->Draw(queue_);
            r->cullReach_ = queue_.EndReach(r->depthBias);
            r->cullScale_ = scale;
            // Drawn only to measure it, and still wholly outside: what it added cannot show, and left
            // in it would shift every later primitive's place against the frame before, which the
            // depth sort starts from.
            if (outside && r->cullReach_ >= 0.0f &&
                frameView_.SphereOutside(anchorView, r->cullReach_ * REACH_SCALE + REACH_SLACK)) {
                queue_.Rollback(mark);
                ++lastCulledCount;
            }
        }
        queue_.SetDepthBias(0);
        lastPrimitiveCount = queue_.PrimitiveCount();
        queue_.Flush(backend_);
    }
    if (worldCanvasPass_)
        worldCanvasPass_(backend_, cam);
    else
        UiRenderer::EmitWorldCanvases(uiSink_);
    backend_.SetClip(nullptr);
    if (uiPass_)
        uiPass_(backend_, cam);
    else
        UiRenderer::EmitScreenCanvases(uiSink_);
    backend_.SetClip(nullptr);
    backend_.EndFrame();
    for (const std::string& path : screenshots_) {
        if (backend_.SavePng(path))
            ++screenshotsSaved;
        else
            ++screenshotsFailed;
    }
    screenshots_.clear();
}

}  // namespace engine
