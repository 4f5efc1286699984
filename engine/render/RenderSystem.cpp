#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/core/Time.h"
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
        // Index loop: a renderer may not add or remove renderers while drawing, but stay safe if one does.
        const auto& all = Renderer::All();
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i]->isActiveAndEnabled()) {
                queue_.SetDepthBias(all[i]->depthBias);
                all[i]->Draw(queue_);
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
