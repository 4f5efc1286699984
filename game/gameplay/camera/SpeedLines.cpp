#include "game/gameplay/camera/SpeedLines.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/ParticleSystem.h"

namespace game {

engine::ParticleSystem* SpeedLines::Create(engine::Transform* camera) {
    if (!camera) return nullptr;
    engine::GameObject* go = engine::GameObject::Create("FxSpeed", camera);
    go->transform()->SetLocalPosition({0, 0, DISTANCE});
    // Authored values go in before Awake so the effect does not start on its own.
    engine::Runtime* rt = engine::Runtime::Get();
    if (rt) rt->BeginBatch();
    auto* fx = go->AddComponent<engine::ParticleSystem>(MAX_LINES);
    fx->playOnAwake = false;
    fx->looping = true;
    fx->duration = 1;
    fx->worldSpace = false;  // the lines move with the view, not with the level
    fx->rateOverTime = 180;
    fx->shape = engine::ParticleSystem::Shape::Circle;
    // At this distance the view is about 6 units wide: lines start on a ring clear of the hero.
    fx->shapeRadius = 3.2f;
    fx->shapeRadiusThickness = 0.35f;
    fx->startSpeed = {10, 16};
    fx->startLifetime = {0.22f, 0.35f};
    fx->startSize = {0.25f, 0.4f};
    fx->startColorMin = {1, 1, 1, 0.75f};
    fx->startColorMax = {1, 1, 1, 1};
    fx->colorOverLifeEnd = {1, 1, 1, 0};
    fx->sizeOverLifeStart = 0.7f;
    fx->sizeOverLifeEnd = 1.4f;
    fx->rowGlyphs = {engine::ParticleSystem::Glyph::Streak};
    fx->sortingOrder = 10;  // over the level, under the screens
    if (rt) rt->EndBatch();
    return fx;
}

}  // namespace game
