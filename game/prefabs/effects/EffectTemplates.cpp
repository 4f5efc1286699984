/*
 * Registers factories for eight one-shot particle bursts and a physical coin, then builds the
 * pools that refer to them. Each burst is a row of numbers in a Burst record, which one shared
 * factory turns into a ParticleSystem plus a PooledEffect holding its lifetime. The two public
 * methods meet only through the template names: Register stores a factory under a name, and
 * AddPools gives a pool that name and a size. A changed name constant therefore reaches both
 * sides, while a burst's look is changed in its row alone.
 */
#include "game/prefabs/effects/EffectTemplates.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/CircleRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/common/LayerGame.h"
#include "game/common/pool/FxBloodProvider.h"
#include "game/common/pool/FxBombProvider.h"
#include "game/common/pool/FxHitObjectProvider.h"
#include "game/common/pool/FxHitProvider.h"
#include "game/common/pool/FxMoneyProvider.h"
#include "game/common/pool/FxShieldHitProvider.h"
#include "game/common/pool/FxSpiderWebProvider.h"
#include "game/common/pool/FxVenomHiyProvider.h"
#include "game/common/pool/MoneyProvider.h"
#include "game/common/pool/PooledEffect.h"
#include "game/gameplay/Money.h"

namespace game {

namespace {

using engine::Color;
using engine::ParticleSystem;

// Register fills this by position, so the member order is part of every row. Blood reads as 24
// particles, speed 2 to 6, size 0.14 to 0.3, life 0.5 to 0.9, gravity 1, two colours, glyph,
// shape, cone angle 40 and a cap of 32. A float inserted in the middle would shift the values
// after it.
struct Burst {
    int count;
    float speedMin, speedMax, sizeMin, sizeMax, lifeMin, lifeMax, gravity;
    uint32_t colorA, colorB;
    ParticleSystem::Glyph glyph;
    ParticleSystem::Shape shape;
    float coneAngle;
    int maxParticles;
};

// Unpacks 0xRRGGBB into floats from 0 to 1: 0xFFC83D gives 255, 200 and 61, so about 1, 0.78 and
// 0.24. Alpha is not in the number and comes as its own argument.
Color Rgb(uint32_t rgb, float a = 1) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, a};
}

// One burst of particles that fades and shrinks; the object switches itself off after the longest life.
void RegisterBurst(const char* name, const Burst& b) {
    // The record is captured by copy because the caller's row is a temporary that is gone when the
    // factory runs. The name is captured as a bare pointer, so it must be a string that lives as
    // long as the program.
    engine::Resources::Register(name, [name, b](engine::Transform* parent) {
        engine::GameObject* go = engine::GameObject::Create(name, parent);
        auto* ps = go->AddComponent<ParticleSystem>(b.maxParticles);
        ps->looping = false;
        ps->duration = b.lifeMax;
        ps->rateOverTime = 0;
        // The whole burst leaves at time 0, and the zero rate above adds nothing later. Every row
        // keeps its count within maxParticles; ShieldHit (16 of 16) and SpiderWeb (8 of 8) have no
        // room to grow without raising the cap.
        ps->bursts = {{0, b.count}};
        ps->startSpeed = {b.speedMin, b.speedMax};
        ps->startSize = {b.sizeMin, b.sizeMax};
        ps->startLifetime = {b.lifeMin, b.lifeMax};
        ps->gravityModifier = b.gravity;
        ps->startColorMin = Rgb(b.colorA);
        ps->startColorMax = Rgb(b.colorB);
        ps->colorOverLifeEnd = Color{1, 1, 1, 0};
        ps->sizeOverLifeEnd = 0.3f;
        ps->rowGlyphs = {b.glyph};
        ps->shape = b.shape;
        ps->coneAngle = b.coneAngle;
        ps->shapeAxis = {1, 0, 0};  // rotated about z to point the way of the blow
        // The extra 0.05 s lets the longest-lived particle finish before the object goes off:
        // Blood lives up to 0.9 s, so its object lasts 0.95 s.
        go->AddComponent<PooledEffect>()->lifetime = b.lifeMax + 0.05f;
        return go;
    });
}

void RegisterCoin() {
    engine::Resources::Register(EffectTemplates::Coin, [](engine::Transform* parent) {
        engine::GameObject* go = engine::GameObject::Create("Coin", parent);
        go->layer = LayerGame::PIECE_LAYER;  // a layer number; Piece() is its mask
        auto* look = go->AddComponent<engine::CircleRenderer>();
        look->radius = 0.22f;
        look->color = Rgb(0xFFC83D);
        look->outlineWidth = 0.04f;
        look->outlineColor = Rgb(0xC98A12);
        auto* rb = go->AddComponent<engine::Rigidbody>();
        rb->SetMass(10);  // the burst impulse of 40 throws it at about 4 units/s
        rb->SetAngularDrag(0.5f);
        auto* col = go->AddComponent<engine::CircleCollider>();
        // Same radius as the drawn circle, so the coin looks as if it rests on what it touches.
        // Change the two together.
        col->SetRadius(0.22f);
        col->SetBounciness(0.4f);
        auto* money = go->AddComponent<Money>();
        money->rigidbody = rb;
        money->col = col;
        money->speed = 14;
        return go;
    });
}

// Pool must be a component with objectTemplate and poolSize. Both are set after AddComponent
// returns, so a pool cannot count on them while it is being added.
template <typename Pool>
void AddPool(engine::Transform* parent, const char* name, const char* templ, int size) {
    auto* pool = engine::GameObject::Create(name, parent)->AddComponent<Pool>();
    pool->objectTemplate = templ;
    pool->poolSize = size;
}

}  // namespace

void EffectTemplates::Register() {
    using G = ParticleSystem::Glyph;
    using S = ParticleSystem::Shape;
    // Blood: a bright red spray, big enough to read against the dark backdrop at phone size.
    RegisterBurst(Blood,
                  {24, 2, 6, 0.14f, 0.3f, 0.5f, 0.9f, 1.0f, 0xFF2A3C, 0xC0102A, G::Circle, S::Cone, 40, 32});
    RegisterBurst(
        Bomb, {40, 3, 9, 0.2f, 0.5f, 0.3f, 0.8f, 0.2f, 0xFFB020, 0xE0401A, G::Circle, S::Sphere, 180, 64});
    // Sparks: white-hot to orange streaks, long enough to read at phone size.
    RegisterBurst(HitObject, {14, 3, 7, 0.12f, 0.24f, 0.15f, 0.35f, 0.5f, 0xFFFFFF, 0xFFB040, G::Streak,
                              S::Sphere, 180, 16});
    RegisterBurst(Hit,
                  {18, 2, 6, 0.1f, 0.3f, 0.2f, 0.5f, 0, 0xFFFFFF, 0xFFE070, G::Star, S::Sphere, 180, 32});
    RegisterBurst(MoneySparkle, {8, 0.5f, 2, 0.08f, 0.16f, 0.2f, 0.4f, 0, 0xFFF3A0, 0xFFC83D, G::Diamond,
                                 S::Sphere, 180, 16});
    RegisterBurst(ShieldHit, {16, 3, 8, 0.12f, 0.24f, 0.12f, 0.3f, 0.8f, 0xFFFFFF, 0x9AD8FF, G::Streak,
                              S::Cone, 70, 16});
    // The web mark: a white splat where the line struck.
    RegisterBurst(SpiderWeb,
                  {8, 0.1f, 0.5f, 0.35f, 0.6f, 0.5f, 0.8f, 0, 0xFFFFFF, 0xE6ECF5, G::Star, S::Point, 0, 8});
    RegisterBurst(VenomHit, {20, 2, 6, 0.12f, 0.3f, 0.3f, 0.6f, 0.3f, 0x7CFF4A, 0x2A9E1A, G::Circle,
                             S::Sphere, 180, 32});
    RegisterCoin();
}

// Each call creates nine new pool objects, so calling it twice for one parent leaves two sets.
void EffectTemplates::AddPools(engine::Transform* parent) {
    AddPool<FxBloodProvider>(parent, "FxBloodProvider", Blood, 4);
    AddPool<FxBombProvider>(parent, "FxBombProvider", Bomb, 2);
    AddPool<FxHitObjectProvider>(parent, "FxHitObjectProvider", HitObject, 3);
    AddPool<FxHitProvider>(parent, "FxHitProvider", Hit, 3);
    AddPool<FxMoneyProvider>(parent, "FxMoneyProvider", MoneySparkle, 4);
    AddPool<FxShieldHitProvider>(parent, "FxShieldHitProvider", ShieldHit, 2);
    AddPool<FxSpiderWebProvider>(parent, "FxSpiderWebProvider", SpiderWeb, 3);
    AddPool<FxVenomHiyProvider>(parent, "FxVenomHiyProvider", VenomHit, 2);
    AddPool<MoneyProvider>(parent, "MoneyProvider", Coin, 10);
}

}  // namespace game
