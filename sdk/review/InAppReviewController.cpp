/*
 * Passes the scene's calls on to the shared InAppReviewService, which keeps the review state
 * between them.
 */
#include "sdk/review/InAppReviewController.h"

#include "sdk/review/InAppReviewService.h"

namespace sdk {

void InAppReviewController::Start() {
    InAppReviewService::Instance().Initialize();
}
void InAppReviewController::StartReview() {
    InAppReviewService::Instance().StartReview();
}

}  // namespace sdk
