#pragma once

namespace engine {
class GameObject;
}

namespace game {

// The maker's promoted app over the current screen: a 9:16 card playing its video with the title
// and the call-to-action button (sdk::HBTVideoAdController), on a canvas of its own.
struct CrossPromotionCard {
    static constexpr const char* CANVAS = "CrossPromoCanvas";
    static constexpr int SORTING_ORDER = 20000;  // above the screens, under the ad overlay
    // Shows the card (once: a second call returns the one already up).
    static engine::GameObject* Show();
};

}  // namespace game
