#pragma once
#include "game/common/pool/ObjectProvider.h"

namespace game {

// Pool of the web mark at the end of the hero's line.
class FxSpiderWebProvider : public ProviderOf<FxSpiderWebProvider> {};

}  // namespace game
