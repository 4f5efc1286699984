#pragma once
#include <string>

#include "game/ui/Screen.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

// A one-line notice that closes itself two seconds after each showing.
class PopupText : public Screen<PopupText> {
  public:
    static constexpr const char* RESOURCE = "PopupText";
    static constexpr float SHOW_SECONDS = 2;

    engine::Ref<engine::Text> messageLabel;
    engine::Ref<engine::Image> bg;

    PopupText* SetText(const std::string& text);
    void Show() override;

  private:
    engine::Routine CloseLater();
};

}  // namespace game
