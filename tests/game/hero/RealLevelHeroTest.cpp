// The real hero in real level files: where it starts, where its shots land, and that a level plays
// the same way twice.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "engine/math/Random.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "game/common/LayerGame.h"
#include "game/controllers/ControllerTimeScale.h"
#include "game/gameplay/LevelData.h"
#include "game/gameplay/player/PlaneChecker.h"
#include "game/gameplay/player/PlayerController.h"
#include "game/levels/LevelBuilder.h"
#include "game/levels/LevelCatalog.h"
#include "kit/events/EventDispatcher.h"
#include "support/GameFixture.h"

namespace {

using engine::Physics;
using engine::Vec2;
using engine::Vec3;
using game::PlaneDirection;

const char* PlaneName(PlaneDirection p) {
    static const char* const names[] = {"None", "Up", "Down", "Right", "Left"};
    return names[game::Index(p)];
}

// One game world with a level built from its file, the hero the level makes from the current skin,
// and play started.
class LevelRun {
  public:
    explicit LevelRun(const std::string& levelName, uint64_t seed = 1) : t(seed) {
        Physics::Install(t.runtime);
        game::LevelCatalog::Prepare();

        engine::GameObject* cam = engine::GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->transform()->SetPosition({0, 5, -20});
        cam->AddComponent<engine::Camera>();
        engine::GameObject::Create("ControllerTimeScale")->AddComponent<game::ControllerTimeScale>();

        std::string error;
        auto level = game::LevelCatalog::Get(levelName, error);
        EXPECT_TRUE(level) << error;
        if (!level) return;
        start = level->heroPosition;
        root = game::LevelBuilder::Build(*level, levelName, nullptr);
        EXPECT_NE(root, nullptr);
        if (!root) return;
        t.Frames(2);
        hero = root->GetComponent<game::LevelData>()->Player();
        EXPECT_NE(hero, nullptr);
        kit::EventDispatcherExtension::PostEvent(root, kit::EventID::PlayGame);
        t.Frames(2);
    }

    Vec3 Position() const { return hero->transform()->position(); }
    int SolidMask() const { return ~(1 << hero->gameObject()->layer); }

    // Finger down at the screen's centre, moved by `delta` pixels (y up) and lifted, a frame each.
    void Drag(Vec2 delta) {
        const Vec2 c{engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f};
        input.PointerDown(c);
        t.Frames(1);
        input.PointerMove(c + delta);
        t.Frames(1);
        input.PointerUp(c + delta);
        t.Frames(1);
    }
    bool Settled() const { return !hero->IsMove() && !hero->IsShooting() && !hero->RequestShoot(); }
    bool RunUntilSettled(double seconds = 3) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (Settled()) return true;
            t.Frames(1);
        }
        return Settled();
    }
    void RunFixedSteps(int n) {
        const uint64_t until = engine::Time::fixedStepCount() + static_cast<uint64_t>(n);
        for (int guard = 0; guard < 100000 && engine::Time::fixedStepCount() < until; ++guard) t.Frames(1);
    }

    // Nothing solid reaches into the hero's body (on a ramp the body, held half a unit above the
    // landing point, may touch the slope).
    bool BodyIsFree() const {
        const float r = hero->GetComponent<engine::CircleCollider>()->radius() - 0.05f;
        return Physics::OverlapCircle(Position().XY(), r, SolidMask()) == nullptr;
    }
    // The level's static geometry reaching more than a graze into the hero's body (a wall landing
    // beside a ramp's foot may touch the slope); enemies and objects it strikes are not walls.
    engine::Collider* GeometryInBody() const {
        const float r = hero->GetComponent<engine::CircleCollider>()->radius() - 0.1f;
        engine::Collider* found[16];
        const int n = Physics::OverlapCircleNonAlloc(Position().XY(), r, found, 16, SolidMask(),
                                                     engine::QueryTriggerInteraction::Ignore);
        for (int i = 0; i < n; ++i)
            if (!found[i]->attachedRigidbody() && found[i]->gameObject()->name.rfind("Geometry", 0) == 0)
                return found[i];
        return nullptr;
    }
    // Inside the room: geometry on every side, none of it at the hero's centre.
    bool Enclosed() const {
        for (Vec2 d : {Vec2{0, -1}, Vec2{0, 1}, Vec2{-1, 0}, Vec2{1, 0}}) {
            engine::RaycastHit hit;
            if (!Physics::Raycast(Position().XY(), d, hit, 1000, SolidMask()) || hit.distance <= 0.1f)
                return false;
        }
        return true;
    }
    // How far the surface the hero stands on lies from its centre: looking towards the surface's
    // inward side, the distance to the plane of the face found (a ramp's is measured square to it).
    float DistanceToSurface(PlaneDirection p) const {
        Vec2 d;
        switch (p) {
            case PlaneDirection::Up:
                d = {0, -1};
                break;
            case PlaneDirection::Down:
                d = {0, 1};
                break;
            case PlaneDirection::Right:
                d = {-1, 0};
                break;
            case PlaneDirection::Left:
                d = {1, 0};
                break;
            case PlaneDirection::None:
                return -1;
        }
        engine::RaycastHit hit;
        if (!Physics::Raycast(Position().XY(), d, hit, 1000, SolidMask())) return -1;
        return hit.distance * std::fabs(d.x * hit.normal.x + d.y * hit.normal.y);
    }

    uint64_t PoseHash() {
        uint64_t h = 1469598103934665603ull;
        auto mix = [&h](float f) {
            uint32_t bits;
            std::memcpy(&bits, &f, sizeof bits);
            for (int i = 0; i < 4; ++i) h = (h ^ ((bits >> (8 * i)) & 0xffu)) * 1099511628211ull;
        };
        for (b2Body* b = Physics::World()->world().GetBodyList(); b; b = b->GetNext()) {
            mix(b->GetPosition().x);
            mix(b->GetPosition().y);
            mix(b->GetAngle());
        }
        return h;
    }

    testing_support::SessionWorld t;
    engine::InputSystem& input = t.input;
    engine::GameObject* root = nullptr;
    game::PlayerController* hero = nullptr;
    Vec3 start;
};

struct Shot {
    Vec2 drag;  // pixels, y up
    PlaneDirection lands;
};

void ExpectRestsOn(LevelRun& run, PlaneDirection plane) {
    EXPECT_EQ(run.hero->currentPlaneDirection, plane) << PlaneName(run.hero->currentPlaneDirection);
    EXPECT_TRUE(run.BodyIsFree()) << "at " << run.Position().x << ", " << run.Position().y;
    EXPECT_TRUE(run.Enclosed()) << "at " << run.Position().x << ", " << run.Position().y;
    // The body offset of the hero: half a unit from the surface to the middle of the body.
    EXPECT_NEAR(run.DistanceToSurface(plane), 0.5f, 0.02f) << PlaneName(plane);
}

TEST(HeroInRealLevels, EveryLevelStartsTheHeroStandingOnTheFloor) {
    for (const std::string& name : game::LevelCatalog::TemplateNames()) {
        SCOPED_TRACE(name);
        LevelRun run(name);
        ASSERT_NE(run.hero, nullptr);
        EXPECT_LT(Vec3::Distance(run.Position(), run.start), 1e-4f);
        ExpectRestsOn(run, PlaneDirection::Up);
        ASSERT_NE(run.hero->bottomPlaneChecker, nullptr);
        EXPECT_NE(run.hero->bottomPlaneChecker->GetData(), nullptr);
        // Standing still: a second later it is where it started.
        run.t.Seconds(1);
        EXPECT_LT(Vec3::Distance(run.Position(), run.start), 1e-4f);
    }
}

struct LevelShots {
    const char* level;
    std::vector<Shot> shots;  // fired one after another, each from where the last one landed
};

TEST(HeroInRealLevels, ShotsLandOnTheSurfaceTheyHit) {
    const LevelShots cases[] = {
        // Tutorial 1: ceiling, right wall, left wall, the ledge's top, the floor, the ramp.
        {"LevelsTutorial/Level1",
         {{{60, 200}, PlaneDirection::Down},
          {{200, 0}, PlaneDirection::Left},
          {{-200, -20}, PlaneDirection::Right},
          {{80, -200}, PlaneDirection::Up},
          {{120, -200}, PlaneDirection::Up},
          {{-200, -20}, PlaneDirection::Up}}},
        // Level 5: under a ledge, both walls, the floor between the two boxes.
        {"Levels/Level5",
         {{{-60, 200}, PlaneDirection::Down},
          {{200, 0}, PlaneDirection::Left},
          {{-200, 0}, PlaneDirection::Right},
          {{120, -200}, PlaneDirection::Up}}},
    };
    for (const LevelShots& c : cases) {
        LevelRun run(c.level);
        ASSERT_NE(run.hero, nullptr);
        for (size_t i = 0; i < c.shots.size(); ++i) {
            SCOPED_TRACE(std::string(c.level) + " shot " + std::to_string(i));
            const Vec3 from = run.Position();
            run.Drag(c.shots[i].drag);
            ASSERT_TRUE(run.RunUntilSettled());
            ASSERT_NE(run.hero->LastShot(), nullptr);
            EXPECT_GT(Vec3::Distance(run.Position(), from), 0.25f);
            ExpectRestsOn(run, c.shots[i].lands);
            run.t.Frames(30);  // the landing pose settles before the next touch
        }
    }
}

TEST(HeroInRealLevels, AShotThatHitsNothingKeepsTheHeroInPlace) {
    LevelRun run("LevelsTutorial/Level1");
    ASSERT_NE(run.hero, nullptr);
    // A tap without a drag aims nowhere.
    run.Drag({0, 0});
    run.t.Seconds(1);
    EXPECT_TRUE(run.Settled());
    EXPECT_EQ(run.hero->LastShot(), nullptr);
    EXPECT_LT(Vec3::Distance(run.Position(), run.start), 1e-4f);
    ExpectRestsOn(run, PlaneDirection::Up);
}

// 600 fixed steps of Level 5 with three shots; the hash of every body's pose at the end.
uint64_t PlayLevel5(uint64_t seed) {
    LevelRun run("Levels/Level5", seed);
    if (!run.hero) return 0;
    const Vec2 drags[] = {{-60, 200}, {200, 0}, {40, -200}};
    for (Vec2 d : drags) {
        run.Drag(d);
        run.RunFixedSteps(200);
    }
    // The hero has flown: the hash covers a level in play, not one standing still.
    EXPECT_GT(Vec3::Distance(run.Position(), run.start), 1.0f);
    return run.PoseHash();
}

TEST(HeroInRealLevels, TheSameSeedPlaysTheSameLevelTheSameWay) {
    const uint64_t first = PlayLevel5(7);
    ASSERT_NE(first, 0u);
    EXPECT_EQ(PlayLevel5(7), first);
}

}  // namespace

namespace {

// Chains of shots at walls, corners and ledges from many angles: wherever a shot, a knock-back or a
// fall leaves the hero, its body is free of the level's solid geometry and the next shot can fire.
TEST(HeroInRealLevels, NoShotLeavesTheHeroInsideGeometry) {
    const char* levels[] = {"LevelsTutorial/Level1", "Levels/Level5", "Levels/Level12", "Levels/Level31",
                            "Levels/Level47"};
    for (const char* level : levels) {
        int fired = 0;  // shots that moved the hero, over all chains
        for (int first = 0; first < 360; first += 40) {
            LevelRun run(level);
            ASSERT_NE(run.hero, nullptr);
            for (int i = 0; i < 8; ++i) {
                // Angles walk round the circle so each chain meets corners from several sides.
                const float a = static_cast<float>(first + i * 137) * 3.14159265f / 180.0f;
                const Vec3 from = run.Position();
                run.Drag({-std::sin(a) * 200.0f, std::cos(a) * 200.0f});
                run.RunUntilSettled(4);
                run.t.Frames(30);
                if (run.hero->IsDeath()) break;
                if (run.hero->LastShot() && Vec3::Distance(run.Position(), from) > 0.25f) ++fired;
                SCOPED_TRACE(std::string(level) + " chain " + std::to_string(first) + " shot " + std::to_string(i));
                const engine::Collider* inside = run.GeometryInBody();
                ASSERT_EQ(inside, nullptr) << inside->gameObject()->name << " at " << run.Position().x << ", "
                                           << run.Position().y;
            }
        }
        EXPECT_GT(fired, 20) << level;
    }
}

}  // namespace
