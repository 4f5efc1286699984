/*
 * Runs single enemies from the templates against the full hero of the hero tests, to check that a
 * blow takes the right amount of health under the right cause. SetUp makes the effect pools, the
 * room and the hero, then records the cause of each damage event. A test spawns one enemy facing
 * the hero and runs until the first cause arrives or time runs out.
 */
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "game/common/Method.h"
#include "game/gameplay/common/HealthController.h"
#include "game/gameplay/enemy/Detect.h"
#include "game/gameplay/enemy/normal/GunNormalEnemy.h"
#include "game/gameplay/enemy/normal/SwordNormalEnemy.h"
#include "game/gameplay/player/PlayerController.h"
#include "game/hero/HeroFixture.h"
#include "game/prefabs/effects/EffectTemplates.h"
#include "game/prefabs/enemies/EnemyTemplates.h"

using namespace engine;
using game::EnemyTemplates;

namespace {

// The game's hero against enemies from the game's templates, in the hero tests' room.
class RealHeroEnemyTest : public hero_test::HeroTest {
  protected:
    std::vector<std::string> causes;

    void SetUp() override {
        HeroTest::SetUp();
        game::EffectTemplates::AddPools(GameObject::Create("Pools")->transform());
        BuildLevel(true);
        SpawnHero({0, 0.5f, 0});
        // Needs the spawned hero, so it comes last. The cause arrives as a view and is copied into
        // a string, because the tests read it after the event is over.
        hero->healthController->OnTakeDamage.AddListener(hero->healthController,
            [this](Vec3, Vec3, int, std::string_view c) { causes.emplace_back(c); });
    }
    template <typename T>
    T* Spawn(const char* kind, Vec3 at, const char* direction) {
        // The enemy has to face the hero, who stands at x = 0: "Left" from 1.3, "Right" from -6.
        const nlohmann::json overrides = {{"direction", direction}};
        GameObject* go = EnemyTemplates::Build(kind, nullptr, &overrides);
        go->transform()->SetPosition(at);
        Physics::SyncTransforms();
        T* e = go->GetComponent<T>();
        e->SetWakeUp(true);
        return e;
    }
};

TEST_F(RealHeroEnemyTest, ASwordCutKnocksTheHeroBackAndCostsTen) {
    const int before = hero->healthController->CurrentHealth();
    auto* enemy = Spawn<game::SwordNormalEnemy>(EnemyTemplates::SWORD, {1.3f, 0, 0}, "Left");
    // Stops at the first recorded hit, so the health check below sees a single blow of 10.
    ASSERT_TRUE(RunUntil([&] { return !causes.empty(); }, 3));
    EXPECT_TRUE(enemy->isPlayerInAreaAttack);
    EXPECT_EQ(causes[0], game::Method::Sword);
    EXPECT_EQ(hero->healthController->CurrentHealth(), before - 10);
    EXPECT_TRUE(hero->IsHit());  // knocked back along the blow
}

TEST_F(RealHeroEnemyTest, AGunnerHitsTheHeroWithBullets) {
    const int before = hero->healthController->CurrentHealth();
    Spawn<game::GunNormalEnemy>(EnemyTemplates::GUN, {-6, 0, 0}, "Right");
    ASSERT_TRUE(RunUntil([&] { return !causes.empty(); }, 4));
    EXPECT_EQ(causes[0], game::Method::Gun);
    EXPECT_EQ(hero->healthController->CurrentHealth(), before - 10);
}

}  // namespace
