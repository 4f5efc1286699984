#pragma once

namespace game {

// The laid-out templates of the settings, rating, no-internet and text-notice popups.
void RegisterPopupTemplates();

}  // namespace game
