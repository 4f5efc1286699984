#pragma once
#include "game/common/pool/ObjectProvider.h"

namespace game {

// Pool of sparks on a struck shield.
class FxShieldHitProvider : public ProviderOf<FxShieldHitProvider> {};

}  // namespace game
