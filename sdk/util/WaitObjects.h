#pragma once
#include "engine/core/Routine.h"

namespace sdk {

// The SDK's shared real-time waits.
class WaitObjects {
  public:
    static const engine::WaitForSecondsRealtime& WaitForOneSecond();
};

}  // namespace sdk
