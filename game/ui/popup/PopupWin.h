#pragma once
#include <functional>
#include <string>

#include "game/common/GamePlayData.h"
#include "game/ui/Screen.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
namespace sdk {
class BaseShowRewardedController;
}

namespace game {

// The win popup: the coins (90, or 450 after a rewarded video) and the progress towards the skin
// of the level range just played.
class PopupWin : public Screen<PopupWin> {
  public:
    static constexpr const char* RESOURCE = "PopupWin";
    static constexpr int REWARD = 90;
    static constexpr int REWARD_VIDEO = 450;

    engine::Ref<engine::Text> textLevel;
    engine::Ref<engine::GameObject> groupProgress;
    engine::Ref<engine::Image> iconCharacter;
    engine::Ref<engine::Text> textProgress;
    engine::Ref<engine::Image> fillProgress;
    engine::Ref<sdk::BaseShowRewardedController> rewardAd;
    GamePlayData gamePlayData;

    PopupWin* SetData(const GamePlayData& data) {
        gamePlayData = data;
        return this;
    }
    void Show() override;
    void OnClickNoThanks();
    void OnClickReward();
    void OnRewardFinish(bool success);
    // Skin progress p in 0..1 for a level inside [levelToShow, levelToUnlock]; p = 0 counts as 1.
    static float Progress(int level, int levelToShow, int levelToUnlock);

  private:
    void BackToHome();
};

}  // namespace game
