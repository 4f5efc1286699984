#pragma once
#include "game/common/pool/ObjectProvider.h"

namespace game {

// Pool of the sparkle of a collected coin.
class FxMoneyProvider : public ProviderOf<FxMoneyProvider> {};

}  // namespace game
