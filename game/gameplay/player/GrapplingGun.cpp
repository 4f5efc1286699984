/*
 * Carries a shot from aim to release. Shoot casts, starts the rope, fills shootData and lets
 * Classify set off or hook whatever the hit object does; the next hit overwrites the same record,
 * so a returned pointer shows the latest one. Release goes through RopeDisable, which the hooks
 * left on boxes, enemies and bosses also call. OnRopeDisable and CallBackTensioned hold work for
 * the next drop and the next tension, and each is emptied before it is run.
 */
#include "game/gameplay/player/GrapplingGun.h"

#include <variant>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/common/GameSound.h"
#include "game/common/Tag.h"
#include "game/common/VibrateUtil.h"
#include "game/common/pool/FxSpiderWebProvider.h"
#include "game/controllers/AudioController.h"
#include "game/gameplay/enemy/BaseEnemy.h"
#include "game/gameplay/miniboss/BaseMiniBoss.h"
#include "game/gameplay/objects/DoorListener.h"
#include "game/gameplay/objects/GroundBox.h"
#include "game/gameplay/objects/MovingObject.h"
#include "game/gameplay/objects/Switch.h"
#include "game/gameplay/objects/WoodenBox.h"
#include "game/gameplay/player/GrappleRope.h"
#include "game/gameplay/player/PlayerController.h"
#include "kit/events/EventDispatcher.h"

namespace game {

using engine::Physics;
using engine::Vec3;
using kit::EventDispatcherExtension;
using kit::EventID;

namespace {
Vec3 ToVec3(engine::Vec2 v) {
    return {v.x, v.y, 0};
}
}  // namespace

void GrapplingGun::OnEnable() {
    if (grappleRope)
        OwnWhileEnabled(grappleRope->OnTensioned.AddListener([this](engine::Collider* c) { OnRopeTensioned(c); }));
    EventDispatcherExtension::ListenWhileEnabled(this, EventID::UseBoosterSpeed,
                                               &GrapplingGun::OnUseBoosterSpeed);
}

bool GrapplingGun::CastSurfaceRay(engine::Vec2 origin, engine::Vec2 direction, engine::RaycastHit& hit,
                                  int layerMask) {
    // The flag is global to Physics, so it is put back for the queries of others.
    const bool saved = Physics::queriesStartInColliders;
    Physics::queriesStartInColliders = false;
    // Trigger volumes (a dumbbell's catch, spikes' sense, kill volumes, thrown weapons, a shield)
    // are never surfaces or targets: the line would hang from something that is not there.
    const bool found = Physics::Raycast(origin, direction, hit, MAX_DISTANCE, layerMask,
                                        engine::QueryTriggerInteraction::Ignore);
    Physics::queriesStartInColliders = saved;
    return found;
}

ShootData* GrapplingGun::Shoot(Vec3 direction, engine::Transform* gunPoint) {
    if (!gunPoint) return nullptr;
    const Vec3 d = direction.Magnitude() > 0.00001f ? direction.Normalized() : Vec3::Zero();
    // A zero direction points nowhere; nothing is hit.
    if (d.SqrMagnitude() == 0) return nullptr;
    const Vec3 hand = gunPoint->position();
    const engine::Vec2 origin{hand.x - 0.5f * d.x, hand.y - 0.5f * d.y};
    engine::RaycastHit hit;
    // layerNotCheck lists what to skip, so the mask is its complement; 0 leaves every layer in the
    // mask.
    if (!CastSurfaceRay(origin, direction.XY(), hit, ~layerNotCheck)) return nullptr;

    if (grappleRope) {
        grappleRope->SetEnabled(true);
        grappleRope->Shoot(gunPoint, ToVec3(hit.point), hit.collider);
    }
    shootData.normalPlane = ToVec3(hit.normal);
    shootData.hitPosition = ToVec3(hit.point);
    shootData.direction = direction;
    shootData.target = hit.collider->gameObject();
    shootData.targetStop = hit.collider->gameObject();
    Classify(hit.collider);

    const TypeObject type = shootData.typeTarget;
    // These targets need not be the surface to land on, so a second ray from the hand itself looks
    // past the layers in layerNotPlane. When it hits, its normal replaces that of the first hit,
    // while target and hitPosition keep naming the object hooked.
    if (type == TypeObject::Box || type == TypeObject::Enemy || type == TypeObject::Heavy) {
        engine::RaycastHit stop;
        if (CastSurfaceRay({hand.x, hand.y}, direction.XY(), stop, ~layerNotPlane)) {
            shootData.stopPosition = ToVec3(stop.point);
            shootData.normalPlane = ToVec3(stop.normal);
            shootData.targetStop = stop.collider->gameObject();
        }
    } else {
        shootData.stopPosition = shootData.hitPosition;
    }
    return &shootData;
}

// Each branch sets typeTarget, which Shoot reads right afterwards to choose the landing ray. Doors
// count as Heavy and mini-bosses as Enemy, so they get the second ray too; an unknown tag falls
// back to Default.
void GrapplingGun::Classify(engine::Collider* c) {
    engine::GameObject* go = c->gameObject();
    const std::string& tag = go->tag;
    if (tag == Tag::Untagged) {
        shootData.typeTarget = TypeObject::Default;
    } else if (tag == Tag::Box) {
        shootData.typeTarget = TypeObject::Box;
        if (auto* box = go->GetComponent<WoodenBox>()) HookBox(box);
    } else if (tag == Tag::Enemy) {
        shootData.typeTarget = TypeObject::Enemy;
        if (auto* enemy = go->GetComponent<BaseEnemy>()) HookDrop(enemy->OnDeath);
    } else if (tag == Tag::MiniBoss) {
        shootData.typeTarget = TypeObject::Enemy;
        if (auto* boss = go->GetComponent<BaseMiniBoss>()) {
            // A mini-boss lets go of the line when it is hit as well as when it dies; an object
            // tagged Enemy does so only on death.
            HookDrop(boss->OnDeath);
            HookDrop(boss->OnGetHit);
        }
    } else if (tag == Tag::Switch) {
        shootData.typeTarget = TypeObject::Switch;
        // The switch flips at the moment of the shot, not when the line is taut.
        if (auto* lever = go->GetComponent<Switch>(); lever && lever->enabled()) lever->Toggle();
    } else if (tag == Tag::GroundBox) {
        shootData.typeTarget = TypeObject::GroundBox;
        if (auto* ground = go->GetComponent<GroundBox>(); ground && ground->enabled()) ground->Break();
        AudioController::PlaySound(GameSound::RockBreak);
    } else if (tag == Tag::Heavy) {
        shootData.typeTarget = TypeObject::Heavy;
    } else if (tag == Tag::Door) {
        shootData.typeTarget = TypeObject::Heavy;
        // Not the gun's: whichever hero is playing when the door opens falls.
        auto* door = go->GetComponent<DoorListener>();
        // One listener per door, however many shots hit it; a second would call Fall twice on one
        // opening.
        if (door && !door->heroFallOnOpen.Connected())
            door->heroFallOnOpen = door->OnOpen.AddListener([] {
                if (PlayerController* hero = PlayerController::Instance()) hero->Fall();
            });
    } else if (tag == Tag::Movement) {
        shootData.typeTarget = TypeObject::Default;
        if (auto* platform = go->GetComponent<MovingObject>()) HookPlatform(platform);
    } else {
        shootData.typeTarget = TypeObject::Default;
    }
}

void GrapplingGun::HookBox(WoodenBox* box) {
    box->SetIsPulled(true);
    ForgetEndedHooks();
    // A reference instead of the pointer: the drop handler below can outlive the box.
    engine::Ref<WoodenBox> ref = box;
    hooks_.push_back(box->OnBroken.AddListener([this, ref] {
        // A box released earlier no longer counts as pulled, so its bursting leaves a later line
        // alone.
        if (ref && ref->IsPulled()) RopeDisable(false);
    }));
    // Replaces the handler of any earlier box: only the latest box is released by the drop.
    OnRopeDisable = [ref](bool) {
        if (WoodenBox* b = ref.Get()) b->SetIsPulled(false);
    };
}

void GrapplingGun::HookPlatform(MovingObject* platform) {
    engine::Ref<MovingObject> ref = platform;
    engine::Transform* self = transform();
    // Landing drops the line: the hero rides the platform until its next line is taut.
    OnRopeDisable = [this, ref, self](bool isBrokenRope) {
        MovingObject* p = ref.Get();
        if (isBrokenRope || !p) return;
        p->SetChildObject(self);
        // Runs when the next line pulls taut and frees the hero from the platform. A broken rope
        // returns above, so it neither attaches the hero nor leaves this behind.
        CallBackTensioned = [ref] {
            if (MovingObject* q = ref.Get()) q->UnsetChildObject();
        };
    };
}

void GrapplingGun::HookDrop(engine::UiEvent<>& event) {
    ForgetEndedHooks();
    // Two shots at one enemy leave two handlers; on its death the second call finds OnRopeDisable
    // empty and only disables the rope again.
    hooks_.push_back(event.AddListener([this] { RopeDisable(false); }));
}

void GrapplingGun::ForgetEndedHooks() {
    // Hooks on objects that are gone end with their events; dropping them keeps a long level bounded.
    std::erase_if(hooks_, [](const engine::Subscription& h) { return !h.Connected(); });
}

void GrapplingGun::RopeDisable(bool isBrokenRope) {
    if (!grappleRope) return;
    grappleRope->SetEnabled(false);
    if (OnRopeDisable) {
        // Moved out and cleared before the call, so a handler stored during it is kept for the
        // next drop.
        auto handler = std::move(OnRopeDisable);
        OnRopeDisable = nullptr;
        handler(isBrokenRope);
    }
}

void GrapplingGun::OnRopeTensioned(engine::Collider* c) {
    // Listeners run first, so a hero riding a platform is still attached to it when they hear of
    // the tension.
    OnTensioned.Invoke(c);
    if (CallBackTensioned) {
        auto cb = std::move(CallBackTensioned);
        CallBackTensioned = nullptr;
        cb();
    }
}

void GrapplingGun::OnUseBoosterSpeed(const kit::EventParam& param) {
    if (!grappleRope) return;
    const bool* on = std::get_if<bool>(&param);
    // A value that is not a bool counts as off and gives 70. The rope works out its flight time in
    // Shoot, so a line already out keeps its old one.
    grappleRope->fireSpeed = on && *on ? BOOSTER_FIRE_SPEED : AFTER_BOOSTER_FIRE_SPEED;
}

}  // namespace game
