#pragma once
#include <functional>

#include "game/ui/BaseCanvasController.h"
#include "kit/helpers/DateTime.h"

namespace game {

// The game scene's popup queue, plus the app-open advertisement offered when the player comes back
// after a long enough absence.
class CanvasController : public BaseCanvasController {
public:
    // Used while no remote value source is plugged in.
    static constexpr int DEFAULT_SECONDS_SLEEP_SHOW_ADS = 10;

    // A component implementing AppOpenAd.
    engine::Ref<engine::Component> aoaPauseGame;
    kit::DateTime startPauseGame;
    // The remote threshold in whole seconds; the local clock. Both replaceable for the composition.
    std::function<int()> secondsSleepShowAds = [] { return DEFAULT_SECONDS_SLEEP_SHOW_ADS; };
    std::function<kit::DateTime()> clock = [] { return kit::DateTime::Now(); };

    void OnApplicationPause(bool paused) override;
};

}  // namespace game
