#pragma once
#include "game/common/pool/ObjectProvider.h"

namespace game {

// Pool of sparks where something hits a box, crate or axe.
class FxHitObjectProvider : public ProviderOf<FxHitObjectProvider> {};

}  // namespace game
