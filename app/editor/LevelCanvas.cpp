/*
 * Builds a level into a runtime of its own and draws it through a perspective camera that is
 * placed from the public view fields. Rebuild swaps the level's objects, Draw positions the camera
 * and renders one frame, and the conversion methods read the same centre and height, so a pointer
 * position and the picture agree. Those conversions divide by the visible height, so ClampView
 * belongs after each change of the view.
 */
#include "LevelCanvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RigidbodyPoseProvider.h"
#include "game/levels/LevelBuilder.h"

namespace app::editor {

namespace {
constexpr float FOV = 40.0f;
constexpr float DEG_TO_RAD = 3.14159265358979f / 180.0f;
}  // namespace

LevelCanvas::LevelCanvas(engine::RenderBackend& backend) : backend_(backend) {
    runtime_ = std::make_unique<engine::Runtime>();
    render_ = std::make_unique<engine::RenderSystem>(backend_);
    poses_ = std::make_unique<engine::RigidbodyPoseProvider>();
    render_->SetPoseProvider(poses_.get());
    // Everything the canvas shows is in world space at rest: culling by last frame's reach would only
    // hide what a pan just brought into view.
    render_->cullOutsideView = false;
    cameraObject_ = engine::GameObject::Create("EditorCamera");
    camera_ = cameraObject_->AddComponent<engine::Camera>();
    camera_->fieldOfView = FOV;
    camera_->farClipPlane = 2000;
    render_->SetCamera(camera_);
}

LevelCanvas::~LevelCanvas() {
    // The renderer holds a raw pointer to the pose provider, so it is detached first. The renderer
    // then goes before the runtime that its camera lives in.
    render_->SetPoseProvider(nullptr);
    render_.reset();
    runtime_.reset();
}

bool LevelCanvas::Rebuild(const game::LevelFile& level, std::string& error) {
    if (level_) {
        engine::Destroy(level_);
        // No frame runs in this runtime to finish a pending destroy, so it is flushed by hand,
        // before the new level is built beside the old one.
        runtime_->FlushDestroy();
        level_ = nullptr;
    }
    // The count runs on from earlier builds, so only a rise during this one means trouble.
    const int before = game::LevelBuilder::ErrorCount();
    level_ = game::LevelBuilder::Build(level, "EditedLevel" + std::to_string(++generation_), nullptr);
    runtime_->FlushDestroy();
    if (!level_) {
        error = game::LevelBuilder::FirstError();
        return false;
    }
    if (!showBackdrop)
        if (engine::Transform* b = level_->transform()->Find("Backdrop")) b->gameObject()->SetActive(false);
    // The partly built level stays in level_ and is still drawn after this false; only a null
    // build leaves the canvas empty.
    if (game::LevelBuilder::ErrorCount() != before) {
        error = "the level builder reported a problem (see the log)";
        return false;
    }
    return true;
}

void LevelCanvas::SetBackground(engine::Color c) {
    camera_->backgroundColor = c;
}

void LevelCanvas::ClampView() {
    visibleHeight = std::clamp(visibleHeight, 2.0f, 400.0f);
    centre.x = std::clamp(centre.x, -game::LevelFile::MAX_COORD, game::LevelFile::MAX_COORD);
    centre.y = std::clamp(centre.y, -game::LevelFile::MAX_COORD, game::LevelFile::MAX_COORD);
}

void LevelCanvas::PlaceCamera() const {
    // Half the height over the tangent of half the angle: 20 m gives 10 / tan(20°), about 27.5 m
    // back. At the 400 m limit it is about 550 m, well inside the far plane of 2000.
    const float distance = visibleHeight * 0.5f / std::tan(FOV * 0.5f * DEG_TO_RAD);
    cameraObject_->transform()->SetPosition({centre.x, centre.y, -distance});
    engine::Camera::SetScreenSize(backend_.Width(), backend_.Height());
}

void LevelCanvas::Draw(const engine::RenderSystem::Pass& overlay) {
    PlaceCamera();
    render_->SetUiPass(overlay);
    render_->RenderFrame();
}

float LevelCanvas::PixelsPerMetre() const {
    return static_cast<float>(backend_.Height()) / visibleHeight;
}

// The plane z = 0 maps to the screen linearly (the camera looks straight along +z), so the canvas
// converts without rays.
engine::Vec2 LevelCanvas::ScreenToWorld(engine::Vec2 px) const {
    const float ppm = PixelsPerMetre();
    // Pixel y grows downwards and world y upwards, hence the minus below. With 800 pixels showing
    // 20 m there are 40 pixels to a metre, so a point 100 pixels above the middle is centre.y +
    // 2.5.
    return {centre.x + (px.x - backend_.Width() * 0.5f) / ppm,
            centre.y - (px.y - backend_.Height() * 0.5f) / ppm};
}

engine::Vec2 LevelCanvas::WorldToScreen(engine::Vec2 world) const {
    const float ppm = PixelsPerMetre();
    return {backend_.Width() * 0.5f + (world.x - centre.x) * ppm,
            backend_.Height() * 0.5f - (world.y - centre.y) * ppm};
}

}  // namespace app::editor
