/*
 * Declares the camera together with the state its follow and zooms share. The tunable values are
 * public, while visible height and depths hold zero until Awake derives them from the aspect
 * ratio. Each zoom has its own coroutine handle, so starting one replaces only a zoom of the same
 * kind.
 */
#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vec3.h"
#include "kit/events/EventParam.h"

namespace engine {
class Camera;
class ParticleSystem;
}  // namespace engine

namespace game {

// The game camera: keeps a world width of 11.5 on screen, follows the hero up and down inside the
// level's limits, pulls back while the booster runs and zooms on the hero at a win.
class CameraFollow : public engine::Component {
  public:
    // Null before a camera has awoken and after the registered one is destroyed.
    static CameraFollow* Instance() { return s_instance.Get(); }

    static constexpr float VISIBLE_WIDTH = 11.5f;
    static constexpr float PULLED_BACK_WIDTH = 14.0f;
    static constexpr float SPEED_ZOOM_TIME = 0.5f;
    static constexpr float WIN_FIELD_OF_VIEW = 8.0f;
    static constexpr float MAX_LANDING_WAIT = 1.5f;  // game seconds the win zoom waits for a landing

    // Following reads only y; the depth comes from posZ and x is held at 0.
    engine::Vec3 offset{0, 5, -10};
    // Share of the remaining distance covered per LateUpdate, clamped to 0..1; it is not scaled by
    // frame time.
    float smoothSpeed = 0.125f;
    // Following uses only the y values, which SetRange has already moved inwards.
    engine::Vec3 minValues, maxValues;
    float fieldOfView = 20;
    engine::Ref<engine::ParticleSystem> fxSpeed;
    bool isFollow = true;
    float maximumVisibleHeight = 0;
    // All negative once set; minPosZ is the pulled-back depth, farther from the play plane than
    // defaultPosZ.
    float posZ = 0, defaultPosZ = 0, minPosZ = 0;
    engine::Vec3 lastPos;

    using MoveObserver = std::function<void(engine::Vec3 delta)>;
    // The observer is called until it is removed, so an owner must call RemoveOnMove before
    // anything its function uses goes away.
    void AddOnMove(const void* owner, MoveObserver fn);
    void RemoveOnMove(const void* owner);
    bool HasOnMove() const { return !onMove_.empty(); }

    float MaximumVisibleHeight() const { return maximumVisibleHeight; }
    engine::Transform* Target() const;
    void SetTarget(engine::Transform* target);
    void SetRange(engine::Vec3 minPos, engine::Vec3 maxPos);
    void ResetCamera(bool value);
    void SetEnableCameraSpeed(bool value);
    void ZoomTarget(float duration, std::function<void()> onFinish);

    bool IsFollowing() const { return isFollow; }
    bool IsSpeedZooming() const { return speedZoom_.Running(); }
    bool IsTargetZooming() const { return targetZoom_.Running(); }
    engine::Camera* GetCamera() const;

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    engine::Routine SpeedZoom(bool value);
    engine::Routine TargetZoom(float duration, std::function<void()> onFinish);
    void OnPlayerRevive(const kit::EventParam&);
    void StopFx();
    void SetFieldOfView(float fov);

    static inline engine::Ref<CameraFollow> s_instance;
    engine::Ref<engine::Camera> camera_;
    engine::Ref<engine::GameObject> target_;
    struct Observer {
        // Serves only as a key for removal and is never dereferenced.
        const void* owner;
        MoveObserver fn;
    };
    std::vector<Observer> onMove_;
    engine::RoutineHandle speedZoom_, targetZoom_;
};

}  // namespace game
