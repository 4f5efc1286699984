#pragma once
#include <array>
#include <string>

#include "engine/math/Color.h"
#include "game/ui/Screen.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

namespace game {

// Five stars and a submit button; five stars hand over to the platform's in-app review. Either
// button marks the rating as done, so the popup is offered once.
class PopupRate : public Screen<PopupRate> {
  public:
    static constexpr const char* RESOURCE = "PopupRate";

    struct Picture {
        std::string sprite;
        engine::Color tint;
    };

    engine::Ref<engine::Component> inAppReviewController;  // implements InAppReview
    engine::Ref<engine::GameObject> stars;
    engine::Ref<engine::Button> btnSubmit;
    Picture starDark{"round_star", {0.30f, 0.33f, 0.45f, 1}};
    Picture starLight{"round_star", {1.0f, 0.78f, 0.18f, 1}};
    std::array<engine::Ref<engine::Button>, 5> buttonsStar;
    std::array<engine::Ref<engine::Image>, 5> imagesStar;
    int rate = 0;

    void OnEnable() override;
    void ClickStar(int i);
    void Submit();
    void Close() override;
    using BaseBox::Close;

  private:
    void SetPicture(engine::Image* image, const Picture& p);
    std::array<bool, 5> wired_{};
};

}  // namespace game
