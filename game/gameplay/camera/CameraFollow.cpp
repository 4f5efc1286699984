#include "game/gameplay/camera/CameraFollow.h"

#include "kit/helpers/GameHelper.h"

namespace game {

void CameraFollow::Awake() { s_instance = this; }
void CameraFollow::OnDestroy() {
    if (s_instance.Get() == this) s_instance.Reset();
}

void CameraFollow::ResetCamera(bool follow) { _isFollow = follow; }

void CameraFollow::ZoomTarget(float duration, std::function<void()> onComplete) {
    StopCoroutine(_zoom);
    _zoom = StartCoroutine(Zoom(duration, std::move(onComplete)));
}

engine::Routine CameraFollow::Zoom(float duration, std::function<void()> onComplete) {
    co_await kit::GameHelper::WaitForSeconds(duration);
    if (onComplete) onComplete();
}

void CameraFollow::SetEnableCameraSpeed(bool on) { _speedEffect = on; }

void CameraFollow::SetRange(engine::Vec3 minPos, engine::Vec3 maxPos) {
    _minPos = minPos;
    _maxPos = maxPos;
}

void CameraFollow::SetTarget(engine::Transform* target) { _target = target; }

}  // namespace game
