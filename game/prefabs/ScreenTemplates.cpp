/*
 * Registers the screen layouts first, then the popup templates.
 */
#include "game/prefabs/ScreenTemplates.h"

#include "game/prefabs/screens/ScreenLayouts.h"
#include "game/prefabs/ui/PopupTemplates.h"

namespace game {

void RegisterScreenTemplates() {
    RegisterScreenLayouts();
    RegisterPopupTemplates();
}

}  // namespace game
