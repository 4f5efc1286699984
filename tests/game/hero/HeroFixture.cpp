/*
 * Builds the world the hero tests share and drives it frame by frame. SetUp installs physics and
 * creates the helper objects, BuildLevel adds static boxes, and SpawnHero places a hero and starts
 * play. The level has to come before the hero, because spawning already runs frames. Drag,
 * RunUntil and RunFixedSteps then advance that same world, while the death recorder gathers event
 * texts for tests to read.
 */
#include "game/hero/HeroFixture.h"

#include "engine/input/Screen.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/common/LayerGame.h"
#include "game/controllers/ControllerTimeScale.h"
#include "game/gameplay/player/PlayerController.h"
#include "game/prefabs/effects/EffectTemplates.h"
#include "game/prefabs/hero/HeroTemplate.h"
#include "kit/events/EventDispatcher.h"

namespace hero_test {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using kit::EventDispatcherExtension;
using kit::EventID;

void DeathRecorder::OnEnable() {
    EventDispatcherExtension::ListenWhileEnabled(this, EventID::PlayerDied, &DeathRecorder::OnPlayerDied);
}
void DeathRecorder::OnPlayerDied(const kit::EventParam& p) {
    methods.push_back(kit::ParamText(p));
}

void HeroTest::SetUp() {
    engine::Physics::Install(t.runtime);

    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({0, 5, -20});
    cam->AddComponent<engine::Camera>();
    GameObject::Create("ControllerTimeScale")->AddComponent<game::ControllerTimeScale>();
    deaths = GameObject::Create("Deaths")->AddComponent<DeathRecorder>();
}

void HeroTest::TearDown() {}

GameObject* HeroTest::StaticBox(const char* name, Vec2 centre, Vec2 size) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition({centre.x, centre.y, 0});
    go->AddComponent<engine::BoxCollider>()->SetSize(size);
    return go;
}

void HeroTest::RegisterWorldTemplates() {
    game::EffectTemplates::AddPools(engine::GameObject::Create("Pools")->transform());
}

void HeroTest::BuildLevel(bool closed) {
    // Centred at -0.5 and one unit thick, so the top face lies at -0.5 + 0.5 = 0.
    StaticBox("Floor", {0, -0.5f}, {40, 1});
    if (!closed) return;
    StaticBox("Ceiling", {0, 10.5f}, {40, 1});
    // The inner face is at -10.5 + 0.5 = -10. A height of 20 around y = 5 spans -5 to 15, past
    // floor and ceiling, so the corners have no gap.
    StaticBox("WallLeft", {-10.5f, 5}, {1, 20});
    StaticBox("WallRight", {10.5f, 5}, {1, 20});
}

game::PlayerController* HeroTest::SpawnHero(Vec3 at) {
    GameObject* go = game::HeroTemplate::Build(nullptr);
    go->transform()->SetPosition(at);
    hero = go->GetComponent<game::PlayerController>();
    EventDispatcherExtension::PostEvent(this, EventID::PlayGame);
    Frames(2);
    return hero;
}

bool HeroTest::RunUntil(const std::function<bool()>& done, double seconds) {
    // Counts 60 frames to the second, so 0.2 allows 12 frames; the cast drops a fraction.
    const int frames = static_cast<int>(seconds * 60);
    for (int i = 0; i < frames; ++i) {
        if (done()) return true;
        Frames(1);
    }
    // A condition first met by the last frame still counts.
    return done();
}

Vec2 HeroTest::Centre() const {
    return {engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f};
}

void HeroTest::Drag(Vec2 delta) {
    const Vec2 c = Centre();
    input.PointerDown(c);
    Frames(1);
    input.PointerMove(c + delta);
    Frames(1);
    input.PointerUp(c + delta);
    // On return the release has been through a frame, but perhaps no physics step, so callers go
    // on with RunFixedSteps or RunUntil.
    Frames(1);
}

void HeroTest::RunFixedSteps(int n) {
    const uint64_t until = engine::Time::fixedStepCount() + static_cast<uint64_t>(n);
    // Steps per frame vary with the time scale, so the step counter is watched instead of the
    // frames. The guard ends the loop when time stands still.
    for (int guard = 0; guard < 100000 && engine::Time::fixedStepCount() < until; ++guard) Frames(1);
}

}  // namespace hero_test
