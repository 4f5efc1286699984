#pragma once
#include "game/common/pool/ObjectProvider.h"

namespace game {

// Pool of bomb blasts.
class FxBombProvider : public ProviderOf<FxBombProvider> {};

}  // namespace game
