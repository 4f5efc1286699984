#pragma once
#include <functional>

#include "engine/core/Component.h"

namespace game {

// The game camera: follows the hero up and down inside the level's limits.
class CameraFollow : public engine::Component {
public:
    static CameraFollow* Instance() { return s_instance.Get(); }

    void ResetCamera(bool follow);
    void ZoomTarget(float duration, std::function<void()> onComplete);
    void SetEnableCameraSpeed(bool on);
    void SetRange(engine::Vec3 minPos, engine::Vec3 maxPos);
    void SetTarget(engine::Transform* target);

    bool IsFollowing() const { return _isFollow; }
    bool IsSpeedEffectOn() const { return _speedEffect; }

    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine Zoom(float duration, std::function<void()> onComplete);

    static inline engine::Ref<CameraFollow> s_instance;
    bool _isFollow = false;
    bool _speedEffect = false;
    engine::Vec3 _minPos, _maxPos;
    engine::Transform* _target = nullptr;
    engine::RoutineHandle _zoom;
};

}  // namespace game
