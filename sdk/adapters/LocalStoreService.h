#pragma once
#include "sdk/adapters/StoreService.h"

namespace sdk {

// A desktop build has no in-app update or review: updates and reviews open the store page
// through the platform's URL opener.
class LocalStoreService : public StoreService {
  public:
    void RequestUpdateInfo(std::function<void(bool, bool)> done) override;
    void StartImmediateUpdate(std::function<void(bool)> done) override;
    void RequestReviewFlow(std::function<void(bool)> done) override;
    void LaunchReviewFlow(std::function<void(bool)> done) override;
    void OpenStorePage() override;
};

}  // namespace sdk
