/*
 * Keeps the process-wide sound state over one replaceable backend: groups of clip variations, one
 * music track and the attached streams. Loading turns files into ids that mean something only to
 * the backend that gave them, so a swap drops groups and music tracks while the streams move
 * across. Playing a group goes from name lookup to variation, then volume, then backend and
 * observer. For music the wish is stored first, and ApplyMusic brings the backend in line with it.
 */
#include "engine/audio/AudioManager.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <system_error>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
std::unique_ptr<AudioBackend> s_backend;
std::map<std::string, AudioManager::Group, std::less<>> s_groups;
AudioManager::PlayObserver s_observer = nullptr;
float s_duck = 1;
bool s_soundEnabled = true;
std::vector<AudioStream*> s_streams;
bool s_loaded = false;
uint64_t s_rng = 0x9E3779B97F4A7C15ull;  // own stream: sound never shifts the game's randomness

void ForgetMusicTracks();

// Needs at least one clip, which AddGroup ensures. Once something has played, it draws from n - 1
// values and steps over the last pick: with 3 clips and last 1, a draw of 0 stays 0 and a draw of
// 1 becomes 2. A single clip returns early, as n - 1 would then be a zero divisor.
int PickVariation(AudioManager::Group& g) {
    const int n = static_cast<int>(g.clips.size());
    if (n == 1) return 0;
    // Xorshift keeps a nonzero state nonzero, so the seed must not be 0. The seed is fixed, so the
    // same sequence of plays picks the same variations in each run.
    s_rng ^= s_rng << 13;
    s_rng ^= s_rng >> 7;
    s_rng ^= s_rng << 17;
    if (g.last < 0) return static_cast<int>(s_rng % static_cast<uint64_t>(n));
    const int v = static_cast<int>(s_rng % static_cast<uint64_t>(n - 1));
    return v >= g.last ? v + 1 : v;  // never the one just played
}
}  // namespace

void AudioManager::SetBackend(std::unique_ptr<AudioBackend> backend) {
    s_groups.clear();
    s_loaded = false;
    // Runs while the old backend is still in place, so that its music gets stopped. The assignment
    // below destroys that backend, which is why the streams are detached before it.
    ForgetMusicTracks();
    if (s_backend)
        for (AudioStream* st : s_streams) s_backend->DetachStream(st);
    s_backend = std::move(backend);
    if (s_backend)
        for (AudioStream* st : s_streams) s_backend->AttachStream(st);
}

void AudioManager::AttachStream(AudioStream* stream) {
    if (!stream || std::find(s_streams.begin(), s_streams.end(), stream) != s_streams.end()) return;
    s_streams.push_back(stream);
    Backend()->AttachStream(stream);
}

void AudioManager::DetachStream(AudioStream* stream) {
    auto it = std::find(s_streams.begin(), s_streams.end(), stream);
    if (it == s_streams.end()) return;
    s_streams.erase(it);
    if (s_backend) s_backend->DetachStream(stream);
}

int AudioManager::OutputRate() {
    return Backend()->OutputRate();
}

void AudioManager::SetSoundEnabled(bool enabled) {
    s_soundEnabled = enabled;
}

bool AudioManager::SoundEnabled() {
    return s_soundEnabled;
}

AudioBackend* AudioManager::Backend() {
    if (!s_backend) s_backend = std::make_unique<NullAudioBackend>();
    return s_backend.get();
}

int AudioManager::LoadFolder(const std::string& root) {
    std::error_code ec;
    if (!fs::is_directory(root, ec)) {
        Log::Error("Audio: no sound folder at " + root);
        s_loaded = true;
        return 0;
    }
    std::vector<fs::path> groups;
    for (const auto& e : fs::directory_iterator(root, ec))
        if (e.is_directory(ec)) groups.push_back(e.path());
    std::sort(groups.begin(), groups.end());
    int loaded = 0;
    for (const auto& dir : groups) {
        std::vector<std::string> clips;
        for (const auto& e : fs::directory_iterator(dir, ec))
            if (e.is_regular_file(ec) && e.path().extension() == ".wav") clips.push_back(e.path().string());
        // Directory order is unspecified; sorting keeps the variation numbers that the observer
        // sees the same from run to run.
        std::sort(clips.begin(), clips.end());
        if (clips.empty()) {
            Log::Warning("WARNING: Audio: sound group folder " + dir.string() + " has no .wav files");
            continue;
        }
        loaded += AddGroup(dir.filename().string(), clips) ? 1 : 0;
    }
    s_loaded = true;
    return loaded;
}

bool AudioManager::AddGroup(const std::string& name, const std::vector<std::string>& clipPaths, float volume,
                            float pitch) {
    Group g;
    g.volume = volume;
    g.pitch = pitch;
    for (const auto& path : clipPaths)
        if (const int id = Backend()->Load(path); id >= 0) g.clips.push_back(id);
    // Returning before the assignment leaves an existing group of that name as it was. A success
    // replaces it whole, so its last pick starts again at -1.
    if (g.clips.empty()) return false;
    s_groups[name] = std::move(g);
    return true;
}

bool AudioManager::HasGroup(std::string_view name) {
    return s_groups.find(name) != s_groups.end();
}

const AudioManager::Group* AudioManager::FindGroup(std::string_view name) {
    auto it = s_groups.find(name);
    return it == s_groups.end() ? nullptr : &it->second;
}

size_t AudioManager::GroupCount() {
    return s_groups.size();
}

bool AudioManager::IsLoaded() {
    return s_loaded;
}

bool AudioManager::PlaySound(std::string_view group, float volumePercent, float pitch) {
    auto it = s_groups.find(group);
    if (it == s_groups.end()) return false;
    Group& g = it->second;
    const int v = PickVariation(g);
    g.last = v;
    // A group volume of 0.8 at 50 percent with a duck of 0.5 gives 0.8 * 50 / 100 * 0.5 = 0.2.
    Backend()->Play(g.clips[static_cast<size_t>(v)], g.volume * volumePercent / 100.0f * s_duck,
                    pitch < 0 ? g.pitch : pitch);
    if (s_observer) s_observer(it->first, v);
    return true;
}

void AudioManager::SetDuck(float factor) {
    s_duck = factor < 0 ? 0 : factor > 1 ? 1 : factor;
}

float AudioManager::DuckVolume() {
    return s_duck;
}

void AudioManager::SetPlayObserver(PlayObserver observer) {
    s_observer = observer;
}

void AudioManager::Clear() {
    s_groups.clear();
    s_loaded = false;
}

namespace {
struct Music {
    std::string path;
    std::map<std::string, int, std::less<>> tracks;  // loaded once per backend
    int playing = -1;                                // the backend's track now started, or -1
    bool enabled = true, ducked = false, paused = false;
};
Music& M() {
    static Music m;
    return m;
}
}  // namespace

namespace {
// The chosen path and the switches stay, so the next ApplyMusic loads the track afresh and gets an
// id from the backend then in place.
void ForgetMusicTracks() {
    if (M().playing >= 0 && s_backend) s_backend->StopMusic();
    M().tracks.clear();
    M().playing = -1;
}
void ApplyMusic() {
    Music& m = M();
    AudioBackend* b = AudioManager::Backend();
    // Switching music off stops the track rather than holding it, so switching it on again starts
    // the track anew; the path and its cached id are kept.
    if (!m.enabled || m.path.empty()) {
        if (m.playing >= 0) b->StopMusic();
        m.playing = -1;
        return;
    }
    int id = -1;
    if (auto it = m.tracks.find(m.path); it != m.tracks.end()) {
        id = it->second;
    } else {
        id = b->LoadMusic(m.path);
        // A failed load is stored as -1 too, so a bad file is tried once per backend and not at
        // every call.
        m.tracks.emplace(m.path, id);
    }
    if (id < 0) {
        // The asked-for track cannot play: silence, not the previous track going on.
        if (m.playing >= 0) b->StopMusic();
        m.playing = -1;
        return;
    }
    if (m.playing != id) {
        b->PlayMusic(id, AudioManager::MusicVolume());
        m.playing = id;
    }
    // Needed for a track that simply goes on, since only a new one got its volume above. The pause
    // comes after the start, so a track chosen while paused is held at once.
    b->SetMusicVolume(AudioManager::MusicVolume());
    b->PauseMusic(m.paused);
}
}  // namespace

void AudioManager::PlayMusic(const std::string& path) {
    M().path = path;
    ApplyMusic();
}

void AudioManager::StopMusic() {
    M().path.clear();
    ApplyMusic();
}

void AudioManager::SetMusicEnabled(bool enabled) {
    M().enabled = enabled;
    ApplyMusic();
}

void AudioManager::SetMusicDucked(bool ducked) {
    M().ducked = ducked;
    if (M().playing >= 0) Backend()->SetMusicVolume(MusicVolume());
}

void AudioManager::SetMusicPaused(bool paused) {
    M().paused = paused;
    if (M().playing >= 0) Backend()->PauseMusic(paused);
}

// The path asked for, even when music is off or the file failed to load.
const std::string& AudioManager::CurrentMusic() {
    return M().path;
}

bool AudioManager::MusicAudible() {
    const Music& m = M();
    return m.enabled && !m.paused && m.playing >= 0;
}

float AudioManager::MusicVolume() {
    return M().ducked ? DUCKED_VOLUME : MUSIC_VOLUME;
}

}  // namespace engine
