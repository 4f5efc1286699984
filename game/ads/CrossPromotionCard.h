#pragma once

namespace engine {
class GameObject;
}

namespace game {

// The maker's promoted app as a full-screen ad over the home screen (sdk::CrossPromotionFullscreen):
// its video with the title and the call-to-action button, closable at once.
struct CrossPromotionCard {
    static constexpr const char* PLACEMENT = "home";
    // Shows the card (a second call returns the one already up); null while another full-screen
    // ad is up.
    static engine::GameObject* Show();
};

}  // namespace game
