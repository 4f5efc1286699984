#pragma once

namespace game {

// What the rating popup needs of the platform's in-app review controller.
class InAppReview {
  public:
    virtual ~InAppReview() = default;
    virtual void StartReview() = 0;
};

}  // namespace game
