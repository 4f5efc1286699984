#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/input/InputSystem.h"
#include "engine/ui/UiPath.h"
#include "game/common/GamePlayData.h"
#include "kit/events/EventDispatcher.h"
#include "support/GameFixture.h"

namespace game {
class GameController;
class ElementSkin;
}  // namespace game

namespace screens_test {

// What the scripted ad controllers and notices did, and what the next video reports.
struct AdScript {
    bool nextRewarded = true;
    std::vector<std::string> rewardedShows;  // placements
    int interstitialShows = 0;
    std::vector<std::string> notices;
    std::vector<std::string> sounds;
    std::vector<kit::EventID> posts;
};
AdScript& Ads();

// The game scene on a fresh store with the real screens, pointer input at 1080×1920, scripted ad
// controllers on every ad button, and level templates holding stand-in enemies (normal levels
// `enemies`, tutorial levels one each).
class ScreenFlow : public testing_support::GameFixture {
  protected:
    void SetUp() override;
    void TearDown() override;
    void Seed() override;

    // Waits out any fade, then presses and releases at the element's centre as a finger would.
    void Tap(const std::string& path);
    void TapObject(engine::GameObject* go);
    void Post(kit::EventID id, kit::EventParam p = {});
    void KillAll();
    int Posted(kit::EventID id) const;
    bool Up(const char* screen) const;
    std::string TextOf(const std::string& path) const;
    std::string Notice() const;  // the text notice on screen
    game::GameController& G();

    int level = 1;
    int tutorialsDone = 0;
    int money = 0;
    int enemies = 2;
};

}  // namespace screens_test
