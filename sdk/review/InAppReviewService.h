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
    bool Requesting() const { return _requesting; }
    bool HasReviewInfo() const { return _hasReviewInfo; }
    void OnDestroy() override;

  private:
    engine::Routine Request();
    engine::Routine Launch();
    void Answer(bool ok);
    static inline InAppReviewService* s_instance = nullptr;
    bool _requesting = false;
    bool _hasReviewInfo = false;
    bool _answered = false;
    bool _answerOk = false;
};

}  // namespace sdk
