#include "game/prefabs/ScreenTemplates.h"

#include "game/prefabs/screens/ScreenLayouts.h"

namespace game {

void RegisterScreenTemplates() { RegisterScreenLayouts(); }

}  // namespace game
