#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace engine {

class RenderQueue;
class PoseProvider;

// Base of everything drawn in the world. Enabled renderers on active objects are drawn each frame
// through the main camera, sorted by view depth (sortingOrder first, for overlays such as ropes).
class Renderer : public Component {
  public:
    Color color = Color::White();
    int sortingOrder = 0;
    // Sorts as if this many world units nearer the camera, without moving: layers the flat parts of
    // one figure (eyes over the head) whichever side of it faces the camera.
    float depthBias = 0;

    void SetColor(Color c) { color = c; }
    void SetColorRgb(uint32_t rgb);  // 0xRRGGBB, as palettes are written

    virtual void Draw(RenderQueue& queue) = 0;

    void OnEnable() override;
    void OnDisable() override;

    // Enabled renderers in the order they were enabled.
    static const std::vector<Renderer*>& All();
    // Optional source of interpolated poses (rigid bodies between fixed steps); not owned.
    static void SetPoseProvider(PoseProvider* provider) { poseProvider_ = provider; }
    static PoseProvider* GetPoseProvider() { return poseProvider_; }

  protected:
    // The pose this object is drawn at: the provider's when it knows the object, else the transform's.
    void DrawPose(Vec3& position, Quat& rotation, Vec3& scale) const;

  private:
    friend class RenderSystem;
    // Learnt from the last drawing, to skip drawing outside the view (see RenderSystem).
    float cullReach_ = -1.0f;  // world units around the transform's position; < 0: not known
    Vec3 cullScale_;
    int8_t cullable_ = -1;  // -1: not yet asked
    // Place in renderers_, or -1. Leaving only clears the place (a level of thousands of parts
    // leaves at once); the list is closed up, in order, when next read.
    int32_t index_ = -1;
    static inline std::vector<Renderer*> renderers_;
    static inline bool holes_ = false;
    static inline PoseProvider* poseProvider_ = nullptr;
};

}  // namespace engine
