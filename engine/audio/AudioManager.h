#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioBackend;
class AudioStream;

// Sounds by group name. A group holds one or more clip variations with its own volume and pitch;
// playing a group picks a variation (never the same one twice running when there are several).
// A name that is not a group plays nothing.
class AudioManager {
  public:
    struct Group {
        std::vector<int> clips;  // backend clip ids
        float volume = 1;
        float pitch = 1;
        int last = -1;
    };

    // Takes the backend; the current groups are dropped (their clips belong to the old one).
    static void SetBackend(std::unique_ptr<AudioBackend> backend);
    static AudioBackend* Backend();

    // Every sub-folder of `root` becomes a group of its .wav files (sorted by name). Returns the
    // number of groups loaded; a missing folder is reported and loads none.
    static int LoadFolder(const std::string& root);
    // False when no clip of the list could be loaded.
    static bool AddGroup(const std::string& name, const std::vector<std::string>& clipPaths, float volume = 1,
                         float pitch = 1);
    static bool HasGroup(std::string_view name);
    static const Group* FindGroup(std::string_view name);
    static size_t GroupCount();
    // True once LoadFolder has run.
    static bool IsLoaded();

    // Plays `group` once at `volumePercent` of its volume; pitch < 0 keeps the group's own.
    static bool PlaySound(std::string_view group, float volumePercent = 100, float pitch = -1);

    // Lowers every sound played from now on to `factor` of its volume (1 restores); a full-screen
    // advertisement ducks the game. Music players read DuckVolume() to follow.
    static void SetDuck(float factor);
    static float DuckVolume();

    // Sees every sound that played (the sim trace).
    using PlayObserver = void (*)(std::string_view group, int variation);
    static void SetPlayObserver(PlayObserver observer);

    static void Clear();

    // Streams (a video's sound) go to the current backend and follow it when it changes.
    static void AttachStream(AudioStream* stream);
    static void DetachStream(AudioStream* stream);
    static int OutputRate();
    // The game's sound switch, for streams to follow (clips are gated where they are played).
    static void SetSoundEnabled(bool enabled);
    static bool SoundEnabled();

    // Background music: one looping track. It plays while enabled and not paused; ducking lowers
    // it (an ad, a video), pausing holds it (the game paused or sent to the background). Asking for
    // the track already playing keeps it going from where it is.
    static constexpr float MUSIC_VOLUME = 0.5f;
    static constexpr float DUCKED_VOLUME = 0.12f;
    static void PlayMusic(const std::string& path);
    static void StopMusic();
    static void SetMusicEnabled(bool enabled);
    static void SetMusicDucked(bool ducked);
    static void SetMusicPaused(bool paused);
    static const std::string& CurrentMusic();
    // True while a track is chosen, enabled and not paused: what the player hears.
    static bool MusicAudible();
    static float MusicVolume();
};

}  // namespace engine
