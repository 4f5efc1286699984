#pragma once

namespace game {

// The laid-out templates of the home screen, the HUD, the tutorial overlay, the skin shop and the
// result popups, registered under their resource names (replacing any bare ones).
void RegisterScreenLayouts();

// One file per group of screens.
void RegisterPlayScreens();
void RegisterResultPopups();
void RegisterSkinShop();
void RegisterPausePopup();

}  // namespace game
