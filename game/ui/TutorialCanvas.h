#pragma once
#include <string>
#include <vector>

#include "game/ui/Screen.h"

namespace engine {
class Image;
class Text;
class RectTransform;
}  // namespace engine

namespace game {

class TutorialClip;

// The overlay before and during each tutorial level: a clip with its caption and a tap to start;
// once play starts the panel moves aside and a skip button appears.
class TutorialCanvas : public Screen<TutorialCanvas> {
  public:
    static constexpr const char* RESOURCE = "TutorialCanvas";

    engine::Ref<engine::Image> bg;
    engine::Ref<engine::GameObject> tapToStart;
    std::vector<std::string> tutorialText;
    engine::Ref<engine::Text> description;
    std::vector<std::string> videoTutorial;  // clip names, by tutorial number
    std::string videoClip;                   // the clip the player holds
    engine::Ref<engine::Text> videoLabel;    // names the clip in the video frame, when it has a label
    engine::Ref<TutorialClip> videoPlayer;   // plays the clip in the video frame
    engine::Ref<engine::RectTransform> tutorialContent;
    engine::Ref<engine::RectTransform> pointStart, pointEnd;
    engine::Ref<engine::GameObject> skipButton;
    bool isSkip = false;

    static constexpr float MOVE_DURATION = 0.5f;

    void Show() override;
    void PlayGame();
    void Skip();
};

}  // namespace game
