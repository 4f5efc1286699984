#pragma once
#include "game/common/pool/ObjectProvider.h"

namespace game {

// Pool of the hit effect of the venom boss.
class FxVenomHiyProvider : public ProviderOf<FxVenomHiyProvider> {};

}  // namespace game
