/*
 * Forwards to the SDK's full-screen promotion, fixing the placement to "home".
 */
#include "game/ads/CrossPromotionCard.h"

#include "sdk/crosspromotion/CrossPromotionFullscreen.h"

namespace game {

engine::GameObject* CrossPromotionCard::Show() {
    return sdk::CrossPromotionFullscreen::Show(PLACEMENT);
}

}  // namespace game
