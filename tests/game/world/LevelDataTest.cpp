/*
 * Runs a game scene on levels assembled in memory and checks how the level, hero, camera and
 * enemies behave through loading, reviving, a skin change, play and cancel. The fixture registers
 * level and hero templates by name, Seed stores the saved level number and health, and
 * StartGameScene then loads the level they select, so a test sets both values before it. The tests
 * advance frames by hand, because replaced objects are freed only when a frame ends. One test
 * swaps the templates for the file-backed ones.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "game/common/GameData.h"
#include "game/controllers/GameController.h"
#include "game/controllers/LevelController.h"
#include "game/gameplay/LevelData.h"
#include "game/gameplay/camera/CameraFollow.h"
#include "game/gameplay/common/HealthController.h"
#include "game/gameplay/enemy/BaseEnemy.h"
#include "game/gameplay/player/PlayerController.h"
#include "game/levels/LevelCatalog.h"
#include "game/prefabs/ScreenTemplates.h"
#include "game/prefabs/bosses/BossTemplates.h"
#include "game/prefabs/enemies/EnemyTemplates.h"
#include "game/prefabs/objects/ObjectTemplates.h"
#include "kit/events/EventDispatcher.h"
#include "support/GameFixture.h"

using game::GameData;
using game::LevelData;
using game::PlayerController;
using kit::EventID;

namespace {

// Remembers the last wake-up request, so a test can read what the level asked of its enemies.
// Attacks play no part here, so that request is dropped.
struct EnemyProbe : game::BaseEnemy {
    bool awake = false;
    void SetWakeUp(bool w) override { awake = w; }
    void SetCanAttack(bool) override {}
};

// Away from zero in x and y, so a hero left at the origin fails the position checks.
const engine::Vec3 START{1.5f, 2, 0};

// Levels built in code: a hero start at START, two enemies at y 3 and 6, limits 0..40.
class Levels : public testing_support::GameFixture {
  protected:
    // Registers factories, not objects: each load runs the factory again and gets a fresh level or
    // hero.
    void SetUp() override {
        GameFixture::SetUp();
        engine::Resources::Register("Skins/BasicSpider", [](engine::Transform* parent) {
            auto* go = engine::GameObject::Create("Hero", parent);
            // Since C++17 the right side of an assignment is evaluated first, so the
            // HealthController is added before the PlayerController that points to it.
            go->AddComponent<PlayerController>()->healthController =
                go->AddComponent<game::HealthController>();
            return go;
        });
        for (int i = 1; i <= 60; ++i) {
            std::string name = "Levels/Level" + std::to_string(i);
            // The name is captured by value because the factory outlives this pass of the loop.
            engine::Resources::Register(name, [name](engine::Transform* parent) {
                auto* root = engine::GameObject::Create(name, parent);
                auto* data = root->AddComponent<LevelData>();
                auto* start = engine::GameObject::Create("PlayerStart", root->transform());
                start->transform()->SetPosition(START);
                // This field holds the start marker, not the hero; the hero itself is read through
                // Player().
                data->player = start;
                data->minPos = engine::GameObject::Create("MinPos", root->transform());
                data->maxPos = engine::GameObject::Create("MaxPos", root->transform());
                data->maxPos->transform()->SetPosition({0, 40, 0});
                for (float y : {3.0f, 6.0f}) {
                    auto* e = engine::GameObject::Create("Enemy", root->transform());
                    e->transform()->SetPosition({0, y, 0});
                    // The order of insertion fixes the index: Enemy(0) is the one at y 3, Enemy(1)
                    // the one at y 6.
                    data->enemies.push_back(e->AddComponent<EnemyProbe>());
                }
                return root;
            });
        }
    }
    void Seed() override {
        GameData::SetLevel(level);
        GameData::SetCountTutorialFinish(3);
        GameData::SetCurrentHealth(health);
    }
    game::GameController& G() { return *game::GameController::Instance(); }
    LevelData* Level() { return game::GameController::CurrentLevel(); }
    // The cast is valid only for levels built by this fixture, whose enemies are all EnemyProbe;
    // file-backed levels hold other types.
    EnemyProbe* Enemy(int i) {
        return static_cast<EnemyProbe*>(Level()->enemies[static_cast<size_t>(i)].Get());
    }
    PlayerController* Hero() { return Level()->Player(); }
    // Looked up anew at each call, since a revive or skin change replaces the hero and a kept
    // pointer would dangle.
    game::HealthController* Health() {
        return Hero() ? Hero()->GetComponent<game::HealthController>() : nullptr;
    }
    void Post(EventID id) { kit::EventDispatcherExtension::PostEvent(this, id); }

    int level = 5;
    int health = 0;
};

}  // namespace

// Destruction has two steps: LoadLevel switches the old level off at once, and the end of the
// frame frees it. So the raw pointer may be used before Frames(1), and only the Ref after it.
TEST_F(Levels, LoadingDestroysTheOldLevelFirst) {
    StartGameScene();
    auto* loader = engine::Runtime::Get()->FindObjectOfType<game::LevelController>();
    LevelData* old = loader->levelObject.Get();
    ASSERT_NE(old, nullptr);
    const engine::Ref<LevelData> oldRef(old);

    LevelData* next = loader->LoadLevel(7, false);
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, old);
    EXPECT_FALSE(old->gameObject()->activeInHierarchy()) << "switched off at once";
    EXPECT_EQ(loader->levelObject.Get(), next);
    Frames(1);
    EXPECT_EQ(oldRef.Get(), nullptr) << "freed at the end of the frame";
    EXPECT_EQ(loader->level, 7);
}

TEST_F(Levels, HeroStartsAtTheStartPointAndTheCameraGetsTheLevelLimits) {
    StartGameScene();
    Frames(1);
    ASSERT_NE(Hero(), nullptr);
    EXPECT_EQ(Hero()->transform()->position(), START);
    EXPECT_EQ(Hero()->transform()->parent(), Level()->transform());
    EXPECT_EQ(PlayerController::Instance(), Hero());
    game::CameraFollow* cam = game::CameraFollow::Instance();
    EXPECT_EQ(cam->Target(), Hero()->transform());
    EXPECT_TRUE(cam->IsFollowing());
    // With a visible height of 12, for example, the camera would stop at 40 - 12 / 5 = 37.6, and
    // the level's own reach would be 12 / 2 + 2 = 8.
    EXPECT_NEAR(cam->maxValues.y, 40 - cam->MaximumVisibleHeight() / 5, 1e-4);
    EXPECT_NEAR(Level()->maximumVisibleHeight, cam->MaximumVisibleHeight() * 0.5f + 2, 1e-5);
}

TEST_F(Levels, HealthCarriesOverWithThirtyFromLevelThirtyOne) {
    // Maximum health is 10 through level 30 and 30 from level 31. A stored value of zero or less
    // becomes the maximum, a positive one is kept, so 4 stays 4 on level 5. Level 31 ignores the
    // stored 5 and starts at 30, while level 32 keeps 12.
    struct Case {
        int level, stored, max, current;
    } cases[] = {{5, 0, 10, 10},  {5, 4, 10, 4},    {30, -2, 10, 10}, {31, 5, 30, 30},
                 {31, 0, 30, 30}, {32, 12, 30, 12}, {32, 0, 30, 30}};
    for (const Case& c : cases) {
        level = c.level;
        health = c.stored;
        // Rebuilds the fixture by hand so that no case sees the scene of the one before. The calls
        // stay paired, because gtest's own TearDown after the body closes the last SetUp.
        TearDown();
        SetUp();
        StartGameScene();
        Frames(1);
        SCOPED_TRACE("level " + std::to_string(c.level) + ", stored " + std::to_string(c.stored));
        ASSERT_NE(Hero(), nullptr);
        EXPECT_EQ(Health()->MaxHealth(), c.max);
        EXPECT_EQ(Health()->CurrentHealth(), c.current);
        EXPECT_EQ(GameData::CurrentHealth(), c.current);
    }
}

TEST_F(Levels, LevelThirtyOneResetsToThirtyAtEveryHeroCreation) {
    level = 31;
    health = 30;
    StartGameScene();
    Frames(1);
    // Elsewhere a positive stored value is carried over; here the 3 must be replaced by 30.
    GameData::SetCurrentHealth(3);  // hurt, then a revive
    Level()->Revive();
    Frames(1);
    EXPECT_EQ(Health()->CurrentHealth(), 30);
}

TEST_F(Levels, ReviveRecreatesTheHeroAtTheStartPointWithFullHealth) {
    health = 10;
    StartGameScene();
    Frames(1);
    PlayerController* first = Hero();
    const engine::Ref<PlayerController> firstRef(first);
    // Moved far from the start, so the later position check cannot pass by accident.
    first->transform()->SetPosition({-4, 25, 0});
    GameData::SetCurrentHealth(0);  // died there
    G().PlayGame();
    G().Revive();
    Frames(1);
    PlayerController* revived = Hero();
    ASSERT_NE(revived, nullptr);
    EXPECT_NE(revived, firstRef.Get());
    EXPECT_EQ(firstRef.Get(), nullptr);
    EXPECT_EQ(revived->transform()->position(), START);
    EXPECT_EQ(Health()->CurrentHealth(), 10);
    EXPECT_EQ(game::CameraFollow::Instance()->Target(), revived->transform());
    // The grace of a new start: no blow lands in the first seconds, then blows land again.
    Seconds(LevelData::REVIVE_GRACE_SECONDS - 0.2);
    // The same blow is tried about 0.2 seconds before the grace ends and about 0.2 seconds after;
    // the margin on both sides absorbs the frame already run. Only the second one counts: 10 - 4 =
    // 6.
    Health()->TakeDamage({}, {}, 4, "Gun");
    EXPECT_EQ(Health()->CurrentHealth(), 10);
    Seconds(0.4);
    Health()->TakeDamage({}, {}, 4, "Gun");
    EXPECT_EQ(Health()->CurrentHealth(), 6);
}

// A null Ref proves that the first hero was destroyed, so the hero found afterwards must be a new
// one.
TEST_F(Levels, ASkinChangeReplacesTheHeroAtTheStart) {
    StartGameScene();
    Frames(1);
    const engine::Ref<PlayerController> first(Hero());
    Post(EventID::ChangeCharacter);
    Frames(1);
    ASSERT_NE(Hero(), nullptr);
    EXPECT_EQ(first.Get(), nullptr);
}

TEST_F(Levels, FileLevelsLoadThroughTheGameAndAMissingHeroTemplateIsSkipped) {
    // Screens and the file-backed levels only: no hero template of any skin.
    engine::Resources::Clear();
    // With the fixture's templates cleared, Levels/Level5 has to come from its file. The missing
    // hero must leave the level loaded and the camera following.
    game::RegisterScreenTemplates();
    game::LevelCatalog::RegisterTemplates();
    game::EnemyTemplates::Register();  // the level's enemies and objects
    game::BossTemplates::Register();
    game::ObjectTemplates::Register();
    StartGameScene();
    Frames(2);
    ASSERT_NE(Level(), nullptr);
    EXPECT_EQ(Level()->gameObject()->name, "Levels/Level5");
    EXPECT_EQ(Hero(), nullptr);
    std::string error;
    // The expected limit is taken from the level file, so editing that level does not break the
    // test.
    auto file = game::LevelCatalog::Get("Levels/Level5", error);
    ASSERT_TRUE(file) << error;
    game::CameraFollow* cam = game::CameraFollow::Instance();
    EXPECT_NEAR(cam->maxValues.y, file->cameraMaxPos.y - cam->MaximumVisibleHeight() / 5, 1e-4);
    EXPECT_TRUE(cam->IsFollowing());
}

TEST_F(Levels, PlayWakesAndTheEndSleepsEveryEnemy) {
    StartGameScene();
    Frames(1);
    // No frame runs between the calls and the checks: waking and sleeping must take effect within
    // PlayGame and CancelGame themselves.
    EXPECT_FALSE(Enemy(0)->awake);
    G().PlayGame();
    EXPECT_TRUE(Enemy(0)->awake && Enemy(1)->awake);
    EXPECT_TRUE(Level()->isPlay);
    G().CancelGame();
    EXPECT_FALSE(Enemy(0)->awake || Enemy(1)->awake);
}

TEST_F(Levels, OffScreenEnemiesSwitchOffAndOnlyLivingOnesComeBack) {
    StartGameScene();
    Frames(1);
    G().PlayGame();
    Frames(1);
    const float camY = game::CameraFollow::Instance()->transform()->position().y;
    const float reach = Level()->maximumVisibleHeight;
    // One unit past the reach, above and below, so both edges of the view are tried.
    Enemy(0)->transform()->SetPosition({0, camY + reach + 1, 0});
    Enemy(1)->transform()->SetPosition({0, camY - reach - 1, 0});
    Frames(1);
    EXPECT_FALSE(Enemy(0)->enabled());
    EXPECT_FALSE(Enemy(1)->enabled());

    // Both enemies return to the camera's height, so isDied is the only thing that can keep one of
    // them off.
    Enemy(1)->isDied = true;
    game::CameraFollow::Instance()->ResetCamera(false);  // hold the camera still
    Enemy(0)->transform()->SetPosition({0, camY, 0});
    Enemy(1)->transform()->SetPosition({0, camY, 0});
    Frames(3);
    EXPECT_TRUE(Enemy(0)->enabled());
    EXPECT_FALSE(Enemy(1)->enabled()) << "a dead enemy is never re-enabled";
}
