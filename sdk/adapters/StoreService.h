#pragma once
#include <functional>
#include <memory>

namespace sdk {

// The app store's in-app update and review services.
class StoreService {
  public:
    virtual ~StoreService() = default;
    virtual void RequestUpdateInfo(std::function<void(bool ok, bool updateAvailable)> done) = 0;
    // `done(ended)`: the update flow returned to the app (an immediate update that returns failed).
    virtual void StartImmediateUpdate(std::function<void(bool ended)> done) = 0;
    virtual void RequestReviewFlow(std::function<void(bool ok)> done) = 0;
    virtual void LaunchReviewFlow(std::function<void(bool ok)> done) = 0;
    // The app's store page ("market://details?id=<package>").
    virtual void OpenStorePage() = 0;

    // The store in use (default: the local one).
    static StoreService& Current();
    static void SetCurrent(std::unique_ptr<StoreService> store);
};

}  // namespace sdk
