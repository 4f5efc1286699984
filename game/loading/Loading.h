#pragma once
#include "kit/loading/BaseLoading.h"

namespace engine {
class AsyncOperation;
class Slider;
class Text;
}  // namespace engine

namespace game {

class ShowAoaController;

// The first scene: counts the launch, grants the first-launch gifts, loads "GamePlay" in the
// background, sets up the ad formats and consent, and hands over — after offering an app-open
// ad on every launch but the first.
class Loading : public kit::BaseLoading {
public:
    engine::Slider* sliderLoad = nullptr;
    engine::Text* percentText = nullptr;
    engine::GameObject* debug = nullptr;
    ShowAoaController* showAppOpenController = nullptr;
    engine::AsyncOperation* asyncOperation = nullptr;

    void OpenSceneGamePlay();
    // "37%": the fraction times 100, clamped to 0..100, as a whole number.
    static std::string PercentText(float fraction);

    void Awake() override;
    void Start() override;

protected:
    void CheckOpen() override;
    engine::Routine OnStartLoad() override;
    void OnLoadDone() override;
    void OnChangePercent(float percent) override;
    bool ShouldLoadFaster() override;

};

// Registers the loading scene's builder: the SDK root, the loading screen and its layout.
void BuildLoadingScene();

}  // namespace game
