#include "engine/audio/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <string>

#include "engine/audio/AudioStream.h"
#include "engine/core/Log.h"

#ifndef __EMSCRIPTEN__
#include "engine/platform/SharedLibrary.h"
#endif

namespace engine {

namespace {

// SDL_mixer (and the ~14 codec libraries only it pulls in) is opened when the first sound device
// is, not at start: the headless game the level solver forks by the thousand never plays a sound,
// and a process with fewer mappings forks and exits faster. The browser build links it statically.
// clang-format off
#define WEBLINE_MIXER_FUNCTIONS(X)                                                         \
    X(OpenAudio) X(CloseAudio) X(AllocateChannels) X(Init) X(Quit) X(QuerySpec)           \
    X(SetPostMix) X(HaltChannel) X(HaltMusic) X(LoadWAV) X(FreeChunk) X(VolumeChunk)      \
    X(PlayChannel) X(LoadMUS) X(FreeMusic) X(PlayMusic) X(VolumeMusic) X(PauseMusic)      \
    X(ResumeMusic)
// clang-format on

struct MixerApi {
#define WEBLINE_MIXER_MEMBER(name) decltype(&::Mix_##name) name = nullptr;
    WEBLINE_MIXER_FUNCTIONS(WEBLINE_MIXER_MEMBER)
#undef WEBLINE_MIXER_MEMBER
    bool loaded = false;
    bool reported = false;  // the missing library is logged once, not at every device
    std::string error;
};

#define WEBLINE_STRINGIFY(x) #x
#define WEBLINE_MIXER_SONAME(major) "libSDL2_mixer-" WEBLINE_STRINGIFY(major) ".0.so.0"
// The version the headers describe: another major version has another binary layout.
constexpr const char* MIXER_SONAME = WEBLINE_MIXER_SONAME(SDL_MIXER_MAJOR_VERSION);
#undef WEBLINE_MIXER_SONAME
#undef WEBLINE_STRINGIFY

MixerApi LoadMixer([[maybe_unused]] const std::string& soname) {
    MixerApi t;
#ifdef __EMSCRIPTEN__
#define WEBLINE_MIXER_BIND(name) t.name = &::Mix_##name;
    WEBLINE_MIXER_FUNCTIONS(WEBLINE_MIXER_BIND)
#undef WEBLINE_MIXER_BIND
#else
    // Its own dependency on SDL resolves to the SDL this program already runs.
    void* lib = OpenLibrary(soname, "the sound mixer library", t.error);
    if (!lib) return t;
#define WEBLINE_MIXER_BIND(name)          \
    if (!Bind(lib, "Mix_" #name, t.name)) \
        return MixerApi{.error = soname + " lacks Mix_" #name ", which this build uses"};
    WEBLINE_MIXER_FUNCTIONS(WEBLINE_MIXER_BIND)
#undef WEBLINE_MIXER_BIND
#endif
    t.loaded = true;
    return t;
}

#undef WEBLINE_MIXER_FUNCTIONS

MixerApi& MixerTable() {
    static MixerApi api = LoadMixer(MIXER_SONAME);
    return api;
}

// Loaded once for the process, on first use; the library stays open for its life.
const MixerApi& Mixer() {
    return MixerTable();
}

}  // namespace

void SdlMixerBackend::LoadLibraryForTests(const std::string& soname) {
    MixerTable() = LoadMixer(soname.empty() ? MIXER_SONAME : soname);
}

SdlMixerBackend::SdlMixerBackend() {
    if (!Mixer().loaded) {
        // The game plays silent, as it does without a sound device.
        if (!MixerTable().reported) Log::Warning("WARNING: Audio: no sound: " + Mixer().error);
        MixerTable().reported = true;
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("WARNING: Audio: no audio device: ") + SDL_GetError());
        return;
    }
    if (Mixer().OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Warning(std::string("WARNING: Audio: cannot open the mixer: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mixer().AllocateChannels(16);
    Mixer().Init(MIX_INIT_OGG);
    open_ = true;
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (Mixer().QuerySpec(&rate, &format, &channels) && rate > 0 && channels > 0) {
        rate_ = rate;
        channels_ = channels;
        streamsUsable_ = format == AUDIO_S16SYS;
    }
    Mixer().SetPostMix(&SdlMixerBackend::PostMix, this);
}

void SdlMixerBackend::PostMix(void* self, uint8_t* stream, int bytes) {
    auto* b = static_cast<SdlMixerBackend*>(self);
    if (!b->streamsUsable_) return;
    std::lock_guard lock(b->streamsMutex_);
    const int frames = bytes / (2 * b->channels_);
    for (AudioStream* s : b->streams_)
        s->MixInto(reinterpret_cast<int16_t*>(stream), frames, b->channels_, b->rate_);
}

void SdlMixerBackend::AttachStream(AudioStream* stream) {
    std::lock_guard lock(streamsMutex_);
    if (std::find(streams_.begin(), streams_.end(), stream) == streams_.end()) streams_.push_back(stream);
}

void SdlMixerBackend::DetachStream(AudioStream* stream) {
    std::lock_guard lock(streamsMutex_);
    streams_.erase(std::remove(streams_.begin(), streams_.end(), stream), streams_.end());
}

SdlMixerBackend::~SdlMixerBackend() {
    if (!open_) return;
    Mixer().SetPostMix(nullptr, nullptr);
    Mixer().HaltChannel(-1);
    Mixer().HaltMusic();
    for (Mix_Chunk* c : chunks_) Mixer().FreeChunk(c);
    for (Mix_Music* m : tracks_) Mixer().FreeMusic(m);
    Mixer().Quit();
    Mixer().CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlMixerBackend::Load(const std::string& path) {
    if (!open_) return -1;
    Mix_Chunk* chunk = Mixer().LoadWAV(path.c_str());
    if (!chunk) {
        Log::Error("Audio: cannot load " + path + ": " + SDL_GetError());
        return -1;
    }
    chunks_.push_back(chunk);
    return static_cast<int>(chunks_.size()) - 1;
}

void SdlMixerBackend::Play(int clip, float volume, float /*pitch*/) {
    if (!open_ || clip < 0 || clip >= static_cast<int>(chunks_.size())) return;
    Mix_Chunk* chunk = chunks_[static_cast<size_t>(clip)];
    Mixer().VolumeChunk(chunk, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    Mixer().PlayChannel(-1, chunk, 0);  // no free channel: the sound is skipped
}

int SdlMixerBackend::LoadMusic(const std::string& path) {
    if (!open_) return -1;
    Mix_Music* m = Mixer().LoadMUS(path.c_str());
    if (!m) {
        Log::Error("Audio: cannot load music " + path + ": " + SDL_GetError());
        return -1;
    }
    tracks_.push_back(m);
    return static_cast<int>(tracks_.size()) - 1;
}

void SdlMixerBackend::PlayMusic(int track, float volume) {
    if (!open_ || track < 0 || track >= static_cast<int>(tracks_.size())) return;
    SetMusicVolume(volume);
    Mixer().PlayMusic(tracks_[static_cast<size_t>(track)], -1);
}

void SdlMixerBackend::SetMusicVolume(float volume) {
    if (open_) Mixer().VolumeMusic(static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

void SdlMixerBackend::PauseMusic(bool paused) {
    if (!open_) return;
    if (paused)
        Mixer().PauseMusic();
    else
        Mixer().ResumeMusic();
}

void SdlMixerBackend::StopMusic() {
    if (open_) Mixer().HaltMusic();
}

}  // namespace engine
