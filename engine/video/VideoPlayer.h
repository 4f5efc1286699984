#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/RenderTypes.h"

namespace engine {

class RenderBackend;

// Plays a video file's picture into one backend texture. A worker thread demuxes, decodes and
// scales into a small ring of preallocated RGBA frames; Update on the main thread shows the frame
// due on the clock it is given (seconds, real time) and uploads it. Once playing, neither thread
// allocates per frame on our side: the ring, packet and frame are reused.
class VideoPlayer {
  public:
    enum class State { Idle, Playing, Ended, Error };
    static constexpr int RING = 4;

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

    // A paused player holds its picture; on resume the clock carries on from where it stopped.
    void SetPaused(bool paused, double now);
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
};

}  // namespace engine
