#pragma once
#include "game/common/pool/ObjectProvider.h"

namespace game {

// Pool of the burst at an enemy's death.
class FxHitProvider : public ProviderOf<FxHitProvider> {};

}  // namespace game
