#include "game/levels/LevelBuilder.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PolygonCollider.h"
#include "engine/render/BoxRenderer.h"
#include "engine/render/PolygonRenderer.h"
#include "game/gameplay/LevelData.h"
#include "game/gameplay/enemy/BaseEnemy.h"
#include "game/gameplay/enemy/normal/AxeNormalEnemy.h"
#include "game/gameplay/enemy/normal/NormalEnemy.h"
#include "game/gameplay/objects/WoodenCrate.h"
#include "game/levels/LevelReader.h"
#include "kit/debug/HBDebug.h"

namespace game {
namespace {

// A placed crate holds the crate-bound axe enemy standing inside it; unlinked, a burst crate would
// never let that enemy out and the level could not be won.
void LinkCrates(engine::GameObject* objects, const std::vector<engine::Ref<engine::Component>>& enemies) {
    std::vector<WoodenCrate*> crates;
    objects->GetComponentsInChildren<WoodenCrate>(crates, true);
    for (WoodenCrate* crate : crates) {
        if (crate->normalEnemy) continue;
        const auto* box = dynamic_cast<const engine::BoxCollider*>(crate->col.Get());
        const engine::Vec2 half = (box ? box->size() : engine::Vec2{1, 1}) * 0.5f;
        const engine::Vec3 c = crate->transform()->position();
        for (const engine::Ref<engine::Component>& ref : enemies) {
            auto* axe = dynamic_cast<AxeNormalEnemy*>(ref.Get());
            if (!axe || !axe->isInWoodenCrate) continue;
            const engine::Vec3 p = axe->transform()->position();  // the enemy's feet
            if (std::abs(p.x - c.x) > half.x || p.y < c.y - half.y - 0.1f || p.y > c.y + half.y) continue;
            const bool taken = std::any_of(crates.begin(), crates.end(), [&](const WoodenCrate* w) {
                return w->normalEnemy.Get() == axe->gameObject();
            });
            if (taken) continue;
            crate->normalEnemy = axe->gameObject();
            break;
        }
    }
}

const nlohmann::json& EmptyOverrides() {
    static const nlohmann::json empty = nlohmann::json::object();
    return empty;
}

const nlohmann::json* g_current = nullptr;

// Sets the overrides a placed object's factory sees, and restores the outer ones (nested templates).
struct OverridesScope {
    const nlohmann::json* saved;
    explicit OverridesScope(const nlohmann::json* o) : saved(g_current) { g_current = o; }
    ~OverridesScope() { g_current = saved; }
};

engine::GameObject* Marker(const char* name, engine::Transform* parent, engine::Vec3 pos) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(pos);
    return go;
}

void BuildShape(const LevelFile::Shape& s, size_t index, engine::Transform* parent) {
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
}

}  // namespace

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
    if (!LevelReader::CheckTemplates(level, &engine::Resources::Exists, error)) {
        kit::HBDebug::LogError(error);
        return nullptr;
    }

    engine::GameObject* root = engine::GameObject::Create(name, parent);
    auto* data = root->AddComponent<LevelData>();
    engine::Transform* rt = root->transform();

    engine::GameObject* geometry = engine::GameObject::Create("Geometry", rt);
    for (size_t i = 0; i < level.geometry.size(); ++i)
        BuildShape(level.geometry[i], i, geometry->transform());

    engine::GameObject* start = Marker("PlayerStart", rt, level.heroPosition);
    start->transform()->SetLocalEulerAngles(level.heroRotation);
    data->player = start;
    data->minPos = Marker("MinPos", rt, level.cameraMinPos);
    data->maxPos = Marker("MaxPos", rt, level.cameraMaxPos);

    engine::GameObject* objects = engine::GameObject::Create("Objects", rt);
    std::vector<BaseEnemy*> found;
    for (const LevelFile::Object& o : level.objects) {
        engine::GameObject* go = nullptr;
        {
            OverridesScope scope(o.overrides.get());
            go = engine::Resources::Instantiate(o.templateName, o.position, engine::Quat::Euler(o.rotation),
                                                objects->transform());
        }
        if (!go) continue;
        // The placement's rotation replaced the facing its template gave the enemy: an authored
        // "direction" wins over the default rotation.
        if (o.overrides->contains("direction"))
            if (auto* enemy = go->GetComponent<NormalEnemy>())
                (*o.overrides)["direction"] == "Left" ? enemy->LeftDirection() : enemy->RightDirection();
        found.clear();
        go->GetComponentsInChildren<BaseEnemy>(found, true);
        for (BaseEnemy* e : found) data->enemies.push_back(e);
    }
    LinkCrates(objects, data->enemies);
    return root;
}

}  // namespace game
