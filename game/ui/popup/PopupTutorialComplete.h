#pragma once
#include "game/ui/Screen.h"

namespace engine {
class Text;
}

namespace game {

// After a tutorial level: names the tutorial just finished; continuing starts the stored level.
class PopupTutorialComplete : public Screen<PopupTutorialComplete> {
  public:
    static constexpr const char* RESOURCE = "PopupTutorialComplete";
    engine::Ref<engine::Text> text;

    void Show() override;
    using BaseBox::Close;
    void Close() override;
};

}  // namespace game
