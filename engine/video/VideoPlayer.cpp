/*
 * Plays a video file by decoding it with FFmpeg on a worker thread and showing it as a texture
 * from the main thread. Open prepares decoders and buffers, then starts the worker, whose Decode
 * fills a ring of RGBA pictures and a ring of resampled sound. Update moves the clock, takes the
 * pictures that are due, uploads the newest and reports loops and the end. The mixer pulls sound
 * through Sound::MixInto, following the clock that Update publishes. mutex_ guards the picture
 * ring's head and count, audioMutex_ the sound ring's positions and clock. Close undoes it all in
 * a fixed order: mixer, worker, decoder.
 */
#include "engine/video/VideoPlayer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>


extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavformat/version.h>
#include <libavutil/avutil.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswresample/version.h>
#include <libswscale/swscale.h>
#include <libswscale/version.h>
}

#include "engine/audio/AudioManager.h"
#include "engine/core/Log.h"
#include "engine/platform/SharedLibrary.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {

// The decoder's libraries (and the ~130 libraries they pull in) are opened on the first video,
// not at start: a process that never plays one maps far fewer regions, which keeps every fork of
// it cheap (the level solver forks thousands of copies of the game).
struct AvApi {
    decltype(&::av_channel_layout_default) av_channel_layout_default = nullptr;
    decltype(&::av_frame_alloc) av_frame_alloc = nullptr;
    decltype(&::av_frame_free) av_frame_free = nullptr;
    decltype(&::av_frame_unref) av_frame_unref = nullptr;
    decltype(&::av_log_set_level) av_log_set_level = nullptr;
    decltype(&::av_strerror) av_strerror = nullptr;
    decltype(&::av_packet_alloc) av_packet_alloc = nullptr;
    decltype(&::av_packet_free) av_packet_free = nullptr;
    decltype(&::av_packet_unref) av_packet_unref = nullptr;
    decltype(&::avcodec_alloc_context3) avcodec_alloc_context3 = nullptr;
    decltype(&::avcodec_flush_buffers) avcodec_flush_buffers = nullptr;
    decltype(&::avcodec_free_context) avcodec_free_context = nullptr;
    decltype(&::avcodec_open2) avcodec_open2 = nullptr;
    decltype(&::avcodec_parameters_to_context) avcodec_parameters_to_context = nullptr;
    decltype(&::avcodec_receive_frame) avcodec_receive_frame = nullptr;
    decltype(&::avcodec_send_packet) avcodec_send_packet = nullptr;
    decltype(&::av_find_best_stream) av_find_best_stream = nullptr;
    decltype(&::av_guess_frame_rate) av_guess_frame_rate = nullptr;
    decltype(&::av_read_frame) av_read_frame = nullptr;
    decltype(&::av_seek_frame) av_seek_frame = nullptr;
    decltype(&::avformat_close_input) avformat_close_input = nullptr;
    decltype(&::avformat_find_stream_info) avformat_find_stream_info = nullptr;
    decltype(&::avformat_open_input) avformat_open_input = nullptr;
    decltype(&::swr_alloc_set_opts2) swr_alloc_set_opts2 = nullptr;
    decltype(&::swr_convert) swr_convert = nullptr;
    decltype(&::swr_free) swr_free = nullptr;
    decltype(&::swr_init) swr_init = nullptr;
    decltype(&::sws_freeContext) sws_freeContext = nullptr;
    decltype(&::sws_getCachedContext) sws_getCachedContext = nullptr;
    decltype(&::sws_scale) sws_scale = nullptr;
    // True only when all five libraries opened and every function above was bound; callers check
    // it before using the pointers.
    bool loaded = false;
    std::string error;
};

// Adjacent literals join at compile time, so "avutil" with major version M becomes
// "libavutil.so.M".
#define WEBLINE_AV_SONAME(lib, major) "lib" lib ".so." AV_STRINGIFY(major)

AvApi LoadAv() {
    AvApi t;
    // The versions the headers describe: another major version has another binary layout.
    const char* names[] = {WEBLINE_AV_SONAME("avutil", LIBAVUTIL_VERSION_MAJOR),
                           WEBLINE_AV_SONAME("avcodec", LIBAVCODEC_VERSION_MAJOR),
                           WEBLINE_AV_SONAME("avformat", LIBAVFORMAT_VERSION_MAJOR),
                           WEBLINE_AV_SONAME("swresample", LIBSWRESAMPLE_VERSION_MAJOR),
                           WEBLINE_AV_SONAME("swscale", LIBSWSCALE_VERSION_MAJOR)};
    // The slots follow the order of names: 0 avutil, 1 avcodec, 2 avformat, 3 swresample, 4
    // swscale. A function added to the table has to be bound from the slot of the library that
    // exports it.
    void* libs[5] = {};
    for (int i = 0; i < 5; ++i)
        if (!(libs[i] = OpenLibrary(names[i], "the video decoder", t.error))) return t;
    // The chain stops at the first function that cannot be bound, which leaves the later pointers
    // null and loaded false.
    t.loaded =
        Bind(libs[0], "av_channel_layout_default", t.av_channel_layout_default) &&
        Bind(libs[0], "av_frame_alloc", t.av_frame_alloc) &&
        Bind(libs[0], "av_frame_free", t.av_frame_free) &&
        Bind(libs[0], "av_frame_unref", t.av_frame_unref) &&
        Bind(libs[0], "av_log_set_level", t.av_log_set_level) &&
        Bind(libs[0], "av_strerror", t.av_strerror) && Bind(libs[1], "av_packet_alloc", t.av_packet_alloc) &&
        Bind(libs[1], "av_packet_free", t.av_packet_free) &&
        Bind(libs[1], "av_packet_unref", t.av_packet_unref) &&
        Bind(libs[1], "avcodec_alloc_context3", t.avcodec_alloc_context3) &&
        Bind(libs[1], "avcodec_flush_buffers", t.avcodec_flush_buffers) &&
        Bind(libs[1], "avcodec_free_context", t.avcodec_free_context) &&
        Bind(libs[1], "avcodec_open2", t.avcodec_open2) &&
        Bind(libs[1], "avcodec_parameters_to_context", t.avcodec_parameters_to_context) &&
        Bind(libs[1], "avcodec_receive_frame", t.avcodec_receive_frame) &&
        Bind(libs[1], "avcodec_send_packet", t.avcodec_send_packet) &&
        Bind(libs[2], "av_find_best_stream", t.av_find_best_stream) &&
        Bind(libs[2], "av_guess_frame_rate", t.av_guess_frame_rate) &&
        Bind(libs[2], "av_read_frame", t.av_read_frame) && Bind(libs[2], "av_seek_frame", t.av_seek_frame) &&
        Bind(libs[2], "avformat_close_input", t.avformat_close_input) &&
        Bind(libs[2], "avformat_find_stream_info", t.avformat_find_stream_info) &&
        Bind(libs[2], "avformat_open_input", t.avformat_open_input) &&
        Bind(libs[3], "swr_alloc_set_opts2", t.swr_alloc_set_opts2) &&
        Bind(libs[3], "swr_convert", t.swr_convert) && Bind(libs[3], "swr_free", t.swr_free) &&
        Bind(libs[3], "swr_init", t.swr_init) && Bind(libs[4], "sws_freeContext", t.sws_freeContext) &&
        Bind(libs[4], "sws_getCachedContext", t.sws_getCachedContext) &&
        Bind(libs[4], "sws_scale", t.sws_scale) && true;
    if (!t.loaded) t.error = "the video decoder's libraries lack a function this build uses";
    return t;
}

#undef WEBLINE_AV_SONAME

// Loaded once for the process, on first use; the libraries stay open for its life.
const AvApi& Av() {
    // A local static is initialised once even when threads race for it. A failed load is kept as
    // well, so later calls report the same error without trying again.
    static const AvApi api = LoadAv();
    return api;
}

}  // namespace

struct VideoPlayer::Decoder {
    AVFormatContext* fmt = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* sws = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int stream = -1;
    // Seconds per timestamp tick: with a time base of 1/90000, stamp 180000 is 2 seconds.
    double timeBase = 0;
    // The sound track, when there is one.
    AVCodecContext* acodec = nullptr;
    SwrContext* swr = nullptr;
    AVFrame* aframe = nullptr;
    int audioStream = -1;
    double audioTimeBase = 0;

    // Also runs for a half-built decoder after a failed Open: members not reached yet are null,
    // which these FFmpeg calls accept.
    ~Decoder() {
        Av().swr_free(&swr);
        Av().av_frame_free(&aframe);
        Av().avcodec_free_context(&acodec);
        Av().sws_freeContext(sws);
        Av().av_frame_free(&frame);
        Av().av_packet_free(&packet);
        Av().avcodec_free_context(&codec);
        Av().avformat_close_input(&fmt);
    }
};

namespace {
std::string AvError(int code) {
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    Av().av_strerror(code, buf, sizeof buf);
    return buf;
}

// Read from the monotonic clock, so a change of the system's time does not move the sound.
int64_t SteadyNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

constexpr int AUDIO_SCRATCH_FRAMES = 16384;  // more than any codec's frame, resampled
}  // namespace

VideoPlayer::~VideoPlayer() {
    Close();
}

// Only records the failure. The decoder and buffers stay until the next Close, which Open and the
// destructor both call.
void VideoPlayer::Fail(const std::string& why) {
    state_ = State::Error;
    error_ = why;
    Log::Error("Video: " + path_ + ": " + why);
}

// Returns once the worker is started, before any picture is decoded. Failures up to then return
// false; later ones are left by the worker for Update to turn into the Error state.
bool VideoPlayer::Open(const std::string& path, int width, int height, bool loop) {
    Close();
    path_ = path;
    loop_ = loop;
    error_.clear();
    if (width <= 0 || height <= 0) {
        Fail("bad target size");
        return false;
    }
    if (!Av().loaded) {
        Fail(Av().error);
        return false;
    }
    // Our log reports a bad file once; the library's own lines would repeat it.
    Av().av_log_set_level(AV_LOG_FATAL);
    auto* d = new Decoder;
    dec_ = d;
    int r = Av().avformat_open_input(&d->fmt, path.c_str(), nullptr, nullptr);
    if (r < 0) {
        Fail("cannot open (" + AvError(r) + ")");
        return false;
    }
    if ((r = Av().avformat_find_stream_info(d->fmt, nullptr)) < 0) {
        Fail("unreadable (" + AvError(r) + ")");
        return false;
    }
    const AVCodec* codec = nullptr;
    d->stream = Av().av_find_best_stream(d->fmt, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (d->stream < 0 || !codec) {
        Fail("no video stream");
        return false;
    }
    AVStream* st = d->fmt->streams[d->stream];
    d->codec = Av().avcodec_alloc_context3(codec);
    if (!d->codec || Av().avcodec_parameters_to_context(d->codec, st->codecpar) < 0) {
        Fail("no decoder");
        return false;
    }
    d->codec->thread_count = 1;  // a small picture: one core is plenty and leaves the rest to the game
    if ((r = Av().avcodec_open2(d->codec, codec, nullptr)) < 0) {
        Fail("decoder refused the stream (" + AvError(r) + ")");
        return false;
    }
    d->packet = Av().av_packet_alloc();
    d->frame = Av().av_frame_alloc();
    d->timeBase = av_q2d(st->time_base);
    AVRational fr = Av().av_guess_frame_rate(d->fmt, st, nullptr);
    // The rate spaces frames that carry no stamp and sets how long the last frame of a pass lasts,
    // so it must be positive; 30 stands in when the file gives none.
    frameRate_ = fr.num > 0 && fr.den > 0 ? av_q2d(fr) : 30.0;

    width_ = width;
    height_ = height;
    // swscale's vector code may store a little past the end of the last line.
    constexpr size_t SCALER_SLACK = 256;
    // Four bytes per pixel plus the slack: 320 x 180 takes 230400 + 256 bytes.
    for (Frame& f : ring_)
        f.rgba.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4 + SCALER_SLACK, 0);
    head_ = count_ = 0;
    shown_ = -1;
    // -1 means not started and not paused. The clock begins at the first Update, so time spent
    // opening the file is not skipped.
    start_ = pausedAt_ = -1;
    pass_ = framesShown_ = loops_ = 0;
    // The flags of an earlier run are cleared before the new thread exists, or it could stop at
    // once.
    stop_ = false;
    workerFailed_ = false;
    workerDone_ = false;
    state_ = State::Playing;
    // OpenAudio sizes the sound ring that the mixer reads and the worker writes, so it has to
    // finish before the stream is attached and the thread started.
    if (OpenAudio()) {
        sound_.owner = this;
        AudioManager::AttachStream(&sound_);
        soundAttached_ = true;
    }
    worker_ = std::thread([this] { Run(); });
    return true;
}

// A sound track that cannot be decoded leaves the picture playing without it.
bool VideoPlayer::OpenAudio() {
    Decoder& d = *dec_;
    const AVCodec* codec = nullptr;
    // Passing the video stream as the related one makes FFmpeg prefer a sound track that belongs
    // with the chosen picture.
    const int stream = Av().av_find_best_stream(d.fmt, AVMEDIA_TYPE_AUDIO, -1, d.stream, &codec, 0);
    if (stream < 0 || !codec) return false;
    // Freeing the codec context also nulls d.acodec, and that null is what makes Decode ignore
    // sound packets.
    auto refuse = [&](const char* why) {
        Log::Debug("Video: " + path_ + ": sound track not played (" + why + ")");
        Av().swr_free(&d.swr);
        Av().avcodec_free_context(&d.acodec);
        return false;
    };
    d.acodec = Av().avcodec_alloc_context3(codec);
    if (!d.acodec || Av().avcodec_parameters_to_context(d.acodec, d.fmt->streams[stream]->codecpar) < 0)
        return refuse("no decoder");
    d.acodec->thread_count = 1;
    if (Av().avcodec_open2(d.acodec, codec, nullptr) < 0) return refuse("decoder refused the track");
    // Some files give only a channel count. The resampler needs a real layout, so the default one
    // for that count is filled in, with at least one channel.
    if (d.acodec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        Av().av_channel_layout_default(&d.acodec->ch_layout, std::max(1, d.acodec->ch_layout.nb_channels));
    const int rate = AudioManager::OutputRate();
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    // Whatever the track holds becomes interleaved 16-bit stereo at the mixer's rate, so from here
    // on positions count output frames.
    if (Av().swr_alloc_set_opts2(&d.swr, &stereo, AV_SAMPLE_FMT_S16, rate, &d.acodec->ch_layout,
                                 d.acodec->sample_fmt, d.acodec->sample_rate, 0, nullptr) < 0 ||
        Av().swr_init(d.swr) < 0)
        return refuse("no resampler");
    d.aframe = Av().av_frame_alloc();
    d.audioStream = stream;
    d.audioTimeBase = av_q2d(d.fmt->streams[stream]->time_base);
    audioRate_ = rate;
    audioCapacity_ = static_cast<int64_t>(rate * AUDIO_RING_SECONDS);
    audioRing_.assign(static_cast<size_t>(audioCapacity_) * AUDIO_CHANNELS, 0);
    audioScratch_.assign(static_cast<size_t>(AUDIO_SCRATCH_FRAMES) * AUDIO_CHANNELS, 0);
    audioWrite_ = audioRead_ = audioClock_ = 0;
    audioClockRunning_ = false;
    return true;
}

// position is an absolute frame number on the playback timeline, stored at position modulo the
// ring's capacity. audioWrite_ is one past the newest frame written and only grows during
// playback; old sound is overwritten without waiting for the reader.
void VideoPlayer::WriteAudio(int64_t position, const int16_t* samples, int frames) {
    std::lock_guard lock(audioMutex_);
    if (position < audioWrite_) {  // overlaps what is written (odd stamps): the new part only
        // With audioWrite_ at 1000, a block of 300 frames at 900 loses its first 100 and the other
        // 200 go in at 1000.
        const int64_t skip = audioWrite_ - position;
        if (skip >= frames) return;
        samples += skip * AUDIO_CHANNELS;
        frames -= static_cast<int>(skip);
        position = audioWrite_;
    }
    // A gap (a loop's seam, a missing stretch) is silence; never more than the ring holds.
    audioWrite_ = std::max(audioWrite_, position - audioCapacity_);
    // With a capacity of 1000, audioWrite_ at 500 and position 5000, writing resumes at 4000 and
    // 1000 slots are zeroed, not 4500.
    for (; audioWrite_ < position; ++audioWrite_) {
        int16_t* slot = &audioRing_[static_cast<size_t>(audioWrite_ % audioCapacity_) * AUDIO_CHANNELS];
        slot[0] = slot[1] = 0;
    }
    for (int i = 0; i < frames; ++i, ++audioWrite_) {
        int16_t* slot = &audioRing_[static_cast<size_t>(audioWrite_ % audioCapacity_) * AUDIO_CHANNELS];
        slot[0] = samples[i * AUDIO_CHANNELS];
        slot[1] = samples[i * AUDIO_CHANNELS + 1];
    }
}

// Publishes the picture's time as a frame number plus the moment it was taken, so the mixer can
// extrapolate between Updates. When running is false, t is ignored and the last reading stays.
void VideoPlayer::SetAudioClock(double t, bool running) {
    if (!HasAudio()) return;
    std::lock_guard lock(audioMutex_);
    if (running) {
        audioClock_ = std::llround(t * audioRate_);
        audioClockAtNs_ = SteadyNs();
    }
    audioClockRunning_ = running;
}

int64_t VideoPlayer::AudioDecoded() {
    std::lock_guard lock(audioMutex_);
    return audioWrite_;
}

int64_t VideoPlayer::AudioClock() {
    std::lock_guard lock(audioMutex_);
    return audioClock_;
}

void VideoPlayer::Sound::MixInto(int16_t* out, int frames, int channels, int rate) {
    VideoPlayer& p = *owner;
    // Ring positions are frames at audioRate_, so output at another rate gets no sound from here.
    if (rate != p.audioRate_) return;
    int64_t position;
    {
        // The scope ends the lock before MixAudioAt, which takes the same mutex itself.
        std::lock_guard lock(p.audioMutex_);
        if (!p.audioClockRunning_) return;
        // Where the clock is now: the last Update's reading carried on with real time (a stalled
        // main thread is not run ahead of by more than a quarter second).
        const double since = std::clamp((SteadyNs() - p.audioClockAtNs_) * 1e-9, 0.0, 0.25);
        // A reading of 48000 taken 0.1 s ago at 48000 Hz gives position 52800.
        position = p.audioClock_ + std::llround(since * rate);
    }
    p.MixAudioAt(out, frames, channels, position);
}

// Adds the sound to what out already holds instead of replacing it, so frames it skips leave the
// other contents untouched.
void VideoPlayer::MixAudioAt(int16_t* out, int frames, int channels, int64_t position) {
    std::lock_guard lock(audioMutex_);
    if (audioCapacity_ == 0 || channels <= 0) return;
    // Reading normally continues where the last block ended, so small jitter in the clock causes
    // no clicks. Only a drift beyond RESYNC_FRAMES, as after a pause or stall, makes it jump to
    // the clock.
    if (std::llabs(audioRead_ - position) > RESYNC_FRAMES) audioRead_ = position;
    // Fixed-point volume with 32768 as full: 0.5 becomes 16384, and a sample of 10000 then gives
    // 10000 * 16384 >> 15 = 5000. Even the largest product fits in 32 bits.
    const int32_t gain =
        static_cast<int32_t>(std::clamp(volume_.load(std::memory_order_relaxed), 0.0f, 1.0f) * 32768.0f);
    const int64_t from = audioRead_;
    // Advances before the mute test, so a video muted for a while is still in step when its volume
    // returns.
    audioRead_ += frames;
    if (gain == 0) return;
    // The ring holds the frames from here up to, but not including, audioWrite_. Anything outside
    // is overwritten or not yet decoded and is skipped.
    const int64_t oldest = audioWrite_ - audioCapacity_;
    for (int i = 0; i < frames; ++i) {
        const int64_t at = from + i;
        if (at < 0 || at < oldest || at >= audioWrite_) continue;
        const int16_t* s = &audioRing_[static_cast<size_t>(at % audioCapacity_) * AUDIO_CHANNELS];
        int16_t* o = out + static_cast<ptrdiff_t>(i) * channels;
        auto add = [gain](int16_t& dst, int32_t sample) {
            const int32_t v = dst + ((sample * gain) >> 15);
            dst = static_cast<int16_t>(std::clamp(v, -32768, 32767));
        };
        // Mono gets the average of both sides; with more than two channels only the first two
        // receive sound.
        if (channels == 1) {
            add(o[0], (s[0] + s[1]) / 2);
        } else {
            add(o[0], s[0]);
            add(o[1], s[1]);
        }
    }
}

// Works in any state, including when nothing is open. error_ is kept, so the reason for a failure
// can still be read until the next Open.
void VideoPlayer::Close() {
    // The mixer lets go first, so the audio thread never reads a ring being torn down.
    if (soundAttached_) {
        AudioManager::DetachStream(&sound_);
        soundAttached_ = false;
    }
    if (worker_.joinable()) {
        {
            // Setting stop_ under the mutex keeps the worker from missing it between testing its
            // wait condition and going to sleep.
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        cv_.notify_all();
        worker_.join();
    }
    // Freed only after the join, because the worker uses the decoder until it returns.
    delete dec_;
    dec_ = nullptr;
    ReleaseTexture();
    state_ = State::Idle;
    shown_ = -1;
    // With a capacity of 0 MixAudioAt returns at once, before it would divide by it.
    std::lock_guard lock(audioMutex_);
    audioRate_ = 0;
    audioCapacity_ = 0;
    audioClockRunning_ = false;
}

void VideoPlayer::ReleaseTexture() {
    // The backend may already be gone at shutdown; only the one still drawing can free it.
    if (texture_ && RenderSystem::Current() && &RenderSystem::Current()->Backend() == textureOwner_)
        textureOwner_->DestroyTexture(texture_);
    // The handle is forgotten whether or not it was destroyed, so the next picture creates a new
    // texture.
    texture_ = 0;
    textureOwner_ = nullptr;
}

void VideoPlayer::Run() {
    Decode();
    {
        // Set however Decode ended, so that an exact Update waiting for a frame wakes up instead
        // of sitting out its timeout.
        std::lock_guard lock(mutex_);
        workerDone_ = true;
    }
    cv_.notify_all();
}

// The worker's body: reads packets, decodes them and, when looping, rewinds and starts another
// pass. Frame times keep rising across passes, because offset holds the time at which the current
// pass began.
void VideoPlayer::Decode() {
    Decoder& d = *dec_;
    const double frameTime = 1.0 / frameRate_;
    double offset = 0, firstPts = -1, lastTime = -1;
    int pass = 0, decodedThisPass = 0, decodedTotal = 0;
    bool audioStarted = false;  // this pass's first sound stamp is known
    double firstAudioPts = 0, audioNext = 0;

    // Hands one frame (or the end marker) to the main thread; false when asked to stop.
    auto push = [&](const AVFrame* src, double time, bool last) {
        std::unique_lock lock(mutex_);
        cv_.wait(lock, [&] { return stop_ || count_ < RING - 1; });  // one slot stays on screen
        if (stop_) return false;
        // The slot is filled without the lock, which holds because it is not counted yet and this
        // is the only producer. Taking a picture raises head_ and lowers count_ together, so the
        // sum stays put: in a ring of four, head 2 and count 1 mean slot 3, and so do head 3 and
        // count 0.
        Frame& f = ring_[(head_ + count_) % RING];
        lock.unlock();
        if (src) {
            // The scaler is reused while the source size and format stay the same and rebuilt when
            // they change mid-stream.
            d.sws = Av().sws_getCachedContext(d.sws, src->width, src->height,
                                              static_cast<AVPixelFormat>(src->format), width_, height_,
                                              AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
            if (!d.sws) return false;
            uint8_t* dst[4] = {f.rgba.data(), nullptr, nullptr, nullptr};
            int lines[4] = {width_ * 4, 0, 0, 0};
            Av().sws_scale(d.sws, src->data, src->linesize, 0, src->height, dst, lines);
        }
        f.time = time;
        f.pass = pass;
        f.last = last;
        lock.lock();
        // Only this makes the slot visible to Update, so it must come after the pixels and the
        // time are in place.
        ++count_;
        lock.unlock();
        cv_.notify_all();
        return true;
    };
    auto fail = [&](std::string why) {
        // The message goes in before the flag, since Update reads it as soon as it sees the flag.
        workerError_ = std::move(why);
        workerFailed_ = true;
    };
    // One packet can yield no picture or several, so this takes them until the decoder wants more
    // input. It returns false only when push did, which ends the worker.
    auto drain = [&]() {
        for (;;) {
            int r = Av().avcodec_receive_frame(d.codec, d.frame);
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
            if (r < 0) return true;  // a damaged frame is dropped; the next key frame recovers
            int64_t ts = d.frame->best_effort_timestamp;
            // Without a stamp the time comes from the count: the third frame of a pass at 25 fps
            // gets 2 * 0.04 = 0.08.
            double pts =
                ts == AV_NOPTS_VALUE ? decodedThisPass * frameTime : static_cast<double>(ts) * d.timeBase;
            if (firstPts < 0) firstPts = pts;
            // Stamps need not begin at zero: in a pass with offset 8 and first stamp 10, a frame
            // stamped 10.04 is due at 8.04.
            double t = offset + pts - firstPts;
            if (t < lastTime) t = lastTime + frameTime;  // keep the clock moving on odd stamps
            lastTime = t;
            ++decodedThisPass;
            ++decodedTotal;
            bool ok = push(d.frame, t, false);
            Av().av_frame_unref(d.frame);
            if (!ok) return false;
        }
    };

    // The sound goes on the picture's timeline: the pass's offset plus its time from the pass's
    // first sound stamp.
    auto drainAudio = [&]() {
        if (!d.acodec) return;
        for (;;) {
            if (Av().avcodec_receive_frame(d.acodec, d.aframe) < 0) return;
            const int64_t ts = d.aframe->best_effort_timestamp;
            // A block without a stamp starts where the previous one ended, which audioNext tracks
            // from its sample count.
            const double pts = ts == AV_NOPTS_VALUE ? audioNext : static_cast<double>(ts) * d.audioTimeBase;
            if (!audioStarted) {
                firstAudioPts = pts;
                audioStarted = true;
            }
            if (d.aframe->sample_rate > 0)
                audioNext = pts + static_cast<double>(d.aframe->nb_samples) / d.aframe->sample_rate;
            uint8_t* outp[1] = {reinterpret_cast<uint8_t*>(audioScratch_.data())};
            const int n =
                Av().swr_convert(d.swr, outp, AUDIO_SCRATCH_FRAMES,
                                 const_cast<const uint8_t**>(d.aframe->extended_data), d.aframe->nb_samples);
            if (n > 0)
                WriteAudio(std::llround((offset + pts - firstAudioPts) * audioRate_), audioScratch_.data(),
                           n);
            Av().av_frame_unref(d.aframe);
        }
    };

    // Each packet's output is drained before the next is sent, because a decoder with unread
    // output may refuse more input.
    while (!stop_) {
        int r = Av().av_read_frame(d.fmt, d.packet);
        if (r >= 0) {
            const bool audio = d.acodec && d.packet->stream_index == d.audioStream;
            if (d.packet->stream_index == d.stream) Av().avcodec_send_packet(d.codec, d.packet);
            if (audio) Av().avcodec_send_packet(d.acodec, d.packet);
            Av().av_packet_unref(d.packet);
            if (audio) drainAudio();
            if (!drain()) return;
            continue;
        }
        // A null packet makes the decoder release the pictures it still holds back. This point is
        // reached at the end of the file and on a read error alike.
        Av().avcodec_send_packet(d.codec, nullptr);
        if (d.acodec) {
            Av().avcodec_send_packet(d.acodec, nullptr);
            drainAudio();
        }
        if (!drain()) return;
        if (decodedTotal == 0) {
            fail(r == AVERROR_EOF ? "no picture in the file" : "read failed (" + AvError(r) + ")");
            return;
        }
        // The end marker is due one frame after the last picture, which therefore stays up for its
        // full time. A pass that decoded nothing ends playback too, or a looping file could rewind
        // endlessly.
        if (!loop_ || decodedThisPass == 0) {
            push(nullptr, lastTime + frameTime, true);
            return;
        }
        if (Av().av_seek_frame(d.fmt, d.stream, 0, AVSEEK_FLAG_BACKWARD) < 0) {
            fail("cannot rewind");
            return;
        }
        // After the null packet the decoders accept no more input until they are flushed.
        Av().avcodec_flush_buffers(d.codec);
        if (d.acodec) Av().avcodec_flush_buffers(d.acodec);
        // If the last picture was at 9.96 at 25 fps, the next pass starts at 10.0. The first
        // stamps are forgotten so that the new pass is measured from its own beginning.
        offset = lastTime + frameTime;
        firstPts = -1;
        audioStarted = false;
        decodedThisPass = 0;
        ++pass;
    }
}

void VideoPlayer::SetPaused(bool paused, double now) {
    if (paused == IsPaused()) return;
    if (paused) {
        pausedAt_ = now;
        SetAudioClock(0, false);
        return;
    }
    // Moving the start by the length of the pause hides it from the clock: started at 10, paused
    // at 14 and resumed at 20 gives a start of 16, so t is 4 again. A video paused before its
    // first Update has no start to move.
    if (start_ >= 0) start_ += now - pausedAt_;
    pausedAt_ = -1;
}

// Called on the main thread with a time in seconds; without a backend the clock, loops and end
// still advance and only the upload is left out.
void VideoPlayer::Update(double now, RenderBackend* backend) {
    if (state_ != State::Playing || IsPaused()) return;
    if (workerFailed_) {
        Fail(workerError_);
        return;
    }
    if (start_ < 0) start_ = now;
    const double t = now - start_;
    SetAudioClock(t, true);
    int show = -1;
    bool ended = false;
    int loopsNow = 0;
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            // Every picture already due is taken, but only the last is shown: with frames at 0.00,
            // 0.04 and 0.08 and t = 0.09, the third is uploaded, while framesShown_ rises by
            // three.
            if (count_ == 0 || ring_[head_].time > t) {
                // Exact: wait until the frame due is decoded (or the stream has no more).
                if (!exact_ || (count_ > 0 && ring_[head_].time > t) || ended) break;
                // The ring is empty here, perhaps because this loop just drained it, so the worker
                // is told of the free slots before the wait. A timeout or a finished worker leaves
                // count_ at 0 and ends the loop.
                cv_.notify_all();
                if (!cv_.wait_for(lock, std::chrono::seconds(2),
                                  [&] { return count_ > 0 || workerDone_ || stop_; }) ||
                    count_ == 0)
                    break;
                continue;
            }
            Frame& f = ring_[head_];
            head_ = (head_ + 1) % RING;
            --count_;
            // The marker's slot holds no new picture, so show keeps its value and the last real
            // frame remains.
            if (f.last) {
                ended = true;
                break;
            }
            if (f.pass != pass_) {
                // A long gap between Updates can cross several passes; each one gets its own
                // callback below.
                loopsNow += f.pass - pass_;
                pass_ = f.pass;
            }
            show = static_cast<int>(&f - ring_);
            ++framesShown_;
        }
    }
    cv_.notify_all();
    if (show >= 0) {
        shown_ = show;
        if (backend) {
            // Read without the lock: this slot lies just before head_, the one push leaves alone.
            const uint8_t* px = ring_[shown_].rgba.data();
            if (texture_ && textureOwner_ == backend) {
                backend->UpdateTexture(texture_, px);
            } else {
                texture_ = backend->CreateTexture(width_, height_, px);
                textureOwner_ = texture_ ? backend : nullptr;
            }
        }
    }
    for (int i = 0; i < loopsNow; ++i) {
        ++loops_;
        if (onLoop) onLoop();
    }
    if (ended) {
        SetAudioClock(t, false);
        // Set before the callback, so onEnd already sees the ended state and may open another
        // video.
        state_ = State::Ended;
        if (onEnd) onEnd();
    }
}

}  // namespace engine
