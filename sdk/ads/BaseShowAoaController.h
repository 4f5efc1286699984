#pragma once
#include <string>

#include "engine/core/Component.h"
#include "sdk/util/Event.h"

namespace sdk {

// Offers an app-open ad; onAdClosed fires when the flow ends, shown or not.
class BaseShowAoaController : public engine::Component {
  public:
    std::string placement_ = "default";
    Event<> onAdClosed;
    static constexpr int64_t MIN_GAP_MS = 1999;  // after the last full-screen ad

    void SetPlacement(std::string placement) { placement_ = std::move(placement); }
    virtual bool ShouldShowAoa() const = 0;
    void ShowIfAvailable();
};

}  // namespace sdk
