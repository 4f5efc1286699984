#pragma once

namespace game {

// Registers every template and both scenes ("Loading", "GamePlay"). Call once before the first frame.
void RegisterGame();

}  // namespace game
