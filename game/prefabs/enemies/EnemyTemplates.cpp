/*
 * Builds the normal enemies, their thrown weapons and the bullet in code, and registers a factory
 * for each. Build makes a body shared by all kinds, switches it off, adds the kind's controller,
 * areas, weapon and patrol, applies the level's overrides and only then wakes it. Numbers come
 * from the settings, with the literals here as fallback; health, damage and movability look in the
 * kind's section first, then in the common one. Several links go by object name, such as "Model",
 * "Exclamation" and the bone names, so creation, lookup and art must agree on them.
 */
#include "game/prefabs/enemies/EnemyTemplates.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/anim/AimIK.h"
#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Rig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/math/Quat.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/CircleRenderer.h"
#include "game/common/Animation.h"
#include "game/common/LayerGame.h"
#include "game/common/Tag.h"
#include "game/gameplay/common/HealthController.h"
#include "game/gameplay/common/RagdollController.h"
#include "game/gameplay/enemy/AnimationExclamation.h"
#include "game/gameplay/enemy/Detect.h"
#include "game/gameplay/enemy/EnemyAnimController.h"
#include "game/gameplay/enemy/normal/AxeNormalEnemy.h"
#include "game/gameplay/enemy/normal/BombNormalEnemy.h"
#include "game/gameplay/enemy/normal/BulletGun.h"
#include "game/gameplay/enemy/normal/EnemyGraySkin.h"
#include "game/gameplay/enemy/normal/Gun.h"
#include "game/gameplay/enemy/normal/GunNormalEnemy.h"
#include "game/gameplay/enemy/normal/GunSwordNormalEnemy.h"
#include "game/gameplay/enemy/normal/Shield.h"
#include "game/gameplay/enemy/normal/ShieldEnemyMove.h"
#include "game/gameplay/enemy/normal/ShieldNormalEnemy.h"
#include "game/gameplay/enemy/normal/SwordNormalEnemy.h"
#include "game/gameplay/objects/Axe.h"
#include "game/gameplay/objects/Bomb.h"
#include "game/levels/LevelBuilder.h"
#include "game/prefabs/SettingsFile.h"
#include "game/prefabs/TemplateParts.h"
#include "game/prefabs/enemies/EnemyArt.h"
#include "game/prefabs/hero/FigureArt.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vec3;
using json = nlohmann::json;

SettingsFile s_settings{EnemyTemplates::SETTINGS};

// Takes what follows the first slash, so "Folder/Name" looks up "Name". Without a slash, find
// returns npos, adding 1 wraps to 0 and the whole string is used.
SettingsNode KindNode(const std::string& kind) {
    const std::string name = kind.substr(kind.find('/') + 1);
    return s_settings.Section("kinds").Section(name.c_str());
}

// Flat profile art on `go` (and the bones under it), from parts naming those objects.
void Art(GameObject* go, const std::vector<FigurePart>& parts) {
    FigureArt::AddRenderers(go->transform(), parts);
}

// Thrown weapons are drawn larger than they hit, so they read at phone size.
constexpr float THROWN_LOOK = 1.4f;

// Scaling a child enlarges the look and leaves the collider on the parent at its real size: a bomb
// of radius 0.25 is drawn at 0.35. The parts arrive naming the weapon object, so they are renamed
// to the child that now carries them; the list is taken by value because of that edit.
void ThrownArt(GameObject* go, std::vector<FigurePart> parts) {
    GameObject* art = GameObject::Create("Art", go->transform());
    art->transform()->SetLocalScale({THROWN_LOOK, THROWN_LOOK, THROWN_LOOK});
    for (FigurePart& p : parts) p.bone = "Art";
    FigureArt::AddRenderers(art->transform(), parts);
}

void Ball(GameObject* go, float radius, uint32_t rgb) {
    auto* r = go->AddComponent<engine::CircleRenderer>();
    r->radius = radius;
    r->SetColorRgb(rgb);
}

// The name serves both as the child object's name and as its key in the kind's "areas" section.
// Radius and angle fall back to the caller's values for the kind, while height and direction have
// one fallback for all.
Detect* MakeArea(GameObject* owner, const char* name, const SettingsNode& areas, float radius, float angle) {
    const SettingsNode a = areas.Section(name);
    auto* d = Part(name, owner->transform(), a.Vector("position", {0, 0, 0}))->AddComponent<Detect>();
    d->visionRadius = a.Number("radius", radius);
    d->visionAngle = a.Number("angle", angle);
    d->heightTarget = a.Number("heightTarget", 2.05f);
    d->direction = a.Vector("direction", {1, 0, 0});
    return d;
}

// A thrown weapon: trigger circle on a kinematic body, trail, held until thrown.
template <typename T>
GameObject* BuildThrown(const char* name, Transform* parent, const SettingsNode& n, const char* tag) {
    GameObject* go = GameObject::Create(name, parent);
    go->tag = tag;
    auto* rb = go->AddComponent<engine::Rigidbody>();
    // Kinematic and without gravity, the weapon stays with the hand that is its parent instead of
    // falling out of it.
    rb->SetIsKinematic(true);
    rb->SetGravityScale(0);
    auto* c = go->AddComponent<engine::CircleCollider>();
    c->SetRadius(n.Number("radius", 0.25f));
    c->SetIsTrigger(true);
    // Off while held, so the weapon cannot touch its carrier or anything else before the throw.
    c->SetEnabled(false);
    GameObject* trail = Part("Trail", go->transform(), {0, 0, 0});
    trail->SetActive(false);
    T* w = go->AddComponent<T>();
    // T must have all the fields set below, so the axe too needs explosionRadius and the bomb
    // speedReturn.
    w->collider = c;
    w->rigidbody = rb;
    w->trail = trail;
    w->speed = n.Number("speed", 8);
    w->speedReturn = n.Number("speedReturn", 15);
    w->explosionRadius = n.Number("explosionRadius", 1);
    return go;
}

GameObject* BuildAxe(Transform* parent) {
    GameObject* go = BuildThrown<Axe>("Axe", parent, s_settings.Section("weapons").Section("Axe"), Tag::Axe);
    std::vector<FigurePart> parts;
    EnemyArt::Axe("Axe", parts);
    ThrownArt(go, parts);
    return go;
}

GameObject* BuildBomb(Transform* parent) {
    const SettingsNode n = s_settings.Section("weapons").Section("Bomb");
    GameObject* go = BuildThrown<Bomb>("Bomb", parent, n, Tag::Untagged);
    std::vector<FigurePart> parts;
    // The radius is read again with the same key and fallback as in BuildThrown. If one fallback
    // changes without the other, the drawn ball no longer matches its collider when the setting is
    // absent.
    EnemyArt::Bomb("Bomb", n.Number("radius", 0.25f), parts);
    ThrownArt(go, parts);
    go->GetComponent<Bomb>()->damage = n.Integer("damage", 10);
    return go;
}

// Unlike the thrown weapons, a bullet is not set kinematic and its collider is left on, since it
// is never held. Without gravity it keeps a straight line.
GameObject* BuildBullet(Transform* parent) {
    const SettingsNode n = s_settings.Section("weapons").Section("Bullet");
    GameObject* go = GameObject::Create("Bullet", parent);
    auto* rb = go->AddComponent<engine::Rigidbody>();
    rb->SetGravityScale(0);
    rb->SetBullet(true);
    auto* c = go->AddComponent<engine::CircleCollider>();
    c->SetRadius(n.Number("radius", 0.08f));
    c->SetIsTrigger(true);
    go->AddComponent<BulletGun>()->speed = n.Number("speed", 10);
    // Drawn at twice its hit radius: a dark rim, a hot body and a white core read on any backdrop.
    const float look = n.Number("radius", 0.08f) * 2.0f;
    // With the fallback radius 0.08, look is 0.16 and the discs are about 0.16, 0.115 and 0.056.
    const float radii[3] = {look, look * 0.72f, look * 0.35f};
    const uint32_t colours[3] = {0x2A1A10, 0xFFB020, 0xFFF6D8};
    for (int i = 0; i < 3; ++i) {
        GameObject* layer = GameObject::Create("Look", go->transform());
        Ball(layer, radii[i], colours[i]);
        // The discs share one centre and plane, so the growing bias of 0.002, 0.004 and 0.006
        // fixes their order, with the smallest last.
        layer->GetComponent<engine::CircleRenderer>()->depthBias = 0.002f * static_cast<float>(i + 1);
    }
    return go;
}

// Body, rig, ragdoll, animation layer, health, exclamation mark and patrol of every kind.
struct Body {
    GameObject* go;
    // These pointers lead into the tree under go, kept so that each kind can attach its parts
    // without searching. They are good only as long as go exists.
    Transform* hand;
    Transform* hip;
    engine::Rig* rig;
    EnemyAnimController* anim;
};

// The Sword result also covers unknown names. Build needs a figure before it reaches its own check
// of the kind, which rejects such names.
EnemyArt::Kind ArtKind(const std::string& kind) {
    if (kind == EnemyTemplates::AXE) return EnemyArt::Kind::Axe;
    if (kind == EnemyTemplates::SHIELD) return EnemyArt::Kind::Shield;
    if (kind == EnemyTemplates::GUN) return EnemyArt::Kind::Gun;
    if (kind == EnemyTemplates::GUN_SWORD) return EnemyArt::Kind::GunSword;
    if (kind == EnemyTemplates::BOMB) return EnemyArt::Kind::Bomb;
    return EnemyArt::Kind::Sword;
}

Body BuildBody(const std::string& kind, Transform* parent, const SettingsNode& common,
               const SettingsNode& k) {
    GameObject* go = GameObject::Create(kind.substr(kind.find('/') + 1), parent);
    go->tag = Tag::Enemy;
    go->layer = LayerGame::ENEMY_LAYER;
    auto* rb = go->AddComponent<engine::Rigidbody>();
    // Keeps the box upright when the enemy is pushed; otherwise physics could tip it over.
    rb->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
    auto* box = go->AddComponent<engine::BoxCollider>();
    const SettingsNode body = common.Section("body");
    const Vec3 size = body.Vector("size", {0.8f, 1.8f, 0});
    box->SetSize({size.x, size.y});
    // Raising the box by half its height puts the object's origin at the feet: 1.8 tall gives an
    // offset of 0.9. Placements and patrol points are therefore at ground level.
    box->SetOffset({0, size.y / 2});
    auto* health = go->AddComponent<HealthController>();
    // The inner call supplies the fallback of the outer one: the kind's value wins, then the
    // common value, then 1.
    const int hp = k.Integer("maxHealth", common.Integer("maxHealth", 1));
    health->SetMaxHealth(hp, hp);

    GameObject* model = Part("Model", go->transform(), {0, 0, 0});
    // Offsets are relative to the parent bone, so heights add up: hips 0.9, spine 1.2, head 1.65,
    // arms 1.5, right hand 1.0. EnemyArt draws limbs to these lengths, and its parts, AddAim and
    // the rig refer to the bones by name. The "size" setting changes the box and the mark's height
    // but does not scale these bones.
    Transform* root = engine::Rig::CreateBone("Armature", model->transform(), {0, 0, 0});
    Transform* hips = engine::Rig::CreateBone("Hips", root, {0, 0.9f, 0});
    Transform* spine = engine::Rig::CreateBone("Spine", hips, {0, 0.3f, 0});
    engine::Rig::CreateBone("Head", spine, {0, 0.45f, 0});
    Transform* armR = engine::Rig::CreateBone("ArmR", spine, {0, 0.3f, 0.2f});
    Transform* foreR = engine::Rig::CreateBone("ForeArmR", armR, {0, -0.25f, 0});
    Transform* hand = engine::Rig::CreateBone("HandR", foreR, {0, -0.25f, 0});
    engine::Rig::CreateBone("ArmL", spine, {0, 0.3f, -0.2f});
    engine::Rig::CreateBone("LegL", hips, {0, -0.45f, -0.1f});
    engine::Rig::CreateBone("LegR", hips, {0, -0.45f, 0.1f});
    // Drawn in profile like the hero, each kind in its own outfit.
    std::vector<FigurePart> parts;
    EnemyArt::Body(ArtKind(kind), parts);
    FigureArt::AddRenderers(root, parts);
    // The animation layer sits on the enemy's own object, so clip events reach the kind and its patrol.
    auto* rig = go->AddComponent<engine::Rig>();
    // Binding waits until the last bone exists, since the animator, the ragdoll and the arm aiming
    // all work from this rig.
    rig->Bind(root);

    auto* animator = go->AddComponent<engine::Animator>();
    animator->SetRig(rig);
    animator->SetController(engine::AnimationLibrary::Controller(EnemyTemplates::ANIM_CONTROLLER));
    auto* anim = go->AddComponent<EnemyAnimController>();
    anim->animator = animator;
    anim->AnimDefault = Animation::Enemy::Idle_1;

    // Comes after the bind because it takes the rig, and before Wire, which looks up the
    // RagdollController on this object.
    AddRagdoll(go, *rig);

    go->AddComponent<EnemyGraySkin>();

    // Floats 0.5 above the top of the box, so at 2.3 for a height of 1.8, and follows the "size"
    // setting.
    GameObject* mark = Part("Exclamation", go->transform(), {0, size.y + 0.5f, 0});
    // The list still holds the figure's parts; without clearing, they would be added to the mark
    // as well.
    parts.clear();
    EnemyArt::Exclamation("Exclamation", parts);
    Art(mark, parts);
    mark->AddComponent<AnimationExclamation>();
    mark->SetActive(false);
    return {go, hand, hips, rig, anim};
}

// Adds the kind's controller and gives it what BuildBody left on the object, found by component
// type or by the child names "Model" and "Exclamation". The lookups are used directly, so
// BuildBody has to run first and keep those names. Damage and isMovable follow the same order as
// health: kind, common, then the literal.
template <typename T>
T* Wire(const Body& b, const SettingsNode& common, const SettingsNode& k) {
    T* e = b.go->AddComponent<T>();
    e->healthController = b.go->GetComponent<HealthController>();
    e->animController = b.anim;
    e->collider = b.go->GetComponent<engine::BoxCollider>();
    e->rigidbody = b.go->GetComponent<engine::Rigidbody>();
    e->ragdollController = b.go->GetComponent<RagdollController>();
    e->rootBone = b.go->transform()->Find("Model")->gameObject();
    e->animationExclamation =
        b.go->transform()->Find("Exclamation")->gameObject()->GetComponent<AnimationExclamation>();
    e->graySkin = b.go->GetComponent<EnemyGraySkin>();
    e->damage = k.Integer("damage", common.Integer("damage", 10));
    e->isMovable = k.Bool("isMovable", common.Bool("isMovable", false));
    return e;
}

// Move is the plain walker or a kind's own version of it. The numbers come from the common section
// alone, so all kinds patrol at the same pace. Wire must have run, because animController is
// copied from the enemy, and the two objects end up pointing at each other.
template <typename Move>
Move* AddPatrol(BaseNormalEnemyController* e, const SettingsNode& common) {
    const SettingsNode p = common.Section("patrol");
    auto* m = e->gameObject()->AddComponent<Move>();
    m->SetEnabled(false);  // the kind switches it on when it patrols
    m->normalEnemy = e;
    m->animController = e->animController.Get();
    m->maxSpeed = p.Number("maxSpeed", 1);
    m->minSpeed = p.Number("minSpeed", 0.2f);
    m->distanceBeginsToDecelerate = p.Number("distanceBeginsToDecelerate", 0.5f);
    m->acceleration = p.Number("acceleration", 1.2f);
    m->walkSpeed = p.Number("walkSpeed", 0.8f);
    e->moveEnemy = m;
    return m;
}

// The three names are the right arm from shoulder to hand and must match the bones made in
// BuildBody.
engine::AimIK* AddAim(const Body& b) {
    auto* ik = b.go->AddComponent<engine::AimIK>();
    ik->SetBones(*b.rig, "ArmR", "ForeArmR", "HandR");
    return ik;
}

// The rifle flag changes only the drawing; body, collider, muzzle and bullet are the same for both
// guns. The aim component must exist already, as the gun keeps a pointer to it.
Gun* AddGun(const Body& b, engine::AimIK* ik, bool rifle) {
    GameObject* g = Part("Gun", b.hand, {0, 0, 0.2f});
    auto* rb = g->AddComponent<engine::Rigidbody>();
    // The gun hangs from the hand as a kinematic body with its collider off, so it neither falls
    // nor collides while carried.
    rb->SetIsKinematic(true);
    auto* c = g->AddComponent<engine::BoxCollider>();
    c->SetSize({0.4f, 0.15f});
    c->SetEnabled(false);
    std::vector<FigurePart> parts;
    if (rifle)
        EnemyArt::Rifle("Gun", parts);
    else
        EnemyArt::Pistol("Gun", parts);
    Art(g, parts);
    auto* gun = g->AddComponent<Gun>();
    // Local z points forward, so the muzzle is 0.3 ahead of the gun and 0.5 ahead of the hand.
    gun->headGun = Part("Muzzle", g->transform(), {0, 0, 0.3f});
    gun->bulletTemplate = EnemyTemplates::BULLET;
    gun->aimIK = ik;
    return gun;
}

// With no overrides, or a value that is not an object, the enemy stays as the settings made it.
// Build calls this last, since it needs the health controller, a first facing and the patrol in
// place.
void ApplyOverrides(NormalEnemy* e, MoveEnemy* move, const json* o) {
    if (!o || !o->is_object()) return;
    const SettingsNode n = SettingsNode::Overrides(*o);
    // The level's key is "movable", while the settings file uses "isMovable" for the same field.
    e->isMovable = n.Bool("movable", e->isMovable);
    n.Note("direction", "choice:Right,Left", e->bodyDirection == Direction::Left ? "Left" : "Right");
    // Passed before the override below is applied, so this is the template's own health and not
    // the level's.
    n.Note("maxHealth", "int", e->healthController->MaxHealth());
    n.Note("points", move ? "patrol" : "none", json::array());
    // The check matters because the fallback here is 1: without it, a level that overrides only
    // the direction would also cut the enemy's health to 1.
    if (n.Has("maxHealth")) {
        const int hp = n.Integer("maxHealth", 1);
        e->healthController->SetMaxHealth(hp, hp);
    }
    // The builder checks "direction" once the enemy is placed.
    if (o->contains("direction")) {
        // Anything other than exactly "Left" turns the enemy right, including a value of the wrong
        // type.
        if ((*o)["direction"] == "Left")
            e->LeftDirection();
        else
            e->RightDirection();
    }
    // Each patrol point is an object of its own: a bounded list keeps a bad file from flooding the level.
    constexpr size_t MAX_PATROL_POINTS = 64;
    // The limit applies to the whole list: 64 points are accepted, while 65 are reported and none
    // is created.
    if (o->contains("points") && (!(*o)["points"].is_array() || (*o)["points"].size() > MAX_PATROL_POINTS))
        n.Bad("points", "an array of at most 64 patrol points");
    else if (move && o->contains("points")) {
        Transform* pointsRoot = nullptr;
        for (size_t i = 0; i < (*o)["points"].size(); ++i) {
            const SettingsNode pn = n.Item("points", i);
            // The holder is made with the first point, so an empty list adds no object. It goes
            // under the enemy's parent because points below the enemy would move along with it and
            // could never be reached.
            if (!pointsRoot)
                pointsRoot = Part("PatrolPoints", e->transform()->parent(), {0, 0, 0})->transform();
            GameObject* point = Part("Point", pointsRoot, pn.Vector("position", {0, 0, 0}));
            move->listNodeData.push_back({point, pn.Number("delay", 0)});
        }
    }
}

}  // namespace

// Enemies already built keep their numbers, which were copied into their components; only later
// builds see a changed file.
void EnemyTemplates::ResetCache() {
    s_settings.Reset();
}

// Returns the finished, active enemy, or null for an unknown kind. Overrides may be null.
GameObject* EnemyTemplates::Build(const std::string& kind, Transform* parent, const json* overrides) {
    const SettingsNode common = s_settings.Section("common");
    const SettingsNode k = KindNode(kind);
    const SettingsNode areas = k.Section("areas");
    Body b = BuildBody(kind, parent, common, k);
    b.go->SetActive(false);  // wired first, woken by its level
    NormalEnemy* enemy = nullptr;
    MoveEnemy* move = nullptr;

    if (kind == SWORD) {
        auto* e = Wire<SwordNormalEnemy>(b, common, k);
        std::vector<FigurePart> parts;
        EnemyArt::Sword("Sword", false, parts);
        Art(Part("Sword", b.hand, {0, 0, 0.3f}), parts);
        e->feelArea = MakeArea(b.go, "FeelArea", areas, 6, 360);
        e->detectArea = MakeArea(b.go, "DetectArea", areas, 4, 120);
        e->attackArea = MakeArea(b.go, "AttackArea", areas, 1.6f, 120);
        // The sword enemy starts with only its all-round FeelArea of radius 6 switched on; the
        // narrower areas of 4 and 1.6 wait until they are enabled.
        e->detectArea->SetEnabled(false);
        e->attackArea->SetEnabled(false);
        enemy = e;
    } else if (kind == AXE) {
        auto* e = Wire<AxeNormalEnemy>(b, common, k);
        e->attackArea = MakeArea(b.go, "AttackArea", areas, 8, 90);
        e->parentWeapon = b.hand->gameObject();
        e->hipBone = b.hip->gameObject();
        e->weaponTemplate = AXE_WEAPON;
        // The first axe is built straight into the hand. Register puts the same builder behind the
        // template name stored above, so later axes come out alike.
        e->weapon = BuildAxe(b.hand)->GetComponent<Axe>();
        e->animIK = AddAim(b);
        // Read here and not in ApplyOverrides because this kind alone has the field. The null
        // check comes first, as the overrides are dereferenced.
        e->isInWoodenCrate = overrides && SettingsNode::Overrides(*overrides).Bool("inWoodenCrate", false);
        // A kinematic body is not moved by gravity or pushes, so the enemy stays put inside its
        // crate.
        if (e->isInWoodenCrate) e->rigidbody->SetIsKinematic(true);
        enemy = e;
    } else if (kind == SHIELD) {
        auto* e = Wire<ShieldNormalEnemy>(b, common, k);
        e->attackArea = MakeArea(b.go, "AttackArea", areas, 4, 120);
        e->parentWeapon = b.hand->gameObject();
        e->hipBone = b.hip->gameObject();
        // Characters face along their local z: the shield is carried in front of the body.
        GameObject* s =
            Part("Shield", b.go->transform(), k.Section("shield").Vector("position", {0, 0.9f, 0.55f}));
        s->tag = Tag::Untagged;
        auto* rb = s->AddComponent<engine::Rigidbody>();
        rb->SetIsKinematic(true);
        // One size feeds both the trigger box and the drawing, though EnemyArt widens the face:
        // 0.2 wide is drawn 0.69 wide.
        const Vec3 size = k.Section("shield").Vector("size", {0.2f, 1.4f, 0});
        auto* shieldBox = s->AddComponent<engine::BoxCollider>();
        shieldBox->SetSize({size.x, size.y});
        shieldBox->SetIsTrigger(true);
        std::vector<FigurePart> parts;
        EnemyArt::Shield("Shield", size.x, size.y, parts);
        Art(s, parts);
        auto* shield = s->AddComponent<Shield>();
        shield->shieldNormalEnemy = e;
        e->shield = shield;
        enemy = e;
        // Setting move here makes the shared AddPatrol after the chain skip this kind, so it does
        // not get a second walker.
        move = AddPatrol<ShieldEnemyMove>(e, common);
    } else if (kind == GUN) {
        auto* e = Wire<GunNormalEnemy>(b, common, k);
        e->attackArea = MakeArea(b.go, "AttackArea", areas, 9, 90);
        e->parentWeapon = b.hand->gameObject();
        e->hipBone = b.hip->gameObject();
        e->animIK = AddAim(b);
        // The aim component is added on the line before because the gun takes it as an argument.
        e->gun = AddGun(b, e->animIK.Get(), false);
        enemy = e;
    } else if (kind == GUN_SWORD) {
        auto* e = Wire<GunSwordNormalEnemy>(b, common, k);
        // Replaces the Idle_1 that BuildBody gives every kind, so it must come after that call.
        b.anim->AnimDefault = Animation::Enemy::Idle_2;
        std::vector<FigurePart> parts;  // sheathed at the hip
        EnemyArt::Sword("Sword", true, parts);
        // Attached to the hip and not the hand, which holds the rifle.
        Art(Part("Sword", b.hip, {0.1f, 0, 0.2f}), parts);
        e->feelArea = MakeArea(b.go, "FeelArea", areas, 11, 360);
        e->attackArea = MakeArea(b.go, "AttackArea", areas, 9, 90);
        e->swordArea = MakeArea(b.go, "SwordArea", areas, 1.8f, 160);
        e->animIKGun = AddAim(b);
        e->gun = AddGun(b, e->animIKGun.Get(), true);
        enemy = e;
    } else if (kind == BOMB) {
        auto* e = Wire<BombNormalEnemy>(b, common, k);
        e->attackArea = MakeArea(b.go, "AttackArea", areas, 8, 90);
        e->parentWeapon = b.hand->gameObject();
        e->hipBone = b.hip->gameObject();
        e->weaponTemplate = BOMB_WEAPON;
        e->weapon = BuildBomb(b.hand)->GetComponent<Bomb>();
        e->animIK = AddAim(b);
        enemy = e;
    } else {
        engine::Log::Error("EnemyTemplates: unknown kind \"" + kind + "\"");
        // The body was built before the kind was checked, so it has to be removed here. It was
        // already switched off and is never woken.
        engine::Destroy(b.go);
        return nullptr;
    }
    // Every kind that made no walker of its own gets the plain one, so move is not null from here
    // on.
    if (!move) move = AddPatrol<MoveEnemy>(enemy, common);
    // Gives a known facing before the overrides are read, so a level that names no direction gets
    // an enemy facing right.
    enemy->RightDirection();
    ApplyOverrides(enemy, move, overrides);
    // Comes last so that the components wake with their links, health, facing and patrol points
    // already set.
    b.go->SetActive(true);
    return b.go;
}

void EnemyTemplates::Register() {
    LayerGame::RegisterLayers();
    for (const char* kind : KINDS) {
        // Each factory captures its own string copy, which Build then takes by reference whenever
        // the factory runs.
        const std::string name = kind;
        // A level's placement passes its overrides while the factory runs.
        engine::Resources::Register(name, [name](Transform* parent) {
            return Build(name, parent, &LevelBuilder::CurrentOverrides());
        });
    }
    // The weapon and bullet factories take no level overrides; their numbers come from the
    // "weapons" section alone.
    engine::Resources::Register(AXE_WEAPON, [](Transform* parent) { return BuildAxe(parent); });
    engine::Resources::Register(BOMB_WEAPON, [](Transform* parent) { return BuildBomb(parent); });
    engine::Resources::Register(BULLET, [](Transform* parent) { return BuildBullet(parent); });
}

}  // namespace game
