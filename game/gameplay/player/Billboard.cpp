/*
 * Start picks the transform to face, the CameraFollow instance before the main camera, and
 * LateUpdate then corrects height, rotation and mirroring each frame.
 */
#include "game/gameplay/player/Billboard.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/gameplay/camera/CameraFollow.h"

namespace game {

void Billboard::Start() {
    if (CameraFollow* follow = CameraFollow::Instance())
        mainCamera = follow->transform();
    else if (engine::Camera* cam = engine::Camera::main())
        mainCamera = cam->transform();
}

void Billboard::LateUpdate() {
    engine::Transform* t = transform();
    if (followTransform) {
        engine::Vec3 p = t->position();
        p.y = followTransform->position().y + offset;
        t->SetPosition(p);
    }
    if (mainCamera) t->LookAt(t->position() + mainCamera->forward());
    // A mirrored parent makes the world x scale negative; flipping the local sign turns the
    // product positive again.
    if (t->lossyScale().x < 0) {
        engine::Vec3 s = t->localScale();
        s.x = -s.x;
        t->SetLocalScale(s);
    }
}

}  // namespace game
