/*
 * Builds the objects that levels are made of, in code rather than from stored scenes. Register
 * binds a path to each builder in Resources; a builder then runs with a parent transform, takes
 * one or two named sections of the shared settings, creates a GameObject under that parent, adds
 * physics, drawing and gameplay components, wires the pointers between them and returns the root.
 * The numbers in the code are defaults for fields the settings leave out. Breakable objects are
 * built whole and in pieces at once, with the pieces dormant underneath, so breaking needs no new
 * objects. Where a gameplay component must not start half wired, its object stays inactive until
 * the last pointer is set.
 */
#include "game/prefabs/objects/ObjectTemplates.h"

#include <algorithm>
#include <cstdio>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/math/Quat.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/DistanceJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/BoxRenderer.h"
#include "engine/render/CircleRenderer.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/QuadBatchRenderer.h"
#include "game/common/LayerGame.h"
#include "game/common/Tag.h"
#include "game/gameplay/enemy/normal/NodeData.h"
#include "game/gameplay/objects/Blood.h"
#include "game/gameplay/objects/Breakable.h"
#include "game/gameplay/objects/Door.h"
#include "game/gameplay/objects/DoorListener.h"
#include "game/gameplay/objects/Dumbbell.h"
#include "game/gameplay/objects/GroundBox.h"
#include "game/gameplay/objects/IronBar.h"
#include "game/gameplay/objects/KillObject.h"
#include "game/gameplay/objects/Laser.h"
#include "game/gameplay/objects/LaserCouple.h"
#include "game/gameplay/objects/MovingObject.h"
#include "game/gameplay/objects/ObjectLooks.h"
#include "game/gameplay/objects/PingPongMove.h"
#include "game/gameplay/objects/RotateLoopWithPause.h"
#include "game/gameplay/objects/Spike.h"
#include "game/gameplay/objects/StartOnPlay.h"
#include "game/gameplay/objects/Switch.h"
#include "game/gameplay/objects/TimedObject.h"
#include "game/gameplay/objects/WoodBridge.h"
#include "game/gameplay/objects/WoodenBox.h"
#include "game/gameplay/objects/WoodenCrate.h"
#include "game/levels/LevelBuilder.h"
#include "game/prefabs/SettingsFile.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vec2;
using engine::Vec3;
using nlohmann::json;

namespace {

// Shared by all the builders below. They look up their section on every call and keep no values
// between calls, so a reset takes effect from the next object built.
SettingsFile s_settings{ObjectTemplates::SETTINGS};

// Columns and rows of break-apart pieces.
Vec2 Grid(const SettingsNode& s, const char* key, Vec2 def) {
    // The cost grows with the product: 16 by 16 is already 256 pieces, each with its own body,
    // collider and two renderers.
    constexpr float MAX_PIECES = 16;
    s.Note(key, "grid", json::array({def.x, def.y}));
    const Vec2 g = s.Vector2(key, def);
    // One bad side rejects the pair: [20, 3] with a default of [3, 3] gives [3, 3], not [16, 3].
    // Fractions pass, and the callers cut them off when casting to int, so 2.5 becomes 2 columns.
    // The lower bound is what keeps that cast from giving zero.
    if (g.x < 1 || g.y < 1 || g.x > MAX_PIECES || g.y > MAX_PIECES) {
        s.Bad(key, "[columns, rows], each from 1 to 16");
        return def;
    }
    return g;
}

// Returns the renderer so that callers can switch it off, hand it to MaterialLook or store it in a
// gameplay component. Depth runs along z and affects the drawing only; the collider is sized
// separately by BoxCol.
engine::BoxRenderer* Slab(GameObject* go, Vec2 size, uint32_t rgb, float depth = 0.6f) {
    auto* r = go->AddComponent<engine::BoxRenderer>();
    r->size = {size.x, size.y, depth};
    r->SetColorRgb(rgb);
    return r;
}

// Picks the pattern in MaterialLook. Chip is the look of the fragments that AddPieces makes,
// whatever the whole object is made of.
enum class Material { Box, Crate, Plank, Stone, Metal, Chip };

// What the slab is made of, drawn on its front face and hidden with it.
void MaterialLook(GameObject* go, engine::BoxRenderer* slab, Material m) {
    // Size and colour are read once, here, so the slab must have its final values before this
    // call. Resizing or recolouring it later leaves the pattern as it was.
    const Vec2 s{slab->size.x, slab->size.y};
    GameObject* d = GameObject::Create("Grain", go->transform());
    auto* q = d->AddComponent<engine::QuadBatchRenderer>();
    // The front face is on the negative z side. A slab 0.6 deep has its face at -0.3, and the
    // pattern goes to -0.31 so that the two surfaces do not fight for the same depth.
    q->z = -slab->size.z * 0.5f - 0.01f;
    // Code that shows or hides an object here toggles its BoxRenderer alone; this link is what
    // carries the pattern along.
    q->showWith = slab;
    const Color base = slab->color;
    const Color dark{base.r * 0.55f, base.g * 0.55f, base.b * 0.55f, 1};
    // Brightening can pass the top of the range and is clamped: 0.8 * 1.3 = 1.04 becomes 1.
    // Darkening by 0.55 cannot, so it needs no clamp.
    const Color light{std::min(1.0f, base.r * 1.3f), std::min(1.0f, base.g * 1.3f),
                      std::min(1.0f, base.b * 1.3f), 1};
    const float x0 = -s.x * 0.5f, x1 = s.x * 0.5f, y0 = -s.y * 0.5f, y1 = s.y * 0.5f;
    // Taken from the shorter side so the frame is equally thick all round, even on an oblong slab.
    // A 0.9 square gets a rim of 0.108.
    const float rim = std::min(s.x, s.y) * 0.12f;
    // Nail heads have a fixed size of 0.06 and do not scale with the slab.
    const auto nail = [&](float x, float y) {
        q->AddRect({x - 0.03f, y - 0.03f}, {x + 0.03f, y + 0.03f}, dark);
    };
    switch (m) {
        case Material::Box:
        case Material::Crate: {
            q->AddRect({x0, y0}, {x1, y0 + rim}, dark);
            q->AddRect({x0, y1 - rim}, {x1, y1}, light);
            q->AddRect({x0, y0}, {x0 + rim, y1}, dark);
            q->AddRect({x1 - rim, y0}, {x1, y1}, dark);
            // Board seams at one and two thirds of the height. For a 1.2 crate they fall at -0.2
            // and 0.2; the 0.05 margin stops the next step, at about 0.6, from drawing a third
            // seam on the top edge when rounding lands it just below.
            if (m == Material::Crate)
                for (float y = y0 + s.y / 3; y < y1 - 0.05f; y += s.y / 3)
                    q->AddRect({x0, y - 0.015f}, {x1, y + 0.015f}, dark);
            // Width of the diagonal brace measured along x, not across the brace.
            const float w = rim * 0.8f;
            // A brace is slanted, so it needs four explicit corners instead of AddRect. They go
            // bottom left, bottom right, top right, top left, running from the lower left of the
            // frame to the upper right.
            q->Add({{{x0 + rim, y0 + rim},
                     {x0 + rim + w, y0 + rim},
                     {x1 - rim, y1 - rim},
                     {x1 - rim - w, y1 - rim}},
                    {engine::ToRgba8(dark), engine::ToRgba8(dark), engine::ToRgba8(dark),
                     engine::ToRgba8(dark)}});
            // The crate gets a second brace the other way, making a cross, while the box keeps a
            // single diagonal. The corners go round in the same direction as in the first brace.
            if (m == Material::Crate)
                q->Add({{{x1 - rim - w, y0 + rim},
                         {x1 - rim, y0 + rim},
                         {x0 + rim + w, y1 - rim},
                         {x0 + rim, y1 - rim}},
                        {engine::ToRgba8(dark), engine::ToRgba8(dark), engine::ToRgba8(dark),
                         engine::ToRgba8(dark)}});
            // Half a rim in from each edge, which centres the four nails on the corners of the
            // frame.
            for (float x : {x0 + rim * 0.5f, x1 - rim * 0.5f})
                for (float y : {y0 + rim * 0.5f, y1 - rim * 0.5f}) nail(x, y);
            break;
        }
        case Material::Plank:
            q->AddRect({x0, y1 - s.y * 0.2f}, {x1, y1}, light);
            // The grain line is off centre on purpose of the fractions: on a plank 0.5 long it
            // runs from -0.2 to 0.1.
            q->AddRect({x0 + s.x * 0.1f, y0 + s.y * 0.45f}, {x1 - s.x * 0.3f, y0 + s.y * 0.52f}, dark);
            // Coordinates are relative to the middle of the slab, so y = 0 is half height. The
            // nails sit 0.06 from the ends whatever the plank's length.
            nail(x0 + 0.06f, 0);
            nail(x1 - 0.06f, 0);
            break;
        case Material::Stone:
            q->AddRect({x0, y1 - rim}, {x1, y1}, light);
            q->AddRect({x0, y0}, {x1, y0 + rim * 0.6f}, dark);
            q->AddRect({x0 + s.x * 0.3f, y0 + s.y * 0.3f}, {x0 + s.x * 0.34f, y1 - s.y * 0.2f}, dark);
            break;
        case Material::Metal:
            // The glint is capped at 0.06 so a tall part keeps a thin highlight, while the 25
            // percent limit keeps it from swamping a thin one: 0.8 high gives 0.06, 0.1 high gives
            // 0.025. It is partly transparent, so the metal's own colour still tints it.
            q->AddRect({x0, y1 - std::min(0.06f, s.y * 0.25f)}, {x1, y1}, Color{1, 1, 1, 0.45f});
            q->AddRect({x0, y0}, {x1, y0 + std::min(0.05f, s.y * 0.2f)}, dark);
            break;
        case Material::Chip:
            // A broken piece: a bright split face on one side so the break reads.
            q->AddRect({x0, y1 - rim * 1.5f}, {x1, y1}, light);
            q->AddRect({x1 - rim * 1.5f, y0}, {x1, y1}, Color{light.r, light.g, light.b, 0.7f});
            q->AddRect({x0, y0}, {x1, y0 + rim}, dark);
            break;
    }
}

// Returns the collider so that callers can disable it in the same statement or keep it for a
// gameplay component. A trigger reports overlaps without blocking movement.
engine::BoxCollider* BoxCol(GameObject* go, Vec2 size, bool trigger = false) {
    auto* c = go->AddComponent<engine::BoxCollider>();
    c->SetSize(size);
    c->SetIsTrigger(trigger);
    return c;
}

engine::Rigidbody* Body(GameObject* go, engine::RigidbodyType type, float gravity = 1) {
    auto* rb = go->AddComponent<engine::Rigidbody>();
    rb->SetBodyType(type);
    rb->SetGravityScale(gravity);
    return rb;
}

// A grid of small inactive-physics pieces filling `size`, for a Breakable or a ground box.
void AddPieces(GameObject* go, Vec2 size, int cols, int rows, uint32_t rgb,
               std::vector<engine::Rigidbody*>& bodies, std::vector<engine::Collider*>* colliders) {
    // Protects the divisions below from zero. Grid already guarantees at least 1, so this matters
    // for callers that pass counts from elsewhere.
    cols = cols < 1 ? 1 : cols;
    rows = rows < 1 ? 1 : rows;
    const Vec2 cell{size.x / static_cast<float>(cols), size.y / static_cast<float>(rows)};
    // Pieces are made row by row from the bottom left. Bodies and colliders are appended in the
    // same step, so equal indices in the two lists belong to the same piece if both lists started
    // empty.
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            GameObject* piece = GameObject::Create("Piece", go->transform());
            piece->layer = LayerGame::PIECE_LAYER;
            // Centres of the cells, measured from the middle of the object. A width of 0.9 in 3
            // columns gives cells of 0.3 with centres at -0.3, 0 and 0.3.
            piece->transform()->SetLocalPosition({-size.x * 0.5f + cell.x * (static_cast<float>(c) + 0.5f),
                                                  -size.y * 0.5f + cell.y * (static_cast<float>(r) + 0.5f),
                                                  0});
            bodies.push_back(Body(piece, engine::RigidbodyType::Kinematic));
            // Colliders fill 90 percent of a cell and the slabs below 95 percent, so neighbours
            // start with a gap between them instead of touching: a 0.3 cell holds a 0.27 collider.
            auto* col = BoxCol(piece, {cell.x * 0.9f, cell.y * 0.9f});
            // Until the break the whole object's own collider does the work; active piece
            // colliders would overlap it.
            col->SetEnabled(false);
            // The list is optional. Only the ground box asks for it; the wooden box and the crate
            // pass nullptr and hand over bodies alone.
            if (colliders) colliders->push_back(col);
            // Pieces differ a little in shade so the break shows separate chunks.
            const float k = 0.86f + 0.08f * static_cast<float>((r * 7 + c * 3) % 4);
            // The factor k takes four values from 0.86 to 1.10, so bright channels can overflow:
            // 240 * 1.10 = 264 is held at 255. Without the clamp the extra bit would spill into
            // the neighbouring channel when the colour is packed again.
            const uint32_t cr = std::min(255u, static_cast<uint32_t>(((rgb >> 16) & 0xff) * k));
            const uint32_t cg = std::min(255u, static_cast<uint32_t>(((rgb >> 8) & 0xff) * k));
            const uint32_t cb = std::min(255u, static_cast<uint32_t>((rgb & 0xff) * k));
            engine::BoxRenderer* chip =
                Slab(piece, {cell.x * 0.95f, cell.y * 0.95f}, (cr << 16) | (cg << 8) | cb);
            // Pieces start undrawn, and each caller decides when they appear: on the break event,
            // by activating the piece, or at once.
            chip->SetEnabled(false);
            MaterialLook(piece, chip, Material::Chip);
        }
    }
}

// Pieces are drawn only once their object breaks apart; until then the whole object is drawn.
void ShowPiecesOnBreak(engine::UiEvent<>& broken, GameObject* go) {
    // The listener runs long after this call returns, so it holds a Ref and checks it again rather
    // than trusting a raw pointer to an object that may be gone by then.
    engine::Ref<GameObject> ref = go;
    broken.AddListener(go, [ref] {
        GameObject* g = ref.Get();
        if (!g) return;
        if (auto* r = g->GetComponent<engine::BoxRenderer>()) r->SetEnabled(false);
        // Only direct children are visited, which is where AddPieces puts the pieces. The object's
        // own "Grain" child has no BoxRenderer and is skipped by the null check.
        for (Transform* t : g->transform()->children())
            if (auto* r = t->gameObject()->GetComponent<engine::BoxRenderer>()) r->SetEnabled(true);
    });
}

// One object carries both states: a solid slab with its own collider, and a grid of dormant
// pieces. WoodenBox gets the Breakable that owns the pieces' bodies, and its OnBroken event swaps
// the drawing from slab to pieces.
GameObject* BuildWoodenBox(Transform* parent) {
    const SettingsNode s = s_settings.WithOverrides("woodenBox");
    GameObject* go = GameObject::Create("WoodenBox", parent);
    go->tag = Tag::Box;
    const Vec2 size = s.Vector2("size", {0.9f, 0.9f});
    const uint32_t rgb = s.Rgb("color", 0xB07A3C);
    // The box can fall and be pushed but stays upright.
    Body(go, engine::RigidbodyType::Dynamic)->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
    BoxCol(go, size);
    MaterialLook(go, Slab(go, size, rgb), Material::Box);
    auto* box = go->AddComponent<WoodenBox>();
    box->speed = s.Integer("speed", 20);
    box->explosionRadius = s.Number("explosionRadius", 1);
    box->detectionRadius = s.Number("detectionRadius", 2);
    box->isShowTutorial = s.Bool("isShowTutorial", false);
    auto* breakable = go->AddComponent<Breakable>();
    breakable->force = s.Number("pieceForce", 4);
    std::vector<engine::Rigidbody*> bodies;
    const Vec2 grid = Grid(s, "pieces", {3, 3});
    // The pieces take the box's size and colour, so together they cover the same area as the slab
    // they replace.
    AddPieces(go, size, static_cast<int>(grid.x), static_cast<int>(grid.y), rgb, bodies, nullptr);
    for (auto* b : bodies) breakable->rigidbodies.push_back(b);
    box->breakable = breakable;
    ShowPiecesOnBreak(box->OnBroken, go);
    return go;
}

// Differs from the wooden box in how the pieces wait: they are inactive objects listed in prices,
// not active ones with hidden renderers, so no listener is attached to a break event here.
GameObject* BuildWoodenCrate(Transform* parent) {
    const SettingsNode s = s_settings.WithOverrides("woodenCrate");
    GameObject* go = GameObject::Create("WoodenCrate", parent);
    // Shot at like a box and never landed on: the hero flies on to the surface behind and bursts it on
    // the way (landing on it as a wall would stop the hero short of touching it).
    go->tag = Tag::Box;
    go->layer = LayerGame::PIECE_LAYER;
    const Vec2 size = s.Vector2("size", {1.2f, 1.2f});
    const uint32_t rgb = s.Rgb("color", 0x8A5A2B);
    // Dynamic but pinned, so the kinematic hero's touch is reported.
    auto* rb = Body(go, engine::RigidbodyType::Dynamic, 0);
    // Freezing all axes, with gravity at 0, keeps the dynamic body in place.
    rb->SetConstraints(engine::RigidbodyConstraints::FreezeAll);
    auto* crate = go->AddComponent<WoodenCrate>();
    crate->rigidbody = rb;
    crate->col = BoxCol(go, size);
    // Kept in a variable because both the crate and the pattern need the same renderer.
    engine::BoxRenderer* crateSlab = Slab(go, size, rgb);
    crate->mesh = crateSlab;
    MaterialLook(go, crateSlab, Material::Crate);
    auto* breakable = go->AddComponent<Breakable>();
    breakable->force = s.Number("pieceForce", 5);
    std::vector<engine::Rigidbody*> bodies;
    const Vec2 grid = Grid(s, "pieces", {3, 3});
    AddPieces(go, size, static_cast<int>(grid.x), static_cast<int>(grid.y), rgb, bodies, nullptr);
    for (auto* b : bodies) {
        breakable->rigidbodies.push_back(b);
        // A crate's pieces are its "prices": drawn only once it bursts.
        GameObject* piece = b->gameObject();
        // AddPieces switched this renderer off. Without turning it back on, a piece would stay
        // invisible even after being activated.
        if (auto* r = piece->GetComponent<engine::BoxRenderer>()) r->SetEnabled(true);
        // Deactivating the object holds back its body and its drawing together, pattern included.
        piece->SetActive(false);
        crate->prices.push_back(piece);
    }
    crate->breakable = breakable;
    return go;
}

GameObject* BuildGroundBoxRow(Transform* parent) {
    const SettingsNode s = s_settings.WithOverrides("groundBox");
    GameObject* root = GameObject::Create("GroundBoxRow", parent);
    const Vec2 size = s.Vector2("size", {1, 1});
    const uint32_t rgb = s.Rgb("color", 0x7A6A58);
    // Bounded to 1 to 64, so the row below is never empty.
    const int count = s.Integer("count", 3, 1, 64);
    const Vec2 grid = Grid(s, "pieces", {2, 2});
    std::vector<GroundBox*> row;
    for (int i = 0; i < count; ++i) {
        GameObject* go = GameObject::Create("GroundBox", root->transform());
        go->tag = Tag::GroundBox;
        // Centres the row on the root: 3 boxes of width 1 stand at -1, 0 and 1, and 4 boxes at
        // -1.5, -0.5, 0.5 and 1.5.
        go->transform()->SetLocalPosition(
            {(static_cast<float>(i) - (static_cast<float>(count) - 1) * 0.5f) * size.x, 0, 0});
        Body(go, engine::RigidbodyType::Kinematic);
        // The box as a whole is solid through this collider, although it has no slab of its own.
        BoxCol(go, size);
        auto* g = go->AddComponent<GroundBox>();
        g->force = s.Number("force", 100);
        std::vector<engine::Rigidbody*> bodies;
        std::vector<engine::Collider*> cols;
        // Both lists are new for each box, so a box receives only its own pieces.
        AddPieces(go, size, static_cast<int>(grid.x), static_cast<int>(grid.y), rgb, bodies, &cols);
        // A ground box is drawn by its pieces from the start: nothing tells the drawing when it
        // crumbles, and a whole-box slab would stay standing after the pieces fell.
        for (auto* b : bodies)
            if (auto* r = b->gameObject()->GetComponent<engine::BoxRenderer>()) r->SetEnabled(true);
        for (auto* b : bodies) g->childRigidbodies.push_back(b);
        for (auto* c : cols) g->childColliders.push_back(c);
        row.push_back(g);
    }
    // Linking waits for a second pass because a box's right neighbour does not exist yet while the
    // box is being built. The end boxes get one neighbour, and a single box gets none.
    for (size_t i = 0; i < row.size(); ++i) {
        if (i > 0) row[i]->sideGroundBoxes.push_back(row[i - 1]);
        if (i + 1 < row.size()) row[i]->sideGroundBoxes.push_back(row[i + 1]);
    }
    return root;
}

// Builds separate planks joined only by left and right pointers, with no physics joints between
// them.
GameObject* BuildWoodBridge(Transform* parent) {
    const SettingsNode s = s_settings.WithOverrides("woodBridge");
    GameObject* root = GameObject::Create("WoodBridge", parent);
    const Vec2 plank = s.Vector2("plank", {0.5f, 0.2f});
    const float gap = s.Number("gap", 0.02f);
    const int count = s.Integer("count", 8, 1, 64);
    const uint32_t rgb = s.Rgb("color", 0x9C6B3A);
    std::vector<WoodBridge*> planks;
    for (int i = 0; i < count; ++i) {
        GameObject* go = GameObject::Create("Plank", root->transform());
        go->tag = Tag::WoodBridge;
        // The spacing is plank length plus gap, centred on the root: with the defaults the step is
        // 0.52 and 8 planks run from -1.82 to 1.82.
        go->transform()->SetLocalPosition(
            {(static_cast<float>(i) - (static_cast<float>(count) - 1) * 0.5f) * (plank.x + gap), 0, 0});
        auto* rb = Body(go, engine::RigidbodyType::Dynamic, 0);
        rb->SetConstraints(engine::RigidbodyConstraints::FreezeAll);  // held still until struck
        BoxCol(go, plank);
        MaterialLook(go, Slab(go, plank, rgb), Material::Plank);
        auto* w = go->AddComponent<WoodBridge>();
        w->rigidbody = rb;
        w->impactForce = s.Number("impactForce", 30);
        w->shrinkScaleSpeed = s.Number("shrinkScaleSpeed", 2);
        planks.push_back(w);
    }
    // The first plank's left link and the last plank's right link are not set here, which marks
    // the ends of the bridge.
    for (size_t i = 0; i < planks.size(); ++i) {
        if (i > 0) planks[i]->woodBridgeLeft = planks[i - 1];
        if (i + 1 < planks.size()) planks[i]->woodBridgeRight = planks[i + 1];
    }
    return root;
}

// The bar blocks as one static collider but is drawn by its segments from the start, so it has no
// slab of its own.
GameObject* BuildIronBar(Transform* parent) {
    const SettingsNode s = s_settings.WithOverrides("ironBar");
    GameObject* go = GameObject::Create("IronBar", parent);
    const Vec2 size = s.Vector2("size", {0.2f, 3});
    const int segments = s.Integer("segments", 3, 1, 64);
    const uint32_t rgb = s.Rgb("color", 0x8C96A0);
    Body(go, engine::RigidbodyType::Static);
    BoxCol(go, size);
    go->AddComponent<IronBar>();
    const float h = size.y / static_cast<float>(segments);
    for (int i = 0; i < segments; ++i) {
        GameObject* seg = GameObject::Create("Segment", go->transform());
        seg->layer = LayerGame::PIECE_LAYER;
        // Stacked from the bottom up: a bar of height 3 in 3 segments puts them at -1, 0 and 1.
        seg->transform()->SetLocalPosition({0, -size.y * 0.5f + h * (static_cast<float>(i) + 0.5f), 0});
        Body(seg, engine::RigidbodyType::Kinematic);
        // Off while the bar is whole, since the bar's own collider covers the same area. The 0.95
        // leaves a visible seam between segments.
        BoxCol(seg, {size.x, h * 0.95f})->SetEnabled(false);
        MaterialLook(seg, Slab(seg, {size.x, h * 0.95f}, rgb), Material::Metal);
    }
    return go;
}

// Builds a hanging chain: the anchor on the root, then the rope segments, then the weight, each
// joined to the one before it. All bodies start kinematic, so the chain holds its shape until
// something changes their type.
GameObject* BuildDumbbell(Transform* parent) {
    const SettingsNode s = s_settings.WithOverrides("dumbbell");
    GameObject* root = GameObject::Create("Dumbbell", parent);
    const int segments = s.Integer("ropeSegments", 4, 1, 64);
    const float len = s.Number("segmentLength", 0.5f);
    const Vec2 weightSize = s.Vector2("weight", {1.2f, 0.8f});
    const uint32_t ropeRgb = s.Rgb("ropeColor", 0xC8B48A);
    auto* d = root->AddComponent<Dumbbell>();
    // The part the hero brushes: a sensor at the anchor.
    auto* anchor = Body(root, engine::RigidbodyType::Kinematic);
    auto* sensor = root->AddComponent<engine::CircleCollider>();
    sensor->SetRadius(s.Number("triggerRadius", 0.4f));
    sensor->SetIsTrigger(true);
    d->anchorRigidbody = anchor;
    // Always the last link made so far. It starts at the anchor, so the first segment hangs from
    // the root.
    engine::Rigidbody* previous = anchor;
    for (int i = 0; i < segments; ++i) {
        GameObject* seg = GameObject::Create("Rope", root->transform());
        seg->layer = LayerGame::PIECE_LAYER;
        // Segments hang downwards from the root: a length of 0.5 puts the first four at -0.25,
        // -0.75, -1.25 and -1.75.
        seg->transform()->SetLocalPosition({0, -len * (static_cast<float>(i) + 0.5f), 0});
        auto* rb = Body(seg, engine::RigidbodyType::Kinematic);
        // The collider is a little shorter than the segment so that neighbours do not overlap,
        // while the slab below uses the full length and the rope looks unbroken.
        BoxCol(seg, {0.06f, len * 0.9f});
        Slab(seg, {0.06f, len}, ropeRgb, 0.06f);
        auto* joint = seg->AddComponent<engine::DistanceJoint>();
        joint->connectedBody = previous;
        d->ropeRigidbodies.push_back(rb);
        previous = rb;
    }
    GameObject* weight = GameObject::Create("Weight", root->transform());
    weight->tag = Tag::Dumbbell;
    // The top of the weight meets the end of the rope: 4 segments of 0.5 end at -2, and half of a
    // 0.8 high weight puts its centre at -2.4.
    weight->transform()->SetLocalPosition({0, -len * static_cast<float>(segments) - weightSize.y * 0.5f, 0});
    auto* wrb = Body(weight, engine::RigidbodyType::Kinematic);
    BoxCol(weight, weightSize);
    MaterialLook(weight, Slab(weight, weightSize, s.Rgb("color", 0x4A4F57)), Material::Metal);
    auto* wj = weight->AddComponent<engine::DistanceJoint>();
    // By now this is the last rope segment, as the segment count is at least 1.
    wj->connectedBody = previous;
    d->dumbbellRigidbody = wrb;
    return root;
}

GameObject* BuildSpike(Transform* parent) {
    const SettingsNode s = s_settings.WithOverrides("spike");
    GameObject* go = GameObject::Create("Spike", parent);
    const Vec2 size = s.Vector2("size", {2, 0.4f});
    BoxCol(go, size);
    // A sensor just above the teeth reports a kinematic hero standing on them.
    GameObject* sense = GameObject::Create("Sense", go->transform());
    // The sensor has the same size as the solid box but sits a quarter of its height higher. At
    // height 0.4 the box ends at 0.2 and the sensor at 0.3, leaving 0.1 above the surface to
    // detect a hero who is standing on it.
    sense->transform()->SetLocalPosition({0, size.y * 0.25f, 0});
    BoxCol(sense, {size.x, size.y}, true);
    Slab(go, size, s.Rgb("color", 0xC0C4C8));
    sense->AddComponent<Spike>()->damage = s.Integer("damage", 10);  // one spike, one interval
    return go;
}

GameObject* BuildKillObject(Transform* parent) {
    const SettingsNode s = s_settings.WithOverrides("killObject");
    GameObject* go = GameObject::Create("KillObject", parent);
    // Has a trigger and no renderer, so it takes effect without being seen.
    BoxCol(go, s.Vector2("size", {60, 2}), true);
    go->AddComponent<KillObject>();
    return go;
}

GameObject* BuildBlood(Transform* parent) {
    const SettingsNode s = s_settings.WithOverrides("blood");
    GameObject* go = GameObject::Create("Blood", parent);
    auto* c = go->AddComponent<engine::CircleCollider>();
    c->SetRadius(s.Number("radius", 0.3f));
    c->SetIsTrigger(true);
    auto* r = go->AddComponent<engine::CircleRenderer>();
    // Read from the same field as the collider's radius, so what is drawn matches what can be
    // touched. Change both defaults together.
    r->radius = s.Number("radius", 0.3f);
    r->SetColorRgb(s.Rgb("color", 0xD01C2C));
    go->AddComponent<Blood>()->healAmount = s.Integer("healAmount", 10);
    return go;
}

engine::LineRenderer* Beam(GameObject* go, float width, uint32_t rgb) {
    auto* line = go->AddComponent<engine::LineRenderer>();
    line->SetWidth(width, width);
    line->SetColorRgb(rgb);
    // The end colours are copied from color, so SetColorRgb has to come first. Recolouring the
    // line later through color alone does not change these copies.
    line->startColor = line->endColor = line->color;
    return line;
}

GameObject* BuildLaser(Transform* parent) {
    const SettingsNode s = s_settings.WithOverrides("laser");
    GameObject* go = GameObject::Create("Laser", parent);
    Slab(go, {0.3f, 0.3f}, 0x404040);
    GameObject* emitter = GameObject::Create("Beam", go->transform());
    // The turn is on a child, so the housing and the root keep their own rotation and a level can
    // aim the laser by rotating the root.
    emitter->transform()->SetLocalRotation(engine::Quat::Euler(0, 90, 0));  // forward along the object's x
    auto* laser = go->AddComponent<Laser>();
    laser->lineRenderer = Beam(emitter, s.Number("width", 0.08f), s.Rgb("color", 0xFF2A2A));
    laser->attackInterval = s.Number("attackInterval", 2);
    laser->layerNotMask = LayerGame::Piece();
    // Laser and LaserLook share one line renderer, so this must come after lineRenderer is
    // assigned.
    go->AddComponent<LaserLook>()->line = laser->lineRenderer;
    GameObject* fx = GameObject::Create("Spark", go->transform());
    auto* spark = fx->AddComponent<engine::CircleRenderer>();
    spark->radius = 0.12f;
    spark->SetColorRgb(0xFFE0A0);
    laser->fxHit = fx;
    return go;
}

// Places two posts around the root and gives LaserCouple their objects, their lights and the line
// between them.
GameObject* BuildLaserCouple(Transform* parent) {
    const SettingsNode s = s_settings.WithOverrides("laserCouple");
    GameObject* go = GameObject::Create("LaserCouple", parent);
    const float length = s.Number("length", 6);
    const Vec2 post = s.Vector2("postSize", {0.3f, 0.6f});
    auto* couple = go->AddComponent<LaserCouple>();
    GameObject* ends[2] = {};
    for (int i = 0; i < 2; ++i) {
        ends[i] = GameObject::Create(i ? "End" : "Start", go->transform());
        // Index 0 is the start, at minus half the length, and index 1 the end: a length of 6 gives
        // -3 and 3.
        ends[i]->transform()->SetLocalPosition({(i ? 0.5f : -0.5f) * length, 0, 0});
        Slab(ends[i], post, 0x404040);
        GameObject* light = GameObject::Create("Light", ends[i]->transform());
        // Rests the light on top of its post: for a post 0.6 high the centre is at 0.4, and the
        // radius of 0.1 reaches down to 0.3.
        light->transform()->SetLocalPosition({0, post.y * 0.5f + 0.1f, 0});
        auto* lr = light->AddComponent<engine::CircleRenderer>();
        lr->radius = 0.1f;
        (i ? couple->indicatorLightLeft : couple->indicatorLightRight) = lr;
    }
    couple->startPoint = ends[0];
    couple->endPoint = ends[1];
    // Beam sets both widths to 0 and the next line widens only the far end, so the beam opens like
    // a wedge from 0 to 0.5 by default. Setting endWidth before this call would have no effect, as
    // the renderer is created here.
    auto* line = Beam(go, 0, s.Rgb("color", 0xFF2A2A));
    line->endWidth = s.Number("width", 0.5f);
    couple->lineRenderer = line;
    couple->attackInterval = s.Number("attackInterval", 2);
    couple->timeGreen = s.Number("timeGreen", 10);
    couple->timeYellow = s.Number("timeYellow", 10);
    couple->timeRed = s.Number("timeRed", 10);
    couple->layerNotMask = LayerGame::Piece();
    GameObject::Create("Look", go->transform())->AddComponent<LaserCoupleLook>()->couple = couple;
    return go;
}

// A switch and the door it drives, side by side; a level moves the parts apart as it likes.
GameObject* BuildSwitchDoor(Transform* parent) {
    // The two parts read separate sections, so fields with the same name, such as color, can
    // differ between switch and door.
    const SettingsNode sw = s_settings.WithOverrides("switch");
    const SettingsNode dr = s_settings.WithOverrides("door");
    GameObject* root = GameObject::Create("SwitchDoor", parent);

    GameObject* s = GameObject::Create("Switch", root->transform());
    s->tag = Tag::Switch;
    const Vec2 size = sw.Vector2("size", {0.5f, 0.5f});
    BoxCol(s, size);
    Slab(s, size, 0x404040);
    auto* lever = GameObject::Create("Lever", s->transform());
    const Vec2 leverSize = sw.Vector2("lever", {0.12f, 0.7f});
    GameObject* stick = GameObject::Create("Stick", lever->transform());
    // The stick is raised by half its length so that its foot sits at the lever's origin; turning
    // the lever then swings it about the foot, not about its middle.
    stick->transform()->SetLocalPosition({0, leverSize.y * 0.5f, 0});
    Slab(stick, leverSize, sw.Rgb("color", 0x3C78D8), 0.1f);
    auto* theSwitch = s->AddComponent<Switch>();
    theSwitch->toggle = lever;
    theSwitch->rotationSpeed = sw.Number("rotationSpeed", 1);
    theSwitch->angleOn = sw.Vector("angleOn", {-90, -90, 0});
    theSwitch->angleOff = sw.Vector("angleOff", {-90, -90, 0});
    // The lever is drawn in the off position from the start, so this must follow the reading of
    // angleOff.
    lever->transform()->SetLocalEulerAngles(theSwitch->angleOff);

    GameObject* d = GameObject::Create("Door", root->transform());
    // Where the door stands relative to the switch; the editor draws the link between them.
    sw.Note("doorOffset", "offset", json::array({2, 0}));
    const Vec2 doorAt = sw.Vector2("doorOffset", {2, 0});
    d->transform()->SetLocalPosition({doorAt.x, doorAt.y, 0});
    // Stays inactive while Door gets its speed, its switch and both leaves, so it does not become
    // active with those fields unset. It is switched on again at the end of the function.
    d->SetActive(false);
    auto* door = d->AddComponent<Door>();
    door->speed = dr.Number("speed", 1);
    door->switchDoor = theSwitch;
    const Vec2 leaf = dr.Vector2("leaf", {0.3f, 3});
    // Index 0 is the upper half, stored as rightDoor, and index 1 the lower half, stored as
    // leftDoor. For a door 3 high each leaf is 1.5 high, centred at 0.75 and -0.75, so they meet
    // at the middle.
    for (int i = 0; i < 2; ++i) {
        GameObject* l = GameObject::Create(i ? "LeftDoor" : "RightDoor", d->transform());
        l->tag = Tag::Door;
        l->transform()->SetLocalPosition({0, (i ? -0.25f : 0.25f) * leaf.y, 0});
        auto* listener = l->AddComponent<DoorListener>();
        listener->col = BoxCol(l, {leaf.x, leaf.y * 0.5f});
        // The picture is a child that slides into the housing as the leaf opens; the leaf itself
        // (its collider) stays where it is.
        GameObject* look = GameObject::Create("Look", l->transform());
        const Vec2 half{leaf.x, leaf.y * 0.5f};
        Slab(look, half, dr.Rgb("color", 0x5A6270), dr.Number("depth", 1));
        GameObject* stripe = GameObject::Create("Edge", look->transform());
        // Puts the stripe at the edge where the leaves meet: the bottom of the upper leaf and the
        // top of the lower one. The small negative z lifts it in front of the leaf so it is not
        // hidden inside.
        stripe->transform()->SetLocalPosition({0, (i ? 0.5f : -0.5f) * (half.y - 0.08f), -0.02f});
        Slab(stripe, {half.x * 1.02f, 0.16f}, 0xF2C230, dr.Number("depth", 1));
        GameObject* window = GameObject::Create("Window", look->transform());
        window->transform()->SetLocalPosition({0, (i ? 0.1f : -0.1f) * half.y, -0.02f});
        Slab(window, {half.x * 0.4f, half.y * 0.3f}, 0x9FD8F5, dr.Number("depth", 1));
        auto* slide = look->AddComponent<DoorLeafLook>();
        slide->leaf = l;
        // The travel equals the leaf's full height, and the direction points away from the middle:
        // up for the upper leaf, down for the lower one.
        slide->travel = half.y;
        slide->direction = i ? -1.0f : 1.0f;
        (i ? door->leftDoor : door->rightDoor) = listener;
    }
    // Housings above and below that the leaves slide into.
    for (int i = 0; i < 2; ++i) {
        GameObject* h = GameObject::Create(i ? "HousingLow" : "HousingHigh", d->transform());
        // The inner edge of a housing lines up with the end of the door: at a door height of 3 the
        // centre is 1.62, and half of 0.24 brings it back to 1.5. With the extra depth of 0.1 and
        // the shift of -0.05, its front stands 0.1 ahead of the leaves while the backs stay flush.
        h->transform()->SetLocalPosition({0, (i ? -1.0f : 1.0f) * (leaf.y * 0.5f + 0.12f), -0.05f});
        Slab(h, {leaf.x + 0.3f, 0.24f}, 0x2E3238, dr.Number("depth", 1) + 0.1f);
    }
    d->SetActive(true);
    return root;
}

GameObject* BuildMovingPlatform(Transform* parent) {
    const SettingsNode s = s_settings.WithOverrides("movingPlatform");
    GameObject* root = GameObject::Create("MovingPlatform", parent);
    // The platform is a child beside its nodes rather than their parent, so the nodes stay put
    // while it moves.
    GameObject* go = GameObject::Create("Platform", root->transform());
    // Inactive until the list of nodes is complete, so PingPongMove does not become active with an
    // empty path.
    go->SetActive(false);
    go->tag = Tag::Movement;
    const Vec2 size = s.Vector2("size", {3, 0.4f});
    Body(go, engine::RigidbodyType::Kinematic);
    BoxCol(go, size);
    Slab(go, size, s.Rgb("color", 0x6A8CAF));
    go->AddComponent<MovingObject>();
    auto* move = go->AddComponent<PingPongMove>();
    move->maxSpeed = s.Number("maxSpeed", 1);
    move->minSpeed = s.Number("minSpeed", 0.2f);
    move->acceleration = s.Number("acceleration", 1.2f);
    move->distanceBeginsToDecelerate = s.Number("distanceBeginsToDecelerate", 0.5f);
    // Nodes: [x, y, delay] relative to the template's origin.
    s.Note("nodes", "nodes", json::array());
    bool fromLevel = false;
    // fromLevel tells whether the value came from the level or from the settings, and is passed on
    // so that a complaint names the right source.
    const json* nodes = s.Find("nodes", &fromLevel);
    // A value that is not a list is reported and then ignored, leaving the platform without nodes.
    // A missing value is not reported.
    if (nodes && !nodes->is_array()) s.Bad("nodes", fromLevel, "a list of [x, y, delay]");
    if (nodes && nodes->is_array()) {
        for (size_t i = 0; i < nodes->size(); ++i) {
            Vec3 n;
            if (!ReadVec((*nodes)[i], n)) {
                s.Bad("nodes[" + std::to_string(i) + "]", fromLevel, "[x, y] or [x, y, z]");
                // A bad entry becomes a node at the origin with no delay instead of being dropped,
                // so the later nodes keep their positions in the list.
                n = {};
            }
            GameObject* node = GameObject::Create("Node", root->transform());
            // The third number is a delay, not a depth: [4, 1, 2] makes a node at (4, 1) with a
            // delay of 2.
            node->transform()->SetLocalPosition({n.x, n.y, 0});
            move->listNodeData.push_back({node, n.z});
        }
    }
    go->SetActive(true);
    return root;
}

GameObject* BuildRotator(Transform* parent) {
    const SettingsNode s = s_settings.WithOverrides("rotator");
    GameObject* go = GameObject::Create("Rotator", parent);
    go->tag = Tag::Movement;
    const Vec2 size = s.Vector2("size", {3, 0.3f});
    Body(go, engine::RigidbodyType::Kinematic);
    BoxCol(go, size);
    Slab(go, size, s.Rgb("color", 0x6A8CAF));
    go->AddComponent<MovingObject>();
    auto* rot = go->AddComponent<RotateLoopWithPause>();
    rot->rotationSpeed = s.Number("rotationSpeed", 1);
    rot->pauseDuration = s.Number("pauseDuration", 1);
    // The default angles differ only in x, from -90 to 0, which is a quarter turn.
    rot->angleStart = s.Vector("angleStart", {-90, -90, 0});
    rot->angleEnd = s.Vector("angleEnd", {0, -90, 0});
    return go;
}

// A wall that stands for `lifetime` seconds of play and then goes away.
GameObject* BuildTimedWall(Transform* parent) {
    const SettingsNode s = s_settings.WithOverrides("timedWall");
    GameObject* go = GameObject::Create("TimedWall", parent);
    // Inactive during setup so that the timer is already disabled when the object first becomes
    // active.
    go->SetActive(false);
    go->tag = Tag::Ground;
    const Vec2 size = s.Vector2("size", {0.4f, 3});
    Body(go, engine::RigidbodyType::Static);
    BoxCol(go, size);
    Slab(go, size, s.Rgb("color", 0x8A7F72));
    auto* timer = go->AddComponent<TimedObject>();
    timer->lifetime = s.Number("lifetime", 5);
    // The lifetime must not run down while the object merely exists, for instance before play
    // begins. StartOnPlay receives the timer as its target for that reason.
    timer->SetEnabled(false);
    go->AddComponent<StartOnPlay>()->target = timer;
    go->SetActive(true);
    return go;
}

}  // namespace

// Objects already built keep the values copied into their components; only later builds see the
// change.
void ObjectTemplates::ReloadSettings() {
    s_settings.Reset();
}

// Stores the functions without running them, so no settings are read here. It has to be called
// before one of these paths is requested from Resources.
void ObjectTemplates::Register() {
    using engine::Resources;
    // Inside this member function the first name is the path constant of the class, which hides
    // the component type of the same name used by the builders above.
    Resources::Register(WoodenBox, BuildWoodenBox);
    Resources::Register(WoodenCrate, BuildWoodenCrate);
    Resources::Register(GroundBoxRow, BuildGroundBoxRow);
    Resources::Register(WoodBridge, BuildWoodBridge);
    Resources::Register(IronBar, BuildIronBar);
    Resources::Register(Dumbbell, BuildDumbbell);
    Resources::Register(Spike, BuildSpike);
    Resources::Register(KillObject, BuildKillObject);
    Resources::Register(Blood, BuildBlood);
    Resources::Register(Laser, BuildLaser);
    Resources::Register(LaserCouple, BuildLaserCouple);
    Resources::Register(SwitchDoor, BuildSwitchDoor);
    Resources::Register(MovingPlatform, BuildMovingPlatform);
    Resources::Register(Rotator, BuildRotator);
    Resources::Register(TimedWall, BuildTimedWall);
}

}  // namespace game
