#pragma once
#include "kit/debug/HBDebug.h"

namespace sdk {

// The SDK logs through the kit's facade (the SDK builds on the kit).
using HDebug = kit::HBDebug;

}  // namespace sdk
