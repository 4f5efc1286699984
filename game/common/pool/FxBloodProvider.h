#pragma once
#include "game/common/pool/ObjectProvider.h"

namespace game {

// Pool of blood splashes where the hero strikes an enemy.
class FxBloodProvider : public ProviderOf<FxBloodProvider> {};

}  // namespace game
