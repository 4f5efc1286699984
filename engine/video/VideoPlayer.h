#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioStream.h"
#include "engine/render/RenderTypes.h"

namespace engine {

class RenderBackend;

// Plays a video file's picture into one backend texture and its sound through the mixer. A worker
// thread demuxes, decodes and scales into a small ring of preallocated RGBA frames, and decodes and
// resamples the sound (16-bit stereo at the mixer's rate) into a preallocated ring of samples laid
// on the picture's timeline; Update on the main thread shows the frame due on the clock it is given
// (seconds, real time) and uploads it. The picture's clock leads: the audio thread plays the
// samples due on it and jumps to them when it has drifted more than RESYNC_FRAMES. Once playing,
// no thread allocates per frame on our side: the rings, packets and frames are reused.
class VideoPlayer {
  public:
    enum class State { Idle, Playing, Ended, Error };
    static constexpr int RING = 4;
    static constexpr int AUDIO_CHANNELS = 2;
    static constexpr double AUDIO_RING_SECONDS = 2;
    static constexpr int RESYNC_FRAMES = 1024;  // ~23 ms at 44.1 kHz: under two pictures at 60 Hz

    VideoPlayer() = default;
    ~VideoPlayer();
    VideoPlayer(const VideoPlayer&) = delete;
    VideoPlayer& operator=(const VideoPlayer&) = delete;

    // Opens `path` and starts decoding, scaled to width x height. False (logged once, state Error)
    // for a missing or unreadable file or one without a video stream.
    bool Open(const std::string& path, int width, int height, bool loop = true);
    void Close();

    // Shows the frame due at `now`; the first call after Open starts the clock. With a backend the
    // frame goes to Texture() (created on the first upload); without one only the pixels advance.
    void Update(double now, RenderBackend* backend);

    // Exact playback waits in Update for the frame due to be decoded, so a run on a fixed clock
    // (headless, tests) shows the same frame at the same time however busy the machine is.
    void SetExact(bool exact) { exact_ = exact; }

    // A paused player holds its picture and its sound; on resume the clock carries on from where
    // it stopped.
    void SetPaused(bool paused, double now);

    // The sound's volume (0 mutes; the owner applies the game's sound switch). The sound goes to
    // the mixer while the file has a sound track and the player is open.
    void SetVolume(float volume) { volume_.store(volume, std::memory_order_relaxed); }
    bool HasAudio() const { return audioRate_ > 0; }
    int AudioRate() const { return audioRate_; }
    // Adds the samples due at audio frame `position` of the picture's timeline onto `out`
    // (interleaved, `channels` of them); the audio thread's MixInto calls it with the clock's
    // position, tests with their own.
    void MixAudioAt(int16_t* out, int frames, int channels, int64_t position);
    // Audio frames decoded so far, and the picture's clock in audio frames at the last Update.
    int64_t AudioDecoded();
    int64_t AudioClock();
    bool IsPaused() const { return pausedAt_ >= 0; }

    State state() const { return state_; }
    const std::string& error() const { return error_; }
    TextureId Texture() const { return texture_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    double FrameRate() const { return frameRate_; }
    // Frames shown so far (each one once) and the loops completed.
    int FramesShown() const { return framesShown_; }
    int Loops() const { return loops_; }
    // The RGBA pixels of the frame last shown (rows top to bottom); empty before the first.
    const uint8_t* Pixels() const { return shown_ < 0 ? nullptr : ring_[shown_].rgba.data(); }

    std::function<void()> onLoop;
    std::function<void()> onEnd;

  private:
    // What the mixer pulls: the samples due on the picture's clock, extrapolated with real time
    // from the last Update.
    struct Sound : AudioStream {
        VideoPlayer* owner = nullptr;
        void MixInto(int16_t* out, int frames, int channels, int rate) override;
    };
    struct Frame {
        std::vector<uint8_t> rgba;
        double time = 0;  // seconds from the start of the first pass
        int pass = 0;
        bool last = false;  // the end of the stream (no picture)
    };
    struct Decoder;

    void Run();
    void Decode();
    void Fail(const std::string& why);
    bool OpenAudio();
    void WriteAudio(int64_t position, const int16_t* samples, int frames);
    void SetAudioClock(double t, bool running);
    void ReleaseTexture();

    Decoder* dec_ = nullptr;
    std::thread worker_;
    std::mutex mutex_;
    std::condition_variable cv_;
    Frame ring_[RING];
    int head_ = 0, count_ = 0;  // guarded by mutex_: the oldest queued frame and how many
    int shown_ = -1;            // ring slot on screen; the worker never writes it
    std::atomic<bool> stop_{false};
    std::atomic<bool> workerFailed_{false};
    bool workerDone_ = false;  // guarded by mutex_
    bool exact_ = false;
    std::string workerError_;  // written before workerFailed_ is set

    State state_ = State::Idle;
    std::string error_, path_;
    bool loop_ = true;
    int width_ = 0, height_ = 0;
    double frameRate_ = 0;
    double start_ = -1;
    double pausedAt_ = -1;
    int pass_ = 0, framesShown_ = 0, loops_ = 0;
    RenderBackend* textureOwner_ = nullptr;
    TextureId texture_ = 0;

    Sound sound_;
    bool soundAttached_ = false;
    int audioRate_ = 0;  // 0: no sound track
    std::atomic<float> volume_{1};
    std::mutex audioMutex_;           // the sample ring and the clock, between the three threads
    std::vector<int16_t> audioRing_;  // AUDIO_CHANNELS samples per frame
    int64_t audioCapacity_ = 0;       // frames
    int64_t audioWrite_ = 0;          // timeline position after the last frame written
    int64_t audioRead_ = 0;           // timeline position the mixer plays next
    int64_t audioClock_ = 0;          // the picture's clock at the last Update, in audio frames
    int64_t audioClockAtNs_ = 0;      // steady-clock time of that Update
    bool audioClockRunning_ = false;
    std::vector<int16_t> audioScratch_;  // the worker's resampler output
};

}  // namespace engine
