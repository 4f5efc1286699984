#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/SceneManager.h"
#include "game/common/GameData.h"
#include "game/controllers/GameController.h"
#include "game/gameplay/enemy/normal/NormalEnemy.h"
#include "kit/events/EventDispatcher.h"
#include "support/GameFixture.h"

namespace {

// The shipped level 12 (sword enemies, boxes, a bridge) on the real game scene.
class ListenerLeak : public testing_support::GameFixture {
  protected:
    void Seed() override {
        game::GameData::SetLevel(12);
        game::GameData::SetCountTutorialFinish(3);
    }
    game::GameController& G() { return *game::GameController::Instance(); }
    static game::NormalEnemy* AnyEnemy() {
        std::vector<engine::GameObject*> roots;
        engine::SceneManager::GetActiveScene()->GetRootGameObjects(roots);
        for (engine::GameObject* r : roots)
            if (auto* e = r->GetComponentInChildren<game::NormalEnemy>()) return e;
        return nullptr;
    }
    // Plays a while, optionally destroys an enemy mid-level, and goes home.
    void PlayAndLeave(bool destroyAnEnemy) {
        G().PlayGame();
        Seconds(2);
        if (destroyAnEnemy) {
            game::NormalEnemy* enemy = AnyEnemy();
            ASSERT_NE(enemy, nullptr);
            engine::Destroy(enemy->gameObject());
            Seconds(1);
        }
        G().CancelGame();
        Seconds(1);
    }
};

TEST_F(ListenerLeak, ALevelPlayedAndLeftLeavesNoListenerBehind) {
    StartGameScene();
    Seconds(1);
    // The first round builds the screens that play opens; they stay for later rounds.
    PlayAndLeave(false);
    const int atHome = engine::Subscription::LiveListeners();
    const size_t busAtHome = kit::EventDispatcher::Instance()->ListenerCount(kit::EventID::PlayGame);
    ASSERT_GT(busAtHome, 0u);

    PlayAndLeave(true);
    EXPECT_EQ(engine::Subscription::LiveListeners(), atHome);
    EXPECT_EQ(kit::EventDispatcher::Instance()->ListenerCount(kit::EventID::PlayGame), busAtHome);
    PlayAndLeave(false);
    EXPECT_EQ(engine::Subscription::LiveListeners(), atHome);
}

}  // namespace
