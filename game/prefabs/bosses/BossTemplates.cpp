/*
 * Builds the three mini-bosses and the goblin's bomb in code, with tunable values from one
 * settings file, and registers a factory for each with the resource system. A boss factory reads
 * its section with the level's overrides on top, settles the joint positions, and calls BuildBoss
 * for everything the bosses share. It then adds the drawing and fills in the fields particular to
 * that boss. The same RigShape must feed both the rig and the drawing, or the limbs would no
 * longer meet their bones.
 */
#include "game/prefabs/bosses/BossTemplates.h"
#include "game/gameplay/enemy/normal/EnemyGraySkin.h"

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/anim/AimIK.h"
#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Rig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "game/common/LayerGame.h"
#include "game/common/Tag.h"
#include "game/gameplay/common/HealthController.h"
#include "game/gameplay/common/RagdollController.h"
#include "game/gameplay/enemy/Detect.h"
#include "game/gameplay/enemy/EnemyAnimController.h"
#include "game/gameplay/miniboss/BombGoblin.h"
#include "game/gameplay/miniboss/Docter.h"
#include "game/gameplay/miniboss/Goblin.h"
#include "game/gameplay/miniboss/Venom.h"
#include "game/levels/LevelBuilder.h"
#include "game/prefabs/SettingsFile.h"
#include "game/prefabs/TemplateParts.h"
#include "game/prefabs/bosses/BossArt.h"
#include "game/prefabs/hero/FigureArt.h"

namespace game {

using engine::GameObject;
using engine::Transform;
using engine::Vec3;
using nlohmann::json;

namespace {

// Shared by every factory here. Nodes taken from it hold raw pointers to their values, so they are
// used as locals during a build and not stored.
SettingsFile s_settings{BossTemplates::SETTINGS};

engine::ParticleSystem* Particles(const char* name, Transform* parent) {
    return Part(name, parent)->AddComponent<engine::ParticleSystem>();
}

// What the three bosses share: body, health, animation, model and figure, bars, attack area and
// the points (authored as offsets from the boss's start).
// The boss rig in the figure plane (u along the facing, v up): Body at the feet, Head, and the
// near arm Arm > ForeArm > Hand that the aim solver turns.
struct RigShape {
    // Both are measured from Body, which sits at the figure's origin, so they can be read as
    // positions above the feet.
    engine::Vec2 head;
    BossArt::Arm arm;
};

// Derives the elbow from the two ends: the midpoint, moved 0.05 forward and 0.25 down so the arm
// hangs bent. For a shoulder at (0.25, 1.6) and a hand at (0.75, 1.0), the midpoint (0.5, 1.3)
// gives an elbow at (0.55, 1.05).
BossArt::Arm ArmTo(engine::Vec2 shoulder, engine::Vec2 hand) {
    const engine::Vec2 elbow = (shoulder + hand) * 0.5f + engine::Vec2{0.05f, -0.25f};
    return {shoulder, elbow, hand};
}

// Creates the bones from parent to child and binds the rig last, once the whole chain exists. The
// bone names are a contract: the drawing, the aim solver and the search for the hand all refer to
// them as strings.
engine::Rig* BuildRig(GameObject* figure, const RigShape& shape, float handDepth) {
    auto bone = [](const char* name, Transform* parent, engine::Vec2 at, float depth = 0) {
        // Maps the figure plane into the model's space: u becomes z, v becomes y, and depth
        // becomes x. A point (0.6, 1.6) with no depth ends up at (0, 1.6, 0.6).
        return engine::Rig::CreateBone(name, parent, {depth, at.y, at.x});
    };
    const BossArt::Arm& a = shape.arm;
    Transform* body = bone("Body", figure->transform(), {});
    bone("Head", body, shape.head);
    Transform* arm = bone("Arm", body, a.shoulder);
    // Bones take offsets from their parent, while the shape holds positions in the figure plane,
    // hence the subtraction.
    Transform* fore = bone("ForeArm", arm, a.elbow - a.shoulder);
    bone("Hand", fore, a.hand - a.elbow, handDepth);
    auto* rig = figure->AddComponent<engine::Rig>();
    rig->Bind(figure->transform());
    return rig;
}

// T must have the fields assigned below. `figure` is an output: the caller passes an empty pointer
// and gets back the rig's root, on which it then hangs its drawing.
template <typename T>
T* BuildBoss(const char* name, Transform* parent, const SettingsNode& n, GameObject*& figure,
             const RigShape& shape, float handDepth = 0) {
    LayerGame::RegisterLayers();
    GameObject* go = GameObject::Create(name, parent);
    go->tag = Tag::MiniBoss;
    go->layer = LayerGame::ENEMY_LAYER;
    // Dynamic but pinned (it moves only where its routines put the transform), so the touch of the
    // kinematic hero is reported; two kinematic bodies never report touching.
    auto* rb = go->AddComponent<engine::Rigidbody>();
    rb->SetBodyType(engine::RigidbodyType::Dynamic);
    rb->SetUseGravity(false);
    rb->SetConstraints(engine::RigidbodyConstraints::FreezeAll);
    auto* box = go->AddComponent<engine::BoxCollider>();
    // Only x and y are used. Raising the box by half its height puts its bottom at the object's
    // origin, so the default spans 0 to 2.4. The height also places the canvas, at 3.0 by default,
    // and the attack area, at 1.2.
    const Vec3 size = n.Vector("box", {1.4f, 2.4f, 0});
    box->SetSize({size.x, size.y});
    box->SetOffset({0, size.y / 2});
    auto* health = go->AddComponent<HealthController>();
    const int hp = n.Integer("maxHealth", 50);
    health->SetMaxHealth(hp, hp);

    GameObject* model = Part("Model", go->transform());
    figure = Part("Figure", model->transform());
    engine::Rig* bones = BuildRig(figure, shape, handDepth);
    auto* animator = go->AddComponent<engine::Animator>();
    animator->SetController(engine::AnimationLibrary::Controller(BossTemplates::ANIM_CONTROLLER));
    auto* anim = go->AddComponent<EnemyAnimController>();
    anim->animator = animator;

    GameObject* canvas = Part("Canvas", go->transform(), {0, size.y + 0.6f, 0});
    auto* hpBar = Part("HpBar", canvas->transform())->AddComponent<engine::Image>();
    auto* attackBar = Part("AttackBar", canvas->transform(), {0, -0.25f, 0})->AddComponent<engine::Image>();
    attackBar->SetFillAmount(0);

    // A missing section reads as empty, so the radius of 9 and the full circle apply.
    const SettingsNode areaNode = n.Section("attackArea");
    auto* area = Part("AttackArea", go->transform(), {0, size.y / 2, 0})->AddComponent<Detect>();
    area->visionRadius = areaNode.Number("radius", 9);
    area->visionAngle = areaNode.Number("angle", 360);

    T* boss = go->AddComponent<T>();
    boss->healthController = health;
    boss->animController = anim;
    // Both fields refer to the one box, so a change through either affects the same collider.
    boss->collider = box;
    boss->boxCollider = box;
    boss->rigidbody = rb;
    boss->model = model;
    boss->canvas = canvas;
    boss->hpBar = hpBar;
    boss->attackBar = attackBar;
    boss->attackArea = area;
    boss->rootBone = figure;
    // The ragdoll sits on the figure, so the figure (the rig's root, which the fight moves and the death
    // shrinks) stays a plain transform and Body is the free root of the chain.
    boss->ragdollController = AddRagdoll(figure, *bones);
    boss->graySkin = go->AddComponent<EnemyGraySkin>();  // dead bosses grey out like everyone else
    // Drawn in profile: the model starts turned the way the body faces.
    model->transform()->SetLocalEulerAngles(boss->bodyDirection == Direction::Right ? boss->rotationRight
                                                                                    : boss->rotationLeft);

    // The list is fetched raw with Find, so the probe is told about the key here, even when no
    // points are set.
    n.Note("points", "offsets", json::array());
    bool fromLevel = false;
    const json* pts = n.Find("points", &fromLevel);
    // Each point is an object of its own: a bounded list keeps a bad file from flooding the level.
    if (pts && (!pts->is_array() || pts->size() > 64))
        n.Bad("points", fromLevel, "an array of at most 64 points");
    else if (pts) {
        // Reached only for a valid list; without one, the boss gets no holder and no points.
        GameObject* holder = Part("Points", go->transform());
        for (size_t i = 0; i < pts->size(); ++i) {
            // Declared inside the loop so that an [x, y] entry gets z = 0 and not the z of the
            // entry before it.
            Vec3 at;
            if (!ReadVec((*pts)[i], at)) {
                n.Bad("points[" + std::to_string(i) + "]", fromLevel, "[x, y] or [x, y, z]");
                // A bad entry is dropped and the later ones move up, so a point's index on the
                // boss can be lower than in the file. The warning uses the file's index.
                continue;
            }
            boss->points.push_back(Part("Point", holder->transform(), at));
        }
    }
    // Counts 10 health per hit: 50 health is five hits, four of them not fatal, so fewer than four
    // usable points gives the warning. The cast keeps the comparison signed; with health below 10
    // the right side is -1, which would turn into a huge number against an unsigned size.
    if (static_cast<int>(boss->points.size()) < hp / 10 - 1)
        engine::Log::Warning(engine::Resources::ContentPath(BossTemplates::SETTINGS) + ": " +
                             n.Field("points") +
                             ": fewer points than non-fatal hits; the boss stays in place after the last");
    return boss;
}

// Reads a plain section, so a placed boss cannot override the bomb's values. The bomb starts
// inert, with its collider off and its fuse and trail inactive.
GameObject* BuildBomb(Transform* parent) {
    const SettingsNode n = s_settings.Section("bomb");
    GameObject* go = GameObject::Create("BombGoblin", parent);
    auto* rb = go->AddComponent<engine::Rigidbody>();
    rb->SetIsKinematic(true);
    rb->SetGravityScale(0);
    auto* c = go->AddComponent<engine::CircleCollider>();
    c->SetRadius(n.Number("radius", 0.3f));
    c->SetIsTrigger(true);
    c->SetEnabled(false);
    auto* bomb = go->AddComponent<BombGoblin>();
    bomb->body = rb;
    bomb->bombCollider = c;
    bomb->speed = n.Number("speed", 8);
    bomb->explosionRadius = n.Number("explosionRadius", 1);
    bomb->damage = n.Integer("damage", 10);
    std::vector<FigurePart> parts;
    // Reads the same key with the same default as the collider, so the drawing and the trigger
    // agree in size. The bone name passed here matches the name given to the object above.
    BossArt::PumpkinBomb("BombGoblin", n.Number("radius", 0.3f), parts);
    FigureArt::AddRenderers(go->transform(), parts);
    GameObject* fx = Part("Fuse", go->transform());
    fx->AddComponent<engine::ParticleSystem>();
    fx->SetActive(false);
    bomb->fx = fx;
    GameObject* trail = Part("Trail", go->transform());
    trail->SetActive(false);
    bomb->trail = trail;
    return go;
}

// The hand setting does two jobs: x and y place the end of the arm in the figure plane, and z
// becomes the hand bone's sideways depth.
GameObject* BuildGoblin(Transform* parent) {
    const SettingsNode n = s_settings.WithOverrides("goblin");
    GameObject* figure = nullptr;
    // The hand is authored as seen from the front: x is its reach along the facing.
    const Vec3 handAt = n.Vector("hand", {0.6f, 1.6f, 0});
    const RigShape shape{{0.05f, 1.87f}, ArmTo({0.15f, 1.75f}, {handAt.x, handAt.y})};
    Goblin* g = BuildBoss<Goblin>("Goblin", parent, n, figure, shape, handAt.z);
    g->modelGoblin = figure;
    // A sibling of the figure, not a child, so moving or shrinking the figure leaves the board
    // alone.
    g->modelHoverboard = Part("Hoverboard", g->model->transform());
    // The result is used without a null check, which relies on BuildRig having created a bone with
    // this name.
    GameObject* hand = FigureArt::FindDeep(figure->transform(), "Hand")->gameObject();
    std::vector<FigurePart> parts;
    BossArt::Goblin(shape.arm, parts);
    FigureArt::AddRenderers(figure->transform(), parts);
    // The drawing functions append, so without this the goblin's own parts would be passed on
    // again with the board's.
    parts.clear();
    BossArt::Hoverboard("Hoverboard", parts);
    FigureArt::AddRenderers(g->modelHoverboard->transform(), parts);
    g->parentBomb = hand;
    g->bombTemplate = BossTemplates::BOMB_GOBLIN;
    // Parented to the hand at its origin, so the bomb follows the arm.
    g->bomb = BuildBomb(hand->transform())->GetComponent<BombGoblin>();
    // The spare bomb rides in the bag on its back until the goblin falls.
    GameObject* spare = BuildBomb(figure->transform());
    // Written directly in model space, where z runs along the facing: 0.42 behind the body at
    // height 1.35, the centre of the bag in the drawing.
    spare->transform()->SetLocalPosition({0, 1.35f, -0.42f});
    g->bomb2 = spare->GetComponent<BombGoblin>();
    auto* ik = figure->AddComponent<engine::AimIK>();
    ik->SetBones(*figure->GetComponent<engine::Rig>(), "Arm", "ForeArm", "Hand");
    g->animIK = ik;
    return g->gameObject();
}

GameObject* BuildVenom(Transform* parent) {
    const SettingsNode n = s_settings.WithOverrides("venom");
    GameObject* figure = nullptr;
    const RigShape shape{{0.15f, 1.88f}, ArmTo({0.25f, 1.6f}, {0.75f, 1.0f})};
    Venom* v = BuildBoss<Venom>("Venom", parent, n, figure, shape);
    v->modelVenom = figure;
    std::vector<FigurePart> parts;
    BossArt::Venom(shape.arm, parts);
    FigureArt::AddRenderers(figure->transform(), parts, 0.0f);
    // Placed at a fixed height of 1 and looking all round; only the radius comes from the
    // settings.
    auto* hit = Part("HitArea", v->transform(), {0, 1, 0})->AddComponent<Detect>();
    hit->visionRadius = n.Section("hitArea").Number("radius", 3.5f);
    hit->visionAngle = 360;
    v->hitArea = hit;
    v->fxHit = Particles("FxHit", v->transform());
    return v->gameObject();
}

GameObject* BuildDocter(Transform* parent) {
    const SettingsNode n = s_settings.WithOverrides("docter");
    GameObject* figure = nullptr;
    // One value sets both the height of the hand and the origin of the beam, so the two stay level
    // when it is changed.
    const float beam = n.Number("beamHeight", 1.2f);
    const RigShape shape{{0.05f, 2.2f}, ArmTo({0.15f, 1.75f}, {0.5f, beam})};
    Docter* d = BuildBoss<Docter>("Docter", parent, n, figure, shape);
    d->modelVenom = figure;
    std::vector<FigurePart> parts;
    BossArt::Docter(shape.arm, parts);
    FigureArt::AddRenderers(figure->transform(), parts);
    // Attached to the model and not to the hand, so movement of the arm does not shift the origin.
    d->body = Part("BeamOrigin", d->model->transform(), {0, beam, 0});
    d->fxHit = Particles("FxHit", d->transform());
    // A mask of 0 names no layer at all, so it counts as not set and the default mask is used
    // instead.
    const int mask = n.Layers("beamStopsOn", 0);
    d->layerMask = mask != 0 ? mask : LayerGame::Default();
    return d->gameObject();
}

}  // namespace

// Affects later builds only: the next one reads the file again, while bosses already built keep
// the numbers copied into their components.
void BossTemplates::ResetCache() {
    s_settings.Reset();
}

// Only stores the factories. The settings are read when a factory runs, so registering does not
// touch the file.
void BossTemplates::Register() {
    engine::Resources::Register(BOMB_GOBLIN, [](Transform* parent) { return BuildBomb(parent); });
    engine::Resources::Register(GOBLIN, [](Transform* parent) { return BuildGoblin(parent); });
    engine::Resources::Register(VENOM, [](Transform* parent) { return BuildVenom(parent); });
    engine::Resources::Register(DOCTER, [](Transform* parent) { return BuildDocter(parent); });
}

}  // namespace game
