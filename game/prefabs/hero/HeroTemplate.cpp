/*
 * Assembles the player object in code: it creates the components, child objects, bones and figure,
 * links them by pointer, and tunes them from one JSON settings file, passing a fallback with each
 * read. Register stores a factory per skin key. When a factory runs, it fetches the skin's look
 * through SkinLook and hands it to Build, which wraps BuildUnbatched in a runtime batch. Order
 * matters inside BuildUnbatched, because later parts take pointers, masks and the layer from
 * earlier ones. The cached settings and SkinLook's reported flags are shared between builds.
 */
#include "game/prefabs/hero/HeroTemplate.h"

#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Rig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/CircleRenderer.h"
#include "engine/render/ColorUtil.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PolygonRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/common/Animation.h"
#include "game/common/CharacterKey.h"
#include "game/common/LayerGame.h"
#include "game/common/ResourcePath.h"
#include "game/common/Tag.h"
#include "game/gameplay/common/HealthController.h"
#include "game/gameplay/common/RagdollController.h"
#include "game/gameplay/player/AimPreview.h"
#include "game/gameplay/player/AnimPlayerController.h"
#include "game/gameplay/player/Billboard.h"
#include "game/gameplay/player/GrappleRope.h"
#include "game/gameplay/player/GrapplingGun.h"
#include "game/gameplay/player/HealthBar.h"
#include "game/gameplay/player/InputPlayer.h"
#include "game/gameplay/player/PlaneChecker.h"
#include "game/gameplay/player/PlayerController.h"
#include "game/gameplay/player/RopeLook.h"
#include "game/gameplay/player/SpiderWeb.h"
#include "game/gameplay/player/TrailSpeed.h"
#include "game/prefabs/SettingsFile.h"
#include "game/prefabs/TemplateParts.h"
#include "game/prefabs/hero/FigureArt.h"
#include "game/prefabs/hero/HeroLook.h"

namespace game {

namespace {
constexpr float FIGURE_SCALE = 1.22f;
}  // namespace

using engine::GameObject;
using engine::Transform;
using engine::Vec3;
using nlohmann::json;

namespace {

// Shared by the heroes built here until ResetCache clears it. The numbers read from it are copied
// into the components, so a reset does not change a hero that already exists.
SettingsFile s_settings{HeroTemplate::SETTINGS};

// The surfaces that have entries in the settings tables. None is not among them, so the table
// loops below skip it and ParsePlane has to accept it separately.
constexpr PlaneDirection SURFACES[] = {PlaneDirection::Up, PlaneDirection::Down, PlaneDirection::Right,
                                       PlaneDirection::Left};

// The array's current values serve as the fallbacks, so a surface missing from the section keeps
// the component's own default instead of turning into zero.
void ReadPlaneVectors(const SettingsNode& n, const char* key, Vec3 (&out)[PLANE_DIRECTION_COUNT]) {
    const SettingsNode m = n.Section(key);
    for (PlaneDirection p : SURFACES) out[Index(p)] = m.Vector(PlaneDirectionName(p), out[Index(p)]);
}

PlaneDirection ParsePlane(const SettingsNode& n, const char* key, PlaneDirection def) {
    // A missing key is replaced by the name of def and goes through the same matching as an
    // authored value. PlaneDirectionName therefore has to spell None as "None", or leaving the key
    // out would be reported as a mistake. Matching is exact: "up" is reported and gives def.
    const std::string s = n.String(key, PlaneDirectionName(def));
    for (PlaneDirection p : SURFACES)
        if (s == PlaneDirectionName(p)) return p;
    if (s == "None") return PlaneDirection::None;
    n.Bad(key, "one of \"Up\", \"Down\", \"Right\", \"Left\", \"None\"");
    return def;
}

// A curve written as [[t, value], ...]; left as it is when the list is not of that shape.
void ReadShape(const SettingsNode& n, const char* key, engine::AnimationCurve& out) {
    // A missing key is not an error: the curve stays as it is and nothing is reported.
    const json* v = n.Find(key);
    if (!v) return;
    // Pairs are gathered here first, so a bad one late in the list cannot leave the curve half
    // filled. With [[0, 0], [1, "x"]] the second pair clears ok, the loop stops, and out never
    // receives the first.
    std::vector<engine::Keyframe> keys;
    bool ok = v->is_array();
    for (size_t i = 0; ok && i < v->size(); ++i) {
        const json& k = (*v)[i];
        float t = 0, value = 0;
        // The tests run left to right and stop at the first failure, so k[0] and k[1] are read
        // only once k is known to be an array of two.
        ok = k.is_array() && k.size() == 2 && ReadFloat(k[0], t) && ReadFloat(k[1], value);
        keys.push_back({t, value});
    }
    if (!ok) {
        n.Bad(key, "a list of [t, value] pairs");
        return;
    }
    // Adds to whatever keys out already holds; nothing is cleared here. An empty list passes the
    // shape check and adds nothing.
    for (const engine::Keyframe& k : keys) out.AddKey(k.time, k.value);
}

// The landing clearances, all or nothing: a half-read table would mix authored and zero clearances.
void ReadPlayerConfigure(const SettingsNode& all, PlayerConfigure& out) {
    const json* v = all.Find("playerConfigure");
    if (!v) return;
    const SettingsNode table = all.Section("playerConfigure");  // reports a table that is no object
    if (!v->is_object()) return;
    // Filled in place of out, so that each early return below leaves the caller's table untouched.
    PlayerConfigure read;
    for (Corner c : {Corner::TopLeft, Corner::TopRight, Corner::BottomLeft, Corner::BottomRight}) {
        const json* corner = table.Find(CornerName(c));
        if (!corner || !corner->is_object()) {
            table.Bad(CornerName(c), "an object of Up, Down, Right and Left for every corner");
            return;
        }
        const SettingsNode surfaces = table.Section(CornerName(c));
        for (PlaneDirection p : SURFACES) {
            const json* at = surfaces.Find(PlaneDirectionName(p));
            Vec3 clearance;
            if (!at || !ReadVec(*at, clearance)) {
                surfaces.Bad(PlaneDirectionName(p), "[x, y] or [x, y, z] for every corner and surface");
                return;
            }
            read.Set(c, p, clearance);
        }
    }
    // Reached only after 4 corners times 4 surfaces, 16 vectors, have been read. One missing or
    // malformed entry means none of them is used.
    out = read;
}

// The hero's parts are on the hero's layer, which its aim, landing and ground checks leave out.
GameObject* Child(const char* name, Transform* parent, Vec3 local) {
    GameObject* go = Part(name, parent, local);
    // Copied once, at creation. The parent's layer therefore has to be set before its children are
    // made, which is why BuildUnbatched sets the hero's layer right after creating it.
    go->layer = parent->gameObject()->layer;
    return go;
}

// A rig drawn in profile: yaw turns it, so the arm's reach lies along local z. The figure on it
// is the skin's look.
engine::Rig* BuildRig(GameObject* model, const CharacterAsset::Look& look) {
    std::vector<Transform*> bones;
    for (const HeroLook::Bone& b : HeroLook::Bones()) {
        Transform* parent = model->transform();
        // The parent is looked up by name among the bones made so far, which is why the table must
        // list a parent before its children. A root, or a bone whose parent is not found, hangs
        // directly from the model.
        if (b.parent)
            for (Transform* t : bones)
                if (t->gameObject()->name == b.parent) parent = t;
        Transform* t = engine::Rig::CreateBone(b.name, parent, b.local);
        // Bones come from CreateBone and not from Child, so the layer is set by hand to keep them
        // on the hero's layer.
        t->gameObject()->layer = model->layer;
        bones.push_back(t);
    }
    auto* rig = model->AddComponent<engine::Rig>();
    // The first table entry has to be the root: both the rig and the renderers start from it. An
    // empty table would leave front() with nothing to return.
    rig->Bind(bones.front());
    std::vector<FigurePart> parts;
    HeroLook::Build(look, parts);
    // The figure is drawn larger than its rig, each part grown about its bone, so it reads at phone
    // size; the bones, the collider and the ragdoll keep their sizes. Legs only grow thicker, so the
    // feet stay on the ground.
    for (FigurePart& p : parts) {
        // Bone names are C strings, so they are compared by content; == would compare addresses.
        const bool leg = std::strcmp(p.bone, "LegL") == 0 || std::strcmp(p.bone, "LegR") == 0;
        if (leg) {
            p.size.y *= FIGURE_SCALE;
            // Skips the scaling below, so a leg keeps its centre and its other dimensions as
            // HeroLook made them.
            continue;
        }
        // Centre and size grow by the same factor, which keeps the part attached to its bone: one
        // reaching from 0 to 0.4 along an axis then reaches from 0 to 0.488.
        p.center = p.center * FIGURE_SCALE;
        p.size = p.size * FIGURE_SCALE;
    }
    // Has to follow the loop above, since the renderers are made from the scaled parts.
    FigureArt::AddRenderers(bones.front(), parts);
    return rig;
}

// Needs the gun to exist already, because the finished rope is handed to it at the end. The line
// comes first, as both GrappleRope and RopeLook are given a pointer to it.
void BuildRope(GameObject* hero, GrapplingGun* gun, const SettingsNode& s) {
    GameObject* ropeGo = Child("Rope", hero->transform(), {});
    auto* line = ropeGo->AddComponent<engine::LineRenderer>();
    const float width = s.Number("width", 0.06f);
    line->SetWidth(width, width);
    const engine::Color c = engine::ColorUtil::Rgb(s.Rgb("color", 0xFFFFFF));
    line->SetColors(c, c);
    line->sortingOrder = 1;
    line->SetPositionCount(0);
    auto* rope = ropeGo->AddComponent<GrappleRope>();
    rope->rope = line;
    // Here and in the reads below, the field is its own fallback, so a missing key keeps the
    // default declared in GrappleRope.
    rope->percision = s.Integer("percision", rope->percision);
    rope->WaveSize = s.Number("waveSize", rope->WaveSize);
    rope->waveSpeed = s.Number("waveSpeed", rope->waveSpeed);
    rope->scaleWaveSpeed = s.Integer("scaleWaveSpeed", rope->scaleWaveSpeed);
    rope->fireSpeed = s.Number("fireSpeed", rope->fireSpeed);
    rope->pullSpeed = s.Number("pullSpeed", rope->pullSpeed);
    rope->offsetHeadRope = s.Number("offsetHeadRope", rope->offsetHeadRope);
    line->hidden = true;  // drawn as a strand by RopeLook
    auto* look = ropeGo->AddComponent<RopeLook>();
    look->line = line;
    look->rope = rope;
    look->width = width;
    look->sortingOrder = 1;
    ReadShape(s, "shape", rope->shapeRope);
    // The end point hangs from the hero, while the head below hangs from the rope object.
    rope->endRope = Child("EndRope", hero->transform(), {})->transform();
    GameObject* head = Child("HeadRope", ropeGo->transform(), {});
    auto* tip = head->AddComponent<engine::CircleRenderer>();
    tip->radius = 0.08f;
    tip->SetColor(c);
    rope->obj = head;
    // The line shows only once fired.
    rope->SetEnabled(false);
    head->SetActive(false);
    gun->grappleRope = rope;
}

void BuildHealthBar(GameObject* hero, HealthController* health, const SettingsNode& s) {
    GameObject* barGo = Child("HealthBar", hero->transform(), {0, 0.75f, 0});
    // Lets the canvas be sized in convenient units: the fallback size of 120 by 18 comes out as
    // 1.2 by 0.18 in the hero's space.
    barGo->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});
    auto* canvas = barGo->AddComponent<engine::Canvas>();
    canvas->renderMode = engine::RenderMode::WorldSpace;
    const Vec3 size = s.Vector("size", {120, 18, 0});
    barGo->AddComponent<engine::RectTransform>()->sizeDelta = {size.x, size.y};
    auto image = [&](const char* name, engine::Color color) {
        GameObject* go = GameObject::Create(name, barGo->transform());
        go->AddComponent<engine::RectTransform>()->Stretch();
        auto* img = go->AddComponent<engine::Image>();
        img->color = color;
        return img;
    };
    // Hidden until the health changes.
    engine::Image* frame = image("Frame", {0.1f, 0.1f, 0.1f, 0});
    engine::Image* old = image("OldHealth", {1, 0, 0, 0});
    engine::Image* now = image("NewHealth", {0.2f, 0.85f, 0.3f, 0});
    // Only the two health images get a horizontal fill, so each can shrink on its own while the
    // frame keeps its full width.
    old->fillMethod = engine::FillMethod::Horizontal;
    now->fillMethod = engine::FillMethod::Horizontal;
    auto* bar = barGo->AddComponent<HealthBar>();
    bar->healthController = health;
    bar->frame = frame;
    bar->oldHealth = old;
    bar->newHealth = now;
    bar->speed = s.Number("speed", bar->speed);
    bar->fadeSpeed = s.Number("fadeSpeed", bar->fadeSpeed);
    auto* billboard = barGo->AddComponent<Billboard>();
    billboard->followTransform = hero->transform();
    billboard->offset = s.Number("offset", billboard->offset);
}

void RegisterWebTemplate() {
    engine::Resources::Register(ResourcePath::SpiderWeb, [](Transform* parent) {
        GameObject* go = GameObject::Create(ResourcePath::SpiderWeb, parent);
        auto* ps = go->AddComponent<engine::ParticleSystem>();
        // The particles neither loop nor start by themselves. SpiderWeb is given the system below.
        ps->looping = false;
        ps->playOnAwake = false;
        ps->SetColorRgb(0xF2F2F2);
        go->AddComponent<SpiderWeb>()->particle = ps;
        return go;
    });
}

}  // namespace

const CharacterAsset::Look& HeroTemplate::SkinLook(CharacterKey key) {
    const std::string path = std::string("Skins/") + CharacterKeyName(key);
    // The returned reference points into this asset, so it is good only for as long as the asset
    // stays loaded.
    const CharacterAsset* asset = CharacterAsset::Load(path, key);
    // Names the figure cannot draw are reported once per skin, with the file they came from.
    static bool reported[static_cast<int>(CharacterKey::Megaman) + 1] = {};
    if (!reported[static_cast<int>(key)]) {
        // Set before the check, whatever its result, so a valid look is also validated just once.
        reported[static_cast<int>(key)] = true;
        const std::string file =
            engine::Resources::ContentPath("skins/" + std::string(CharacterKeyName(key)) + ".json");
        if (const std::string problem = HeroLook::Problem(asset->look, file); !problem.empty())
            engine::Log::Error(problem);
    }
    return asset->look;
}

void HeroTemplate::ResetCache() {
    // Clears the settings only. SkinLook's flags stay set, so a skin that was already checked is
    // not validated again.
    s_settings.Reset();
}

GameObject* HeroTemplate::Build(Transform* parent, const std::string& name,
                                const CharacterAsset::Look* look) {
    // Wiring happens before any hook runs, as when instantiated from the registry.
    engine::Runtime* rt = engine::Runtime::Get();
    // Without a runtime the hero is still built, just with no batch around it. Begin and End must
    // stay paired: a return added between them would leave the batch open.
    if (rt) rt->BeginBatch();
    static const CharacterAsset::Look basic{};
    GameObject* hero = BuildUnbatched(parent, name, look ? *look : basic);
    if (rt) rt->EndBatch();
    return hero;
}

GameObject* HeroTemplate::BuildUnbatched(Transform* parent, const std::string& name,
                                         const CharacterAsset::Look& look) {
    // Comes before anything here that uses a layer: the hero's own layer and the masks read from
    // the "layers" section.
    LayerGame::RegisterLayers();
    const SettingsNode all = s_settings.Root();
    const SettingsNode c = all.Section("controller");
    const SettingsNode body = all.Section("body");
    const SettingsNode layers = all.Section("layers");

    GameObject* hero = GameObject::Create(name, parent);
    hero->tag = Tag::Player;
    hero->layer = LayerGame::PLAYER_LAYER;
    auto* rb = hero->AddComponent<engine::Rigidbody>();
    // As a kinematic body the hero is not pushed by forces, so its motion has to be set by code.
    // Interpolation smooths what is drawn between physics steps.
    rb->SetBodyType(engine::RigidbodyType::Kinematic);
    rb->SetInterpolation(engine::RigidbodyInterpolation::Interpolate);
    rb->SetUseGravity(false);
    hero->AddComponent<engine::CircleCollider>()->SetRadius(body.Number("radius", 0.5f));

    GameObject* model = Child("Model", hero->transform(), {});
    engine::Rig* rig = BuildRig(model, look);
    auto* animator = model->AddComponent<engine::Animator>();
    animator->SetRig(rig);
    animator->SetController(engine::AnimationLibrary::Controller(ANIM_CONTROLLER));
    auto* anim = model->AddComponent<AnimPlayerController>();
    anim->animator = animator;
    anim->AnimDefault = Animation::Player::GroundIdle;

    auto* health = hero->AddComponent<HealthController>();
    // The bone bodies are made at death: kinematic bodies on the bones would hold them in place
    // while the hero's own body moves.
    auto* ragdoll = hero->AddComponent<RagdollController>();
    auto* input = hero->AddComponent<InputPlayer>();
    auto* gun = hero->AddComponent<GrapplingGun>();
    // The fallback of 0 is an empty mask, so with no setting the gun ignores no layer.
    gun->layerNotCheck = layers.Layers("aimIgnores", 0);
    gun->layerNotPlane = layers.Layers("landingIgnores", 0);
    BuildRope(hero, gun, all.Section("rope"));

    auto* player = hero->AddComponent<PlayerController>();
    player->inputPlayer = input;
    player->animationController = anim;
    player->healthController = health;
    player->grapplingGun = gun;
    player->ragdollController = ragdoll;
    player->pullSpeed = c.Integer("pullSpeed", player->pullSpeed);
    player->offsetRebound = c.Number("offsetRebound", player->offsetRebound);
    player->accForce = c.Number("accForce", player->accForce);
    player->hitSpeed = c.Number("hitSpeed", player->hitSpeed);
    player->distanceToFall = c.Number("distanceToFall", player->distanceToFall);
    player->fallSpeed = c.Number("fallSpeed", player->fallSpeed);
    player->xa = c.Number("xa", player->xa);
    player->currentPlaneDirection = ParsePlane(c, "currentPlaneDirection", PlaneDirection::None);
    const std::string face = c.String("faceDirection", "Right");
    // A value that is neither name is reported and then treated as Right, because the next line
    // tests only for "Left".
    if (face != "Left" && face != "Right") c.Bad("faceDirection", "\"Left\" or \"Right\"");
    player->faceDirection = face == "Left" ? Direction::Left : Direction::Right;
    // The rig is drawn in profile: the authored facing is a yaw (and a mirror for the left).
    hero->transform()->SetLocalRotation(
        engine::Quat::Euler(0, player->faceDirection == Direction::Right ? 90.0f : 270.0f, 0));
    // The numeric value of Direction is used directly as the x scale, so renumbering that enum
    // would change the hero's shape.
    hero->transform()->SetLocalScale({static_cast<float>(player->faceDirection), 1, 1});
    ReadPlaneVectors(c, "offSetBody", player->offSetBody);
    ReadPlaneVectors(c, "pointCheckCornerOffSet", player->pointCheckCornerOffSet);
    {
        const SettingsNode m = c.Section("distanceToReboundAnimation");
        for (PlaneDirection p : SURFACES)
            player->distanceToReboundAnimation[Index(p)] =
                m.Number(PlaneDirectionName(p), player->distanceToReboundAnimation[Index(p)]);
    }
    // Takes the root node, not the controller section: the clearance table sits at the top level
    // of the settings.
    ReadPlayerConfigure(all, player->playerConfigure);

    // By default both hands sit 0.25 ahead along the facing, the left one 0.2 above the right.
    player->gunPointLeft =
        Child("GunPointLeft", hero->transform(), body.Vector("handLeft", {0, 0.15f, 0.25f}))->transform();
    player->gunPointRight =
        Child("GunPointRight", hero->transform(), body.Vector("handRight", {0, -0.05f, 0.25f}))->transform();
    player->bodyCenter = Child("BodyCenter", hero->transform(), body.Vector("bodyCenter", {}))->transform();

    GameObject* arrow = Child("DirectionArrow", hero->transform(), {});
    // A white arrow with a dark edge, drawn over everything: it has to read on any backdrop while
    // the player aims. The controller turns it in the screen plane, so it lies in its x-y plane.
    const std::vector<engine::Vec2> shape = {{-0.06f, 0.35f}, {0.06f, 0.35f}, {0.07f, 1.3f}, {0.2f, 1.28f},
                                             {0.0f, 1.68f},   {-0.2f, 1.28f}, {-0.07f, 1.3f}};
    for (int layer = 0; layer < 2; ++layer) {
        auto* part = arrow->AddComponent<engine::PolygonRenderer>();
        std::vector<engine::Vec2> pts = shape;
        // Height grows about y = 1, near the middle of the arrow, so the edge shows at both ends:
        // the tip moves from 1.68 to 1.748 and the base from 0.35 to 0.285. Width grows by more
        // because the shape is narrow; the head's 0.2 becomes 0.29.
        if (layer == 0)  // the edge: the same outline grown a little
            for (auto& p : pts) p = {p.x * 1.45f, 1.0f + (p.y - 1.0f) * 1.1f};
        part->SetPoints(pts);
        part->depth = 0;
        part->SetColorRgb(layer == 0 ? 0x1B2030 : 0xFFFFFF);
        part->sortingOrder = 2;
        // Both polygons share a depth and a sorting order, so this bias is what sets the white
        // arrow apart from its edge.
        part->depthBias = 0.01f * static_cast<float>(layer);
    }
    // Where the line will hook: the gun's own ray, previewed while aiming.
    auto* preview = arrow->AddComponent<AimPreview>();
    // The complement of the gun's ignore mask, so the preview considers the layers the gun does
    // not ignore; an empty mask gives all of them. It is copied here, after the gun's mask was
    // read, and does not follow later changes to it.
    preview->layerMask = ~gun->layerNotCheck;
    arrow->transform()->SetLocalScale({1.3f, 1.3f, 1.3f});  // reads at phone size
    arrow->SetActive(false);
    player->directionArrow = arrow->transform();

    const SettingsNode probe = all.Section("bottomProbe");
    // The fallback of 0.5 below the centre equals the fallback body radius, which puts the probe
    // at the bottom of the circle. They are separate settings, so changing the radius means moving
    // the probe as well.
    GameObject* bottom =
        Child("BottomPlaneChecker", hero->transform(), probe.Vector("position", {0, -0.5f, 0}));
    auto* checker = bottom->AddComponent<PlaneChecker>();
    checker->boxOffset = probe.Vector("boxOffset", {});
    checker->boxSize = probe.Vector("boxSize", {0.5f, 0.12f, 0.5f});
    checker->layerNotCheck = layers.Layers("probeIgnores", 0);
    player->bottomPlaneChecker = checker;

    BuildHealthBar(hero, health, all.Section("healthBar"));

    const SettingsNode trailS = all.Section("trail");
    auto* trail = hero->AddComponent<engine::TrailRenderer>();
    trail->time = trailS.Number("time", 0.35f);
    trail->widthMultiplier = trailS.Number("width", 0.35f);
    const engine::Color tc = engine::ColorUtil::Rgb(trailS.Rgb("color", 0xFFD23C));
    trail->startColor = tc;
    // The same colour at zero alpha, so the tail fades out without shifting in hue.
    trail->endColor = tc.WithAlpha(0);
    hero->AddComponent<TrailSpeed>();
    return hero;
}

void HeroTemplate::Register() {
    RegisterWebTemplate();
    // One rig for every skin, dressed in its look; the catalogue asks for "Skins/<key>".
    for (int i = 0; i <= static_cast<int>(CharacterKey::Megaman); ++i) {
        const auto k = static_cast<CharacterKey>(i);
        const std::string key = CharacterKeyName(k);
        // The key and its name are captured by value because the factory runs after this loop's
        // variables are gone. SkinLook is called inside it, so registering loads no skin; that
        // waits until a hero is requested.
        engine::Resources::Register("Skins/" + key,
                                    [key, k](Transform* parent) { return Build(parent, key, &SkinLook(k)); });
    }
}

}  // namespace game
