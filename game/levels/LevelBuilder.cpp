/*
 * Builds a level's object tree in a fixed order: backdrop, geometry, markers, placed objects, then
 * the links between crates and enemies. File-level globals carry the current overrides, level and
 * object index to the template factories and are set just around each instantiation. Problems go
 * through one reporting function, which logs and counts them, or hands them to the probe when a
 * single template is being built for inspection. The globals have no lock, so building and probing
 * belong on one thread.
 */
#include "game/levels/LevelBuilder.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PolygonCollider.h"
#include "engine/render/BoxRenderer.h"
#include "engine/render/PolygonRenderer.h"
#include "game/controllers/AudioController.h"
#include "game/gameplay/LevelData.h"
#include "game/gameplay/enemy/BaseEnemy.h"
#include "game/gameplay/enemy/normal/NormalEnemy.h"
#include "game/gameplay/objects/WoodenCrate.h"
#include "game/levels/LevelReader.h"
#include "game/levels/ThemeArt.h"
#include "kit/debug/HBDebug.h"

namespace game {
namespace {

const nlohmann::json& EmptyOverrides() {
    static const nlohmann::json empty = nlohmann::json::object();
    return empty;
}

// Null outside a factory run; CurrentOverrides then answers with the shared empty object.
const nlohmann::json* g_current = nullptr;
// The placement whose factory runs, for messages.
const LevelFile* g_level = nullptr;
size_t g_object = 0;
// Above zero while a level is being built, which is how a nested Build is recognised and refused.
int g_building = 0;
int g_errors = 0;
std::string g_firstError;
LevelBuilder::OverrideProbe* g_probe = nullptr;

void Report(const std::string& message) {
    // While probing, the message goes to the probe alone, so the error count and the first error
    // stay as they were.
    if (g_probe) {
        g_probe->Error(message);
        return;
    }
    kit::HBDebug::LogError(message);
    if (g_errors++ == 0) g_firstError = message;
}

// Sets the overrides a placed object's factory sees, and restores the outer ones (nested templates).
struct OverridesScope {
    // What was active before this scope. Putting it back lets an outer factory see its own
    // overrides again once a nested template is done.
    const nlohmann::json* saved;
    explicit OverridesScope(const nlohmann::json* o) : saved(g_current) { g_current = o; }
    ~OverridesScope() { g_current = saved; }
};

engine::GameObject* Marker(const char* name, engine::Transform* parent, engine::Vec3 pos) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(pos);
    return go;
}

// The shape is placed and turned in the x-y plane with z at 0. Thickness exists only in the
// renderer's depth; the collider uses the flat size or outline.
void BuildShape(const LevelFile::Shape& s, size_t index, engine::Transform* parent, const ThemeLook& theme) {
    engine::GameObject* go = engine::GameObject::Create("Geometry" + std::to_string(index), parent);
    go->tag = s.tag;
    go->layer = s.layer;
    go->transform()->SetLocalPosition({s.position.x, s.position.y, 0});
    go->transform()->SetLocalEulerAngles({0, 0, s.rotation});
    if (s.kind == LevelFile::ShapeKind::Box) {
        auto* r = go->AddComponent<engine::BoxRenderer>();
        r->size = {s.size.x, s.size.y, s.depth};
        r->SetColorRgb(s.color);
    } else {
        auto* r = go->AddComponent<engine::PolygonRenderer>();
        r->SetPoints(s.points);
        r->depth = s.depth;
        r->SetColorRgb(s.color);
    }
    LevelBuilder::AddStaticCollider(go, s);
    ThemeArt::DressShape(theme, s, go);
}

// A wooden crate's "occupant" names, by its index in "objects", the enemy hidden inside: the crate
// tells it when it bursts.
void LinkCrates(const LevelFile& level, const std::vector<engine::GameObject*>& built) {
    // Runs after the whole list is built, so a crate may name an enemy placed later than itself.
    // `built` holds one entry per object, null where instantiation failed, so both lists share
    // their indexes.
    for (size_t i = 0; i < level.objects.size(); ++i) {
        const nlohmann::json& o = *level.objects[i].overrides;
        const auto it = o.find("occupant");
        if (it == o.end() || !built[i]) continue;
        const std::string field = level.source + ": objects[" + std::to_string(i) + "].overrides.occupant: ";
        auto* crate = built[i]->GetComponent<WoodenCrate>();
        if (!crate) {
            Report(field + "only a wooden crate has an occupant");
            continue;
        }
        // A value that is not a non-negative integer becomes the list size, which the bounds test
        // below rejects. With 3 objects, both -1 and the string "2" turn into 3 and are reported.
        const bool isIndex = it->is_number_unsigned() || (it->is_number_integer() && it->get<long>() >= 0);
        const size_t at = isIndex ? it->get<size_t>() : level.objects.size();
        NormalEnemy* occupant =
            at < level.objects.size() && built[at] ? built[at]->GetComponent<NormalEnemy>() : nullptr;
        if (!occupant) {
            Report(field + "needs the index of a placed normal enemy");
            continue;
        }
        crate->normalEnemy = occupant;
    }
}

}  // namespace

bool LevelBuilder::Probing() {
    return g_probe != nullptr;
}

void LevelBuilder::NoteRead(const char* key, const char* kind, const nlohmann::json& fallback) {
    if (g_probe) g_probe->Read(key, kind, fallback);
}

engine::GameObject* LevelBuilder::Probe(const std::string& templateName, const nlohmann::json& overrides,
                                        const std::string& source, size_t index, engine::Transform* parent,
                                        OverrideProbe& probe) {
    // A probe inside a running probe is refused: there is one probe slot, and the inner cleanup
    // would cut off the outer one.
    if (!engine::Resources::Exists(templateName) || g_probe) return nullptr;
    LevelFile level;
    level.source = source;
    const nlohmann::json& over = overrides.is_object() ? overrides : EmptyOverrides();
    // Clears the globals on every way out, exceptions included. Locals die in reverse order, so
    // g_level is reset before `level`, which it points to, is destroyed.
    struct Restore {
        ~Restore() {
            g_probe = nullptr;
            g_level = nullptr;
        }
    } restore;
    g_probe = &probe;
    OverridesScope scope(&over);
    g_level = &level;
    g_object = index;
    engine::GameObject* go =
        engine::Resources::Instantiate(templateName, {}, engine::Quat::Euler({0, 0, 0}), parent);
    // The builder's own checks of placement keys, as Build makes them.
    if (go && over.contains("direction") && go->GetComponent<NormalEnemy>()) {
        // Only the value is checked; the probed enemy is not turned as it would be in Build.
        const auto& dir = over["direction"];
        if (!dir.is_string() || (dir != "Left" && dir != "Right"))
            OverrideError("direction", "expected \"Left\" or \"Right\"");
    }
    return go;
}

void LevelBuilder::OverrideError(const std::string& key, const std::string& problem) {
    // Without a current placement there is no field to name, so the problem is dropped.
    if (!g_level) return;
    Report(g_level->source + ": objects[" + std::to_string(g_object) + "].overrides." + key + ": " + problem);
}

int LevelBuilder::ErrorCount() {
    return g_errors;
}

std::string LevelBuilder::FirstError() {
    return g_firstError;
}

const nlohmann::json& LevelBuilder::CurrentOverrides() {
    return g_current ? *g_current : EmptyOverrides();
}

void LevelBuilder::AddStaticCollider(engine::GameObject* go, const LevelFile::Shape& shape) {
    // No rigid body: each collider gets a static body of its own.
    if (shape.kind == LevelFile::ShapeKind::Box)
        go->AddComponent<engine::BoxCollider>()->SetSize(shape.size);
    else
        go->AddComponent<engine::PolygonCollider>()->SetPoints(shape.points);
}

engine::GameObject* LevelBuilder::Build(const LevelFile& level, const std::string& name,
                                        engine::Transform* parent) {
    std::string error;
    // Checked before anything is created, so a missing template leaves no half-built tree behind.
    if (!LevelReader::CheckTemplates(level, &engine::Resources::Exists, error)) {
        Report(error);
        return nullptr;
    }
    // The reader refuses levels as templates; this keeps any other loop of templates finite.
    if (g_building > 0) {
        Report(level.source + ": a level cannot be built while another one is being built");
        return nullptr;
    }
    ++g_building;
    // The destructor lowers the counter on any exit; if it stayed raised, each later build would
    // be refused.
    struct Leave {
        ~Leave() { --g_building; }
    } leave;

    engine::GameObject* root = engine::GameObject::Create(name, parent);
    auto* data = root->AddComponent<LevelData>();
    engine::Transform* rt = root->transform();

    const ThemeLook& theme = ThemeArt::Get(level.theme);
    // Building also asks for the theme's music, an effect beyond the returned tree.
    AudioController::PlayMusic(theme.music);
    // The upper limit is raised to the lower one when the file has them reversed, because
    // std::clamp needs ordered bounds. With limits 0 and 10, a hero at y 8 gives 13, which is held
    // to 10.
    const float lo = level.cameraMinPos.y, hi = std::max(lo, level.cameraMaxPos.y);
    ThemeArt::BuildBackdrop(theme, rt, lo, hi, std::clamp(level.heroPosition.y + 5, lo, hi));
    engine::GameObject* geometry = engine::GameObject::Create("Geometry", rt);
    for (size_t i = 0; i < level.geometry.size(); ++i)
        BuildShape(level.geometry[i], i, geometry->transform(), theme);

    // Only a marker is placed; the hero itself is not created here.
    engine::GameObject* start = Marker("PlayerStart", rt, level.heroPosition);
    start->transform()->SetLocalEulerAngles(level.heroRotation);
    data->player = start;
    data->minPos = Marker("MinPos", rt, level.cameraMinPos);
    data->maxPos = Marker("MaxPos", rt, level.cameraMaxPos);

    engine::GameObject* objects = engine::GameObject::Create("Objects", rt);
    std::vector<BaseEnemy*> found;
    std::vector<engine::GameObject*> built;
    built.reserve(level.objects.size());
    for (size_t i = 0; i < level.objects.size(); ++i) {
        const LevelFile::Object& o = level.objects[i];
        engine::GameObject* go = nullptr;
        {
            // The overrides and the placement globals are live just for the factory call. When
            // this block ends, CurrentOverrides goes back to its outer value.
            OverridesScope scope(o.overrides.get());
            g_level = &level;
            g_object = i;
            go = engine::Resources::Instantiate(o.templateName, o.position, engine::Quat::Euler(o.rotation),
                                                objects->transform());
            g_level = nullptr;
        }
        // Null results are stored too, so LinkCrates can look objects up by their index in the
        // file.
        built.push_back(go);
        // A failed object is skipped and the level is still built from the rest.
        if (!go) continue;
        // The placement's rotation replaced the facing its template gave the enemy: an authored
        // "direction" wins over the default rotation.
        if (auto dir = o.overrides->find("direction"); dir != o.overrides->end())
            if (auto* enemy = go->GetComponent<NormalEnemy>()) {
                // g_level was cleared after the factory ran, so it is set again for the report. A
                // bad value does not stop the build: whatever is not "Left" turns the enemy right.
                if (!dir->is_string() || (*dir != "Left" && *dir != "Right")) {
                    g_level = &level;
                    g_object = i;
                    OverrideError("direction", "expected \"Left\" or \"Right\"");
                    g_level = nullptr;
                }
                *dir == "Left" ? enemy->LeftDirection() : enemy->RightDirection();
            }
        // The vector is reused between objects; leftovers would register earlier enemies again.
        found.clear();
        go->GetComponentsInChildren<BaseEnemy>(found, true);
        for (BaseEnemy* e : found) data->enemies.push_back(e);
    }
    LinkCrates(level, built);
    return root;
}

}  // namespace game
