#pragma once
#include <string>
#include <string_view>

namespace game {

// The game's one way to play a sound: applies the player's sound switch, then asks the audio
// manager for the group at full volume with its own pitch.
class AudioController {
  public:
    static void PlaySound(std::string_view soundName);
    // Whether the audio manager has finished loading its groups.
    static bool IsLoaded();

    // The level's music (a path under content/), heard while the player's music switch is on.
    static void PlayMusic(const std::string& contentPath);
    // The music switch: stored under "MusicOn" and applied at once.
    static void SetMusicOn(bool on);
    // Hooks for whatever takes the screen or the speakers (an ad, a video): lowers the music while
    // true. Pausing the game holds the music by itself (ControllerTimeScale).
    static void DuckMusic(bool ducked);
};

}  // namespace game
