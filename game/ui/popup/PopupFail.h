#pragma once
#include <string>
#include <vector>

#include "game/common/GamePlayData.h"
#include "game/ui/Screen.h"

namespace engine {
class Image;
class Text;
class Transform;
}  // namespace engine
namespace sdk {
class BaseShowRewardedController;
}

namespace game {

// After the first death of a normal level: the kills so far and one revive for a rewarded video.
class PopupFail : public Screen<PopupFail> {
  public:
    static constexpr const char* RESOURCE = "PopupFail";

    engine::Ref<engine::Text> textTitle;  // names the cause of death
    engine::Ref<engine::Text> textLevel;
    engine::Ref<engine::GameObject> btnRevive;
    engine::Ref<sdk::BaseShowRewardedController> rewardAd;                   // on btnRevive
    engine::Ref<engine::GameObject> progress;                                // parent of the markers
    engine::Image* (*elementProgress)(engine::Transform* parent) = nullptr;  // builds one marker
    std::string enemyLive = "circle_enemy_live", enemyDied = "circle_enemy_died";
    std::vector<engine::Ref<engine::Image>> listElement;
    GamePlayData gamePlayData;

    PopupFail* SetData(const GamePlayData& data);
    // The title's string-table key for a death cause ("Fall", "Gun", …).
    static const char* TitleKey(const std::optional<std::string>& method);
    void Show() override;
    void OnClickRevive();
    void OnRewardFinish(bool success);
    void ClickNoThanks();
};

}  // namespace game
