#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Vec2.h"
#include "kit/events/EventParam.h"
#include "support/GameFixture.h"

namespace game {
class PlayerController;
}

namespace hero_test {

// Records the text of every PlayerDied post.
struct DeathRecorder : engine::Component {
    std::vector<std::string> methods;
    void OnEnable() override;
    void OnPlayerDied(const kit::EventParam& p);
};

// A closed test room (floor y = 0, ceiling y = 10, walls x = ±10) or a bare floor, a camera, the
// time-scale owner, and the hero standing on the floor at x = 0 with play started.
class HeroTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    void BuildLevel(bool closed);
    // The game's effect pools, for rooms whose enemies and objects spawn effects.
    static void RegisterWorldTemplates();
    game::PlayerController* SpawnHero(engine::Vec3 at);

    static engine::GameObject* StaticBox(const char* name, engine::Vec2 centre, engine::Vec2 size);
    void Frames(int n) { t.Frames(n); }
    // Runs frames until `done` holds or `seconds` of real time pass; true when it held.
    bool RunUntil(const std::function<bool()>& done, double seconds);
    // Finger down at the screen's centre, moved by `delta` pixels and lifted, a frame each.
    void Drag(engine::Vec2 delta);
    void RunFixedSteps(int n);
    engine::Vec2 Centre() const;

    testing_support::SessionWorld t;
    engine::InputSystem& input = t.input;
    game::PlayerController* hero = nullptr;
    DeathRecorder* deaths = nullptr;
};

}  // namespace hero_test
