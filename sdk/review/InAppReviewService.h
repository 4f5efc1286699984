#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace sdk {

// Runs the store's in-app review flow, falling back to the store page.
class InAppReviewService : public engine::Component {
  public:
    // Created on first use on a scene object of its own that survives scene changes.
    static InAppReviewService& Instance();
    void Initialize();
    void StartReview();
    bool Requesting() const { return requesting_; }
    bool HasReviewInfo() const { return hasReviewInfo_; }
    void OnDestroy() override;

  private:
    engine::Routine Request();
    engine::Routine Launch();
    void Answer(bool ok);
    static inline InAppReviewService* s_instance = nullptr;
    bool requesting_ = false;
    bool hasReviewInfo_ = false;
    bool answered_ = false;
    bool answerOk_ = false;
};

}  // namespace sdk
