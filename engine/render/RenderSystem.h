#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/math/Color.h"
#include "engine/render/BackendUiSink.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderQueue.h"

namespace engine {

class RenderBackend;
class PoseProvider;

// Draws the frame at the end of the runtime loop: clear to the camera's background, the world
// through the camera (depth-sorted), world-space canvases, then the screen-space UI. While it
// lives, UI text is measured with its backend's font and the screen size follows the backend.
// Wiring: `RenderSystem render(backend); runtime.AddSystem(&render);` then per frame pump the
// window's events (false = quit) and call runtime.Frame(dt).
class RenderSystem : public RuntimeSystem {
  public:
    // An extra layer of the frame; `camera` may be null when the scene has none.
    using Pass = std::function<void(RenderBackend& backend, const Camera* camera)>;

    explicit RenderSystem(RenderBackend& backend);
    ~RenderSystem() override;

    void OnRender() override { RenderFrame(); }
    void RenderFrame();

    // Draws through this camera instead of the one tagged "MainCamera".
    void SetCamera(Camera* camera) { camera_ = camera; }
    Camera* ActiveCamera() const;
    Color clearColor{0, 0, 0, 1};  // when there is no camera

    // Replace the built-in canvas passes (an empty pass restores them).
    void SetWorldCanvasPass(Pass pass) { worldCanvasPass_ = std::move(pass); }
    void SetUiPass(Pass pass) { uiPass_ = std::move(pass); }
    BackendUiSink& UiSink() { return uiSink_; }
    void SetPoseProvider(PoseProvider* provider);

    // Saved right after the next frame is drawn.
    void RequestScreenshot(std::string path) { screenshots_.push_back(std::move(path)); }
    int screenshotsSaved = 0;
    int screenshotsFailed = 0;

    // Hit-stop: for this many seconds of real time the world picture is held (drawn again as it was)
    // while the game runs on and the UI keeps drawing. Drawing only: nothing in play waits for it.
    static void HoldWorld(float realSeconds);
    static bool WorldHeld();
    // Ends any hold: the hold is on the real-time clock, which a new session starts again from zero.
    static void ResetHold();

    RenderBackend& Backend() { return backend_; }
    // The system drawing now (the last one made and still alive), for parts that own textures.
    static RenderSystem* Current() { return current_; }
    RenderQueue& Queue() { return queue_; }
    int lastPrimitiveCount = 0;
    int lastCulledCount = 0;  // renderers skipped as wholly outside the view
    // Shapes whose last drawing lay wholly outside the view are skipped (off: everything is drawn).
    bool cullOutsideView = true;

  private:
    static inline RenderSystem* current_ = nullptr;
    RenderBackend& backend_;
    Ref<Camera> camera_;
    RenderQueue queue_;
    BackendUiSink uiSink_;
    Camera::View frameView_;
    uint32_t frameCount_ = 0;
    Pass worldCanvasPass_, uiPass_;
    std::vector<std::string> screenshots_;
    bool haveWorld_ = false;  // the queue holds a drawn world to show again
    static inline double s_holdUntil = -1;
};

}  // namespace engine
