#pragma once

namespace game {

// Bare screen templates ("HomeCanvas", "PopupWin", …): the screen object with its class, inactive
// until shown. The laid-out screens replace these factories.
void RegisterScreenTemplates();

}  // namespace game
