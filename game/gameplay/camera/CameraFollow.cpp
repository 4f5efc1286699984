/*
 * Places the camera from a fixed visible width and moves it in two exclusive ways. While isFollow
 * is set, LateUpdate eases the height towards the target and takes the depth from posZ, which
 * SpeedZoom animates. TargetZoom clears isFollow and writes position and field of view itself, and
 * ResetCamera(true) hands control back. Awake must run before SetTarget, SetRange or either zoom,
 * because they use the distances and height it derives.
 */
#include "game/gameplay/camera/CameraFollow.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PoseProvider.h"
#include "game/gameplay/common/HeroState.h"
#include "kit/events/EventDispatcher.h"
#include "kit/helpers/GameHelper.h"

namespace game {

using kit::EventDispatcherExtension;
using kit::EventID;

namespace {
float Clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}
constexpr float DEG_TO_RAD = 3.14159265358979f / 180.0f;
}  // namespace

void CameraFollow::Awake() {
    s_instance = this;
    engine::Camera* cam = GetComponent<engine::Camera>();
    camera_ = cam;
    float aspect =
        cam ? cam->aspect()
            : static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
    // Written as a negation so that NaN, from a screen of 0 by 0, is caught along with zero.
    if (!(aspect > 0)) aspect = 1;
    maximumVisibleHeight = VISIBLE_WIDTH / aspect;
    const float t = std::tan(fieldOfView * 0.5f * DEG_TO_RAD);
    // Distance at which the view is VISIBLE_WIDTH wide: half the width, divided by aspect and by
    // the tangent of half the field of view. For aspect 0.5 and 20 degrees the height is 23,
    // defaultPosZ about -65.2 and minPosZ about -79.4.
    defaultPosZ = -(VISIBLE_WIDTH * 0.5f) / aspect / t;
    minPosZ = -(PULLED_BACK_WIDTH * 0.5f) / aspect / t;
    posZ = defaultPosZ;
    if (cam) cam->fieldOfView = fieldOfView;
    // On the play axis at the normal distance from the start, so the level shows before a hero exists.
    transform()->SetPosition({0, transform()->position().y, posZ});
    lastPos = transform()->position();
}

void CameraFollow::OnEnable() {
    EventDispatcherExtension::ListenWhileEnabled(this, EventID::PlayerRevive, &CameraFollow::OnPlayerRevive);
}


void CameraFollow::OnDestroy() {
    // Another camera may have taken over the instance in its own Awake, and that one must stay
    // registered.
    if (s_instance.Get() == this) s_instance.Reset();
}

engine::Camera* CameraFollow::GetCamera() const {
    return camera_.Get();
}

engine::Transform* CameraFollow::Target() const {
    engine::GameObject* go = target_.Get();
    return go ? go->transform() : nullptr;
}

void CameraFollow::AddOnMove(const void* owner, MoveObserver fn) {
    onMove_.push_back({owner, std::move(fn)});
}

// Removes the first entry of this owner only, so an owner added twice has to be removed twice.
void CameraFollow::RemoveOnMove(const void* owner) {
    for (size_t i = 0; i < onMove_.size(); ++i)
        if (onMove_[i].owner == owner) {
            onMove_.erase(onMove_.begin() + static_cast<long>(i));
            return;
        }
}

void CameraFollow::SetTarget(engine::Transform* target) {
    target_ = target ? target->gameObject() : nullptr;
    // A new target starts at the normal distance, even if the last one left the camera pulled
    // back.
    posZ = defaultPosZ;
}

void CameraFollow::SetRange(engine::Vec3 minPos, engine::Vec3 maxPos) {
    minValues = minPos;
    maxValues = maxPos;
    // The limits move inwards by a fifth of the visible height: with height 23, a level from 0 to
    // 40 lets the camera travel from 4.6 to 35.4.
    minValues.y = minPos.y + maximumVisibleHeight / 5;
    maxValues.y = maxPos.y - maximumVisibleHeight / 5;
}

void CameraFollow::LateUpdate() {
    engine::Transform* target = Target();
    if (!isFollow || !target) return;
    // The hero as drawn (between physics steps), so the view glides in slow motion too.
    float desired = engine::PoseProvider::DrawnPosition(*target).y + offset.y;
    // The lower bound first: a level shorter than the screen sits on its upper limit.
    if (desired < minValues.y) desired = minValues.y;
    if (desired > maxValues.y) desired = maxValues.y;
    const engine::Vec3 current = transform()->position();
    // Covers a share of the remaining way per frame: from 7 towards 15 with 0.125 the camera goes
    // to 8, then to 8.875.
    const float y = current.y + (desired - current.y) * Clamp01(smoothSpeed);
    const engine::Vec3 pos{0, y, posZ};
    transform()->SetPosition(pos);
    if (!onMove_.empty()) {
        // Win zoom movement is not reported, so the first delta after it spans everything since
        // the last followed frame.
        const engine::Vec3 delta = pos - lastPos;
        for (size_t i = 0; i < onMove_.size(); ++i) onMove_[i].fn(delta);
    }
    lastPos = pos;
}

void CameraFollow::StopFx() {
    if (engine::ParticleSystem* fx = fxSpeed.Get()) fx->Stop();
}

void CameraFollow::SetFieldOfView(float fov) {
    if (engine::Camera* cam = camera_.Get()) cam->fieldOfView = fov;
}

void CameraFollow::ResetCamera(bool value) {
    isFollow = value;
    StopFx();
    if (value) {
        SetFieldOfView(fieldOfView);
        // Otherwise a running win zoom would keep overwriting position and field of view. Its
        // onFinish is then not called.
        StopCoroutine(targetZoom_);
    }
}

void CameraFollow::SetEnableCameraSpeed(bool value) {
    // Two zooms at once would both write posZ.
    StopCoroutine(speedZoom_);
    speedZoom_ = StartCoroutine(SpeedZoom(value));
}

engine::Routine CameraFollow::SpeedZoom(bool value) {
    float targetZ;
    if (value) {
        if (engine::ParticleSystem* fx = fxSpeed.Get()) fx->Play();
        targetZ = minPosZ;
    } else {
        StopFx();
        targetZ = defaultPosZ;
    }
    // Starts from the current depth, so switching the booster off halfway, at about -72.3 in the
    // example above, returns without a jump.
    const float startZ = posZ;
    float elapsed = 0;
    while (elapsed < SPEED_ZOOM_TIME) {
        elapsed += engine::Time::fixedDeltaTime;
        posZ = startZ + (targetZ - startZ) * Clamp01(elapsed / SPEED_ZOOM_TIME);
        co_await engine::WaitForFixedUpdate{};
    }
}

void CameraFollow::ZoomTarget(float duration, std::function<void()> onFinish) {
    StopCoroutine(targetZoom_);
    targetZoom_ = StartCoroutine(TargetZoom(duration, std::move(onFinish)));
}

engine::Routine CameraFollow::TargetZoom(float duration, std::function<void()> onFinish) {
    // Keeps LateUpdate from pulling the camera back during the zoom; following stays off
    // afterwards until ResetCamera(true).
    isFollow = false;
    co_await kit::GameHelper::WaitForSeconds(0.5f);
    // The zoom waits for the hero to land, but never longer than MAX_LANDING_WAIT: a flight that
    // cannot end (blocked short of its point) must not hold the win back.
    for (float waited = 0; waited < MAX_LANDING_WAIT; waited += engine::Time::fixedDeltaTime) {
        engine::Transform* t = Target();
        // The hero's controller reports its flight through HeroState.
        const HeroState* hero = t ? t->gameObject()->GetComponent<HeroState>() : nullptr;
        // A vanished target or one without HeroState counts as landed.
        if (!hero || !hero->IsMove()) break;
        co_await engine::WaitForFixedUpdate{};
    }
    const engine::Vec3 start = transform()->position();
    engine::Camera* cam = camera_.Get();
    const float startFov = cam ? cam->fieldOfView : fieldOfView;
    engine::Vec3 goal{start.x, start.y, posZ};
    // Aims at the hero without the follow offset, which centres it. The position is read once, so
    // later movement is not tracked. Depth stays; narrowing the angle to 8 degrees shows about 4.6
    // units of width at the normal distance.
    if (engine::Transform* t = Target()) goal = {t->position().x, t->position().y, posZ};
    float elapsed = 0;
    while (elapsed < duration) {
        elapsed += engine::Time::fixedDeltaTime;
        const float f = Clamp01(elapsed / duration);
        transform()->SetPosition(start + (goal - start) * f);
        SetFieldOfView(startFov + (WIN_FIELD_OF_VIEW - startFov) * f);
        co_await engine::WaitForFixedUpdate{};
    }
    // With a duration of zero the loop never runs, and these lines jump straight to the end state.
    transform()->SetPosition(goal);
    SetFieldOfView(WIN_FIELD_OF_VIEW);
    if (onFinish) onFinish();
}

void CameraFollow::OnPlayerRevive(const kit::EventParam&) {
    StopFx();
}

}  // namespace game
