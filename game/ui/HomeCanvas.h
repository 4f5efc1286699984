#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "game/ui/Screen.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class ShowInterstitialController;
class ToolLevel;

// The home screen: the level label, the progress row of the current group of five levels with
// its preview picture, and the way into play, the settings and the skin shop.
class HomeCanvas : public Screen<HomeCanvas> {
  public:
    static constexpr const char* RESOURCE = "HomeCanvas";
    static HomeCanvas* Instance() { return s_instance.Get(); }

    std::vector<engine::Ref<engine::Image>> levelElements;
    std::vector<std::string> listSpritePreviewLevel;
    engine::Ref<engine::Text> textLevel;
    engine::Ref<ToolLevel> tool;
    engine::Ref<ShowInterstitialController> interPlayGame;
    engine::Ref<engine::Image> previewLevel;
    std::vector<engine::Color> listColorPreviewLevel;  // tint of each preview picture

    void OnTapToStart();
    void PlayGame();
    void OpenSetting();
    void OpenSkin();
    void OpenCrossPromotion();

    // The progress row's maths: the level the row is drawn for, the first level of its group,
    // the preview entry and a marker's colour.
    static int RowLevel(int level);
    static int GroupStart(int rowLevel);
    static int PreviewIndex(int groupStart, int count);
    static engine::Color MarkerColor(int markerLevel, int rowLevel);

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

  private:
    void Refresh();
    static inline engine::Ref<HomeCanvas> s_instance;
};

}  // namespace game
