/*
 * Checks what the registered boss templates produce, first with the settings as they are and then
 * with deliberately bad ones. The first test instantiates each boss and inspects its parts,
 * animator states and points. The second swaps in a scoped settings text and expects one message
 * for each bad value, while the defaults or the remaining good entries still take effect.
 */
#include "BossFixture.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Resources.h"
#include "game/common/Animation.h"
#include "game/gameplay/miniboss/BombGoblin.h"
#include "game/gameplay/miniboss/Docter.h"
#include "game/gameplay/miniboss/Goblin.h"
#include "game/gameplay/miniboss/Venom.h"
#include "game/prefabs/bosses/BossTemplates.h"
#include "support/ScopedSettings.h"

using namespace bosses_test;

namespace {

class BossTemplatesTest : public BossTest {};

TEST_F(BossTemplatesTest, EveryBossHasItsStatesPointsAndParts) {
    game::BossTemplates::Register();
    // The order matters: `firstOffset` and the `built` indices used after the loop follow it.
    const char* names[] = {game::BossTemplates::GOBLIN, game::BossTemplates::VENOM,
                           game::BossTemplates::DOCTER};
    engine::GameObject* built[3] = {};
    int i = 0;
    for (const char* name : names) {
        engine::GameObject* go = engine::Resources::Instantiate(name, engine::Vec3{10, 2, 0}, {});
        ASSERT_NE(go, nullptr) << name;
        built[i++] = go;
        auto* b = go->GetComponent<game::MiniBossFight>();
        ASSERT_NE(b, nullptr) << name;
        EXPECT_TRUE(go->CompareTag(game::Tag::MiniBoss));
        const int hp = b->healthController->maxHealth;
        // One point for each non-fatal hit at 10 damage: 50 health takes five hits, the last one
        // fatal, so at least four points are needed.
        EXPECT_GE(static_cast<int>(b->points.size()), hp / 10 - 1) << name;
        ASSERT_NE(b->hpBar.Get(), nullptr);
        ASSERT_NE(b->attackArea.Get(), nullptr);
        const auto* animator = go->GetComponent<engine::Animator>();
        ASSERT_NE(animator->controller(), nullptr) << "the mini-boss animator controller loads";
        using A = game::Animation::MiniBoss;
        for (const char* state : {A::Attack, A::Idle, A::Look, A::Hit, A::Jump})
            EXPECT_GE(animator->controller()->FindState(state), 0) << state;
        Frames(1);
        // Points are offsets from where the level placed the boss, and stay there afterwards.
        const float firstOffset[] = {5, 5, 6};
        // `i` was already raised when the boss was stored, so `i - 1` is the current one. For the
        // first boss that gives 10 + 5 = 15.
        EXPECT_NEAR(b->points[0]->transform()->position().x, 10 + firstOffset[i - 1], 1e-3f) << name;
        EXPECT_FALSE(b->points[0]->transform()->IsChildOf(go->transform())) << name;
    }
    auto* goblin = built[0]->GetComponent<game::Goblin>();
    ASSERT_NE(goblin->bomb.Get(), nullptr);
    EXPECT_TRUE(goblin->bomb->IsDeactivate);
    // A mask of zero selects no layer, so the beam would have nothing to stop at.
    EXPECT_FALSE(built[2]->GetComponent<game::Docter>()->layerMask == 0);
}

TEST_F(BossTemplatesTest, ABadSettingIsNamedWithItsPathAndTheDefaultApplies) {
    game::BossTemplates::Register();
    engine::GameObject* go = nullptr;
    {
        testing_support::ScopedSettings scoped(
            "settings/bosses.json",
            R"({"goblin":{"maxHealth":"many","attackArea":{"radius":"far"},"points":[[1,2],"x",[3,4,5]]}})",
            game::BossTemplates::ResetCache);
        go = engine::Resources::Instantiate(game::BossTemplates::GOBLIN, engine::Vec3{10, 2, 0}, {});
        const std::string file = scoped.Dir() + "/settings/bosses.json: ";
        EXPECT_EQ(scoped.Count(file + "goblin.maxHealth: expected an integer"), 1);
        EXPECT_EQ(scoped.Count(file + "goblin.attackArea.radius: expected a number"), 1);
        EXPECT_EQ(scoped.Count(file + "goblin.points[1]: expected [x, y] or [x, y, z]"), 1);
        // The bad entry is dropped, leaving two points, while the default health of 50 asks for 50
        // / 10 - 1 = 4.
        EXPECT_EQ(scoped.Count("fewer points than non-fatal hits"), 1);
        // Exactly the four messages above, so a good value that is reported by mistake fails here
        // too.
        EXPECT_EQ(scoped.logged.size(), 4u);
    }
    auto* b = go->GetComponent<game::MiniBossFight>();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->healthController->maxHealth, 50);
    EXPECT_FLOAT_EQ(b->attackArea->visionRadius, 9);
    ASSERT_EQ(b->points.size(), 2u);
    // The message counts entries as written in the settings, so "x" is points[1] there; once it is
    // dropped, [3,4,5] moves up to index 1. No frame has run yet, so the local position is still
    // the plain offset.
    EXPECT_EQ(b->points[1]->transform()->localPosition(), (engine::Vec3{3, 4, 5}));
}

}  // namespace
