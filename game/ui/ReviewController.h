#pragma once
#include "game/ui/InAppReview.h"
#include "sdk/review/InAppReviewController.h"

namespace game {

// The SDK's review controller as the rating popup sees it; one is placed in the game scene.
class ReviewController : public sdk::InAppReviewController, public InAppReview {
  public:
    void StartReview() override { sdk::InAppReviewController::StartReview(); }
};

}  // namespace game
