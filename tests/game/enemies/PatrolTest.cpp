#include <cmath>
#include <vector>

#include "NormalEnemyFixture.h"
#include "game/common/Animation.h"
#include "game/gameplay/enemy/normal/MoveEnemy.h"
#include "game/gameplay/enemy/normal/SwordNormalEnemy.h"

using namespace engine;
using namespace enemies_test;

namespace {

class PatrolTest : public NormalEnemyTest {
  protected:
    game::SwordNormalEnemy* enemy = nullptr;
    game::MoveEnemy* move = nullptr;
    std::vector<int> arrivals, departures;

    GameObject* Point(Vec3 at) {
        GameObject* p = GameObject::Create("Point");
        p->transform()->SetPosition(at);
        return p;
    }
    void Build(std::vector<game::NodeData> nodes, Vec3 at = {0, 0, 0}) {
        BuildHero({100, 100, 0});
        GameObject* go = EnemyBody("Sword", at);
        enemy = Wire<game::SwordNormalEnemy>(go);
        enemy->attackArea = Area(go, "Attack", 1);
        enemy->feelArea = Area(go, "Feel", 3);
        enemy->detectArea = Area(go, "Detect", 2);
        move = go->AddComponent<game::MoveEnemy>();
        move->normalEnemy = enemy;
        move->animController = enemy->animController.Get();
        move->listNodeData = std::move(nodes);
        move->SetEnabled(false);
        enemy->moveEnemy = move;
        enemy->isMovable = true;
        move->OnMoveToPointEnd.AddListener(move, [this](int i) { arrivals.push_back(i); });
        move->OnMoveToPointStart.AddListener(move, [this](int i) { departures.push_back(i); });
        go->SetActive(true);  // the kind switches its patrol on
        rt->Frames(1, Time::fixedDeltaTime);
    }
    // The turn clip's closing event.
    void FinishTurn() { move->OnMessage("RoundRotation", {}); }
};

TEST_F(PatrolTest, LegsRampUpSlowDownTurnAndStartAtTheSpeedTheLastEnded) {
    Build({{Point({3, 0, 0}), 0.5f}, {Point({-1, 0, 0}), 0}});
    EXPECT_EQ(enemy->animController->CurrentAnim(), game::Animation::Enemy::Walk);
    float peak = 0;
    while (arrivals.empty() && Time::time() < 10) {
        Step(Time::fixedDeltaTime);
        peak = std::fmax(peak, move->speed);
        EXPECT_FLOAT_EQ(enemy->transform()->position().z, 0.0f);
    }
    ASSERT_EQ(arrivals, std::vector<int>{0});
    EXPECT_FLOAT_EQ(peak, 1.0f);            // cruising speed reached on a 3-unit leg
    EXPECT_NEAR(move->speed, 0.2f, 1e-4f);  // approach speed at the point
    EXPECT_NEAR(enemy->transform()->position().x, 3, 0.011f);
    EXPECT_TRUE(move->isTurn);
    EXPECT_EQ(enemy->animController->CurrentAnim(), game::Animation::Enemy::Walk_Turn);

    // The delay passes but the turn still plays: it stays.
    Step(1);
    EXPECT_TRUE(departures.empty());
    enemy->animController->EventFlipFace();
    enemy->animController->EventFlipBody();
    EXPECT_FLOAT_EQ(enemy->attackArea->direction.x, -1.0f);  // the cone turned with the body
    FinishTurn();
    Step(0.4);
    ASSERT_EQ(departures, std::vector<int>{1});
    EXPECT_EQ(arrivals.size(), 1u);
    EXPECT_NEAR(enemy->transform()->eulerAngles().y, 270, 0.5f);
    EXPECT_EQ(enemy->animController->CurrentAnim(), game::Animation::Enemy::Walk);
    EXPECT_GE(move->speed, 0.2f);  // not reset at the point
}

TEST_F(PatrolTest, ArrivalIsJudgedOnXAloneAndReEnablingReportsItAgain) {
    // A point straight above: reached at once, and the enemy never climbs to it.
    Build({{Point({0, 5, 0}), 0.1f}});
    Step(0.1);
    EXPECT_EQ(arrivals, std::vector<int>{0});
    EXPECT_NEAR(enemy->transform()->position().y, 0, 1e-5f);

    enemy->SetCanAttack(false);
    move->SetEnabled(false);
    FinishTurn();
    move->SetEnabled(true);
    Step(0.05);
    EXPECT_EQ(arrivals, (std::vector<int>{0, 0}));
    EXPECT_TRUE(move->isTurn);
    // One point: after the delay it leaves for the same point and arrives again at once.
    FinishTurn();
    Step(0.3);
    EXPECT_EQ(departures, std::vector<int>{0});
    EXPECT_EQ(arrivals.size(), 3u);
    EXPECT_EQ(move->indexPoint, 1);
}

TEST_F(PatrolTest, AnEmptyListDoesNothing) {
    Build({});
    Step(0.5);
    EXPECT_TRUE(arrivals.empty());
    EXPECT_EQ(move->Target(), nullptr);
    EXPECT_FLOAT_EQ(enemy->transform()->position().x, 0.0f);
}

}  // namespace
