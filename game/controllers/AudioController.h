#pragma once
#include <string_view>

namespace game {

// The game's one way to play a sound: applies the player's sound switch, then asks the audio
// manager for the group at full volume with its own pitch.
class AudioController {
  public:
    static void PlaySound(std::string_view soundName);
    // Whether the audio manager has finished loading its groups.
    static bool IsLoaded();
};

}  // namespace game
