/*
 * Checks the whole route from level data to a defeated boss: the Goblin template is registered,
 * placed in a LevelFile with overrides, built by LevelBuilder and then rammed by a moving hero
 * body. Touch is not used, so the damage has to come from collisions that the physics step finds.
 * A listener counts the hits whose cause is the player.
 */
#include <memory>

#include <nlohmann/json.hpp>

#include "BossFixture.h"
#include "game/common/Method.h"
#include "game/gameplay/miniboss/Goblin.h"
#include "game/levels/LevelBuilder.h"
#include "game/levels/LevelFile.h"
#include "game/prefabs/bosses/BossTemplates.h"

using namespace bosses_test;

namespace {

class BossLevelTest : public BossTest {};

// A level holding the Goblin template with its level overrides; the flying stand-in hero rams it
// through real physics contacts until it dies.
TEST_F(BossLevelTest, PlacedGoblinFallsToTheRammingHero) {
    game::BossTemplates::Register();
    game::LevelFile level;
    level.source = "test level";
    game::LevelFile::Shape floor;
    floor.kind = game::LevelFile::ShapeKind::Box;
    floor.position = {0, -0.5f};
    floor.size = {40, 1};
    level.geometry.push_back(floor);
    game::LevelFile::Object placed;
    placed.templateName = game::BossTemplates::GOBLIN;
    placed.position = {0, 0, 0};
    // At 10 a hit, 20 health allows one non-fatal hit, so a single point is enough. It is an
    // offset from the placed position: 0 + 3 gives the x of 3 checked below.
    placed.overrides = std::make_shared<nlohmann::json>(
        nlohmann::json{{"maxHealth", 20}, {"points", {{3, 0}}}, {"attackArea", {{"radius", 1}}}});
    level.objects.push_back(placed);

    BuildHero({-6, 1.2f, 0});
    auto* body = hero->GetComponent<engine::Rigidbody>();
    body->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
    engine::GameObject* root = game::LevelBuilder::Build(level, "Level", nullptr);
    ASSERT_NE(root, nullptr);
    game::Goblin* goblin = root->GetComponentInChildren<game::Goblin>();
    ASSERT_NE(goblin, nullptr);
    EXPECT_EQ(goblin->healthController->maxHealth, 20) << "level override";
    ASSERT_EQ(goblin->points.size(), 1u);
    int hits = 0;
    goblin->healthController->OnTakeDamage.AddListener(goblin->healthController.Get(),
        [&](engine::Vec3, engine::Vec3, int, std::string_view cause) {
            hits += cause == game::Method::Player;
        });
    Frames(2);
    EXPECT_NEAR(goblin->points[0]->transform()->position().x, 3, 1e-3f);

    heroState->move = true;
    for (int attempt = 0; attempt < 6 && !goblin->isDied; ++attempt) {
        for (int f = 0; f < 300 && goblin->isHit; ++f) Frames(1);
        const engine::Vec3 target = goblin->transform()->position() + engine::Vec3{0, 1.2f, 0};
        const engine::Vec3 start = target + engine::Vec3{-4, 0, 0};
        PlaceHero(start);
        heroState->moveDirection = {1, 0, 0};
        const int before = hits;
        for (int f = 0; f < 90 && hits == before; ++f) {
            // Set again every frame, so gravity and contacts cannot slow the run or bend it
            // downward before the hit.
            body->SetVelocity({12, 0});
            Frames(1);
        }
        body->SetVelocity({0, 0});
        // Parks the hero away from the boss, so the reaction can run without further contacts.
        PlaceHero({-10, 1.2f, 0});
    }
    EXPECT_TRUE(goblin->isDied);
    EXPECT_EQ(goblin->healthController->currentHealth, 0);
    // Two hits landed but the count is 1: the fatal one does not raise `countHit`.
    EXPECT_EQ(goblin->countHit, 1);
    EXPECT_EQ(hits, 2);
}

}  // namespace
