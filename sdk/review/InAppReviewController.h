#pragma once
#include "engine/core/Component.h"

namespace sdk {

// Placed in a scene; prepares a review at its first frame so StartReview opens it quickly.
class InAppReviewController : public engine::Component {
  public:
    void Start() override;
    void StartReview();
};

}  // namespace sdk
