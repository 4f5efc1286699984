#pragma once
#include <memory>
#include <string>

#include "engine/math/Vec2.h"
#include "engine/render/RenderSystem.h"
#include "game/levels/LevelFile.h"

namespace engine {
class Runtime;
class GameObject;
class Camera;
class RenderBackend;
class RigidbodyPoseProvider;
}  // namespace engine

namespace app::editor {

// The level drawn as in play: the real templates built into a runtime of their own that never runs
// a frame (nothing moves, nothing thinks), seen through a camera the editor pans and zooms.
// Screen points are pixels from the top-left of the backend.
class LevelCanvas {
  public:
    explicit LevelCanvas(engine::RenderBackend& backend);
    ~LevelCanvas();

    // Replaces the drawn level; false (with `error`) when the builder refused part of it.
    bool Rebuild(const game::LevelFile& level, std::string& error);
    // The world, then `overlay` on top (the editor's own drawing in screen pixels).
    void Draw(const engine::RenderSystem::Pass& overlay);
    void RequestScreenshot(const std::string& path) { render_->RequestScreenshot(path); }
    int ScreenshotsFailed() const { return render_->screenshotsFailed; }

    // The view: the world point at the middle of the screen and the metres the screen's height shows.
    // The palette's pictures show the template alone, on a plain ground.
    bool showBackdrop = true;
    void SetBackground(engine::Color c);

    engine::Vec2 centre{0, 6};
    float visibleHeight = 20;
    void ClampView();

    engine::Vec2 ScreenToWorld(engine::Vec2 px) const;
    engine::Vec2 WorldToScreen(engine::Vec2 world) const;
    float PixelsPerMetre() const;

  private:
    void PlaceCamera() const;

    engine::RenderBackend& backend_;
    std::unique_ptr<engine::Runtime> runtime_;
    std::unique_ptr<engine::RenderSystem> render_;
    std::unique_ptr<engine::RigidbodyPoseProvider> poses_;
    engine::GameObject* cameraObject_ = nullptr;
    engine::Camera* camera_ = nullptr;
    engine::GameObject* level_ = nullptr;
    int generation_ = 0;
};

}  // namespace app::editor
