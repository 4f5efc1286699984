#pragma once
#include <functional>

#include "game/ui/BaseCanvasController.h"
#include "kit/helpers/DateTime.h"

namespace game {

// The game scene's popup queue, plus the app-open advertisement offered when the player comes back
// after a long enough absence.
class CanvasController : public BaseCanvasController {
public:

    // A component implementing AppOpenAd.
    engine::Ref<engine::Component> aoaPauseGame;
    kit::DateTime startPauseGame;
    // The remote threshold ("seconds_sleep_show_ads") in whole seconds, and the clock: the SDK's,
    // which headless runs keep on the frame clock so a scripted absence lasts as long as it says.
    std::function<int()> secondsSleepShowAds;
    std::function<kit::DateTime()> clock;

    CanvasController();

    void OnApplicationPause(bool paused) override;
};

}  // namespace game
