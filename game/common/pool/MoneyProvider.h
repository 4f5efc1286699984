#pragma once
#include "game/common/pool/ObjectProvider.h"

namespace game {

// Pool of coins dropped by broken boxes.
class MoneyProvider : public ProviderOf<MoneyProvider> {};

}  // namespace game
