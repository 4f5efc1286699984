#pragma once
#include <string>

#include "engine/core/Component.h"
#include "sdk/util/Event.h"

namespace sdk {

// Offers an app-open ad; _onAdClosed fires when the flow ends, shown or not.
class BaseShowAoaController : public engine::Component {
  public:
    std::string _placement = "default";
    Event<> _onAdClosed;
    static constexpr int64_t MIN_GAP_MS = 1999;  // after the last full-screen ad

    void SetPlacement(std::string placement) { _placement = std::move(placement); }
    virtual bool ShouldShowAoa() const = 0;
    void ShowIfAvailable();
};

}  // namespace sdk
