#include "engine/video/VideoPlayer.h"

#include <chrono>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include "engine/core/Log.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"

namespace engine {

struct VideoPlayer::Decoder {
    AVFormatContext* fmt = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* sws = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int stream = -1;
    double timeBase = 0;

    ~Decoder() {
        sws_freeContext(sws);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&fmt);
    }
};

namespace {
std::string AvError(int code) {
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, buf, sizeof buf);
    return buf;
}
}  // namespace

VideoPlayer::~VideoPlayer() {
    Close();
}

void VideoPlayer::Fail(const std::string& why) {
    state_ = State::Error;
    error_ = why;
    Log::Error("Video: " + path_ + ": " + why);
}

bool VideoPlayer::Open(const std::string& path, int width, int height, bool loop) {
    Close();
    path_ = path;
    loop_ = loop;
    error_.clear();
    if (width <= 0 || height <= 0) {
        Fail("bad target size");
        return false;
    }
    // Our log reports a bad file once; the library's own lines would repeat it.
    av_log_set_level(AV_LOG_FATAL);
    auto* d = new Decoder;
    dec_ = d;
    int r = avformat_open_input(&d->fmt, path.c_str(), nullptr, nullptr);
    if (r < 0) {
        Fail("cannot open (" + AvError(r) + ")");
        return false;
    }
    if ((r = avformat_find_stream_info(d->fmt, nullptr)) < 0) {
        Fail("unreadable (" + AvError(r) + ")");
        return false;
    }
    const AVCodec* codec = nullptr;
    d->stream = av_find_best_stream(d->fmt, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (d->stream < 0 || !codec) {
        Fail("no video stream");
        return false;
    }
    AVStream* st = d->fmt->streams[d->stream];
    d->codec = avcodec_alloc_context3(codec);
    if (!d->codec || avcodec_parameters_to_context(d->codec, st->codecpar) < 0) {
        Fail("no decoder");
        return false;
    }
    d->codec->thread_count = 1;  // a small picture: one core is plenty and leaves the rest to the game
    if ((r = avcodec_open2(d->codec, codec, nullptr)) < 0) {
        Fail("decoder refused the stream (" + AvError(r) + ")");
        return false;
    }
    d->packet = av_packet_alloc();
    d->frame = av_frame_alloc();
    d->timeBase = av_q2d(st->time_base);
    AVRational fr = av_guess_frame_rate(d->fmt, st, nullptr);
    frameRate_ = fr.num > 0 && fr.den > 0 ? av_q2d(fr) : 30.0;

    width_ = width;
    height_ = height;
    // swscale's vector code may store a little past the end of the last line.
    constexpr size_t SCALER_SLACK = 256;
    for (Frame& f : ring_)
        f.rgba.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4 + SCALER_SLACK, 0);
    head_ = count_ = 0;
    shown_ = -1;
    start_ = pausedAt_ = -1;
    pass_ = framesShown_ = loops_ = 0;
    stop_ = false;
    workerFailed_ = false;
    workerDone_ = false;
    state_ = State::Playing;
    worker_ = std::thread([this] { Run(); });
    return true;
}

void VideoPlayer::Close() {
    if (worker_.joinable()) {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        cv_.notify_all();
        worker_.join();
    }
    delete dec_;
    dec_ = nullptr;
    ReleaseTexture();
    state_ = State::Idle;
    shown_ = -1;
}

void VideoPlayer::ReleaseTexture() {
    // The backend may already be gone at shutdown; only the one still drawing can free it.
    if (texture_ && RenderSystem::Current() && &RenderSystem::Current()->Backend() == textureOwner_)
        textureOwner_->DestroyTexture(texture_);
    texture_ = 0;
    textureOwner_ = nullptr;
}

void VideoPlayer::Run() {
    Decode();
    {
        std::lock_guard lock(mutex_);
        workerDone_ = true;
    }
    cv_.notify_all();
}

void VideoPlayer::Decode() {
    Decoder& d = *dec_;
    const double frameTime = 1.0 / frameRate_;
    double offset = 0, firstPts = -1, lastTime = -1;
    int pass = 0, decodedThisPass = 0, decodedTotal = 0;

    // Hands one frame (or the end marker) to the main thread; false when asked to stop.
    auto push = [&](const AVFrame* src, double time, bool last) {
        std::unique_lock lock(mutex_);
        cv_.wait(lock, [&] { return stop_ || count_ < RING - 1; });  // one slot stays on screen
        if (stop_) return false;
        Frame& f = ring_[(head_ + count_) % RING];
        lock.unlock();
        if (src) {
            d.sws = sws_getCachedContext(d.sws, src->width, src->height,
                                         static_cast<AVPixelFormat>(src->format), width_, height_,
                                         AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
            if (!d.sws) return false;
            uint8_t* dst[4] = {f.rgba.data(), nullptr, nullptr, nullptr};
            int lines[4] = {width_ * 4, 0, 0, 0};
            sws_scale(d.sws, src->data, src->linesize, 0, src->height, dst, lines);
        }
        f.time = time;
        f.pass = pass;
        f.last = last;
        lock.lock();
        ++count_;
        lock.unlock();
        cv_.notify_all();
        return true;
    };
    auto fail = [&](std::string why) {
        workerError_ = std::move(why);
        workerFailed_ = true;
    };
    auto drain = [&]() {
        for (;;) {
            int r = avcodec_receive_frame(d.codec, d.frame);
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
            if (r < 0) return true;  // a damaged frame is dropped; the next key frame recovers
            int64_t ts = d.frame->best_effort_timestamp;
            double pts =
                ts == AV_NOPTS_VALUE ? decodedThisPass * frameTime : static_cast<double>(ts) * d.timeBase;
            if (firstPts < 0) firstPts = pts;
            double t = offset + pts - firstPts;
            if (t < lastTime) t = lastTime + frameTime;  // keep the clock moving on odd stamps
            lastTime = t;
            ++decodedThisPass;
            ++decodedTotal;
            bool ok = push(d.frame, t, false);
            av_frame_unref(d.frame);
            if (!ok) return false;
        }
    };

    while (!stop_) {
        int r = av_read_frame(d.fmt, d.packet);
        if (r >= 0) {
            if (d.packet->stream_index == d.stream) avcodec_send_packet(d.codec, d.packet);
            av_packet_unref(d.packet);
            if (!drain()) return;
            continue;
        }
        avcodec_send_packet(d.codec, nullptr);
        if (!drain()) return;
        if (decodedTotal == 0) {
            fail(r == AVERROR_EOF ? "no picture in the file" : "read failed (" + AvError(r) + ")");
            return;
        }
        if (!loop_ || decodedThisPass == 0) {
            push(nullptr, lastTime + frameTime, true);
            return;
        }
        if (av_seek_frame(d.fmt, d.stream, 0, AVSEEK_FLAG_BACKWARD) < 0) {
            fail("cannot rewind");
            return;
        }
        avcodec_flush_buffers(d.codec);
        offset = lastTime + frameTime;
        firstPts = -1;
        decodedThisPass = 0;
        ++pass;
    }
}

void VideoPlayer::SetPaused(bool paused, double now) {
    if (paused == IsPaused()) return;
    if (paused) {
        pausedAt_ = now;
        return;
    }
    if (start_ >= 0) start_ += now - pausedAt_;
    pausedAt_ = -1;
}

void VideoPlayer::Update(double now, RenderBackend* backend) {
    if (state_ != State::Playing || IsPaused()) return;
    if (workerFailed_) {
        Fail(workerError_);
        return;
    }
    if (start_ < 0) start_ = now;
    const double t = now - start_;
    int show = -1;
    bool ended = false;
    int loopsNow = 0;
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            if (count_ == 0 || ring_[head_].time > t) {
                // Exact: wait until the frame due is decoded (or the stream has no more).
                if (!exact_ || (count_ > 0 && ring_[head_].time > t) || ended) break;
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
            if (f.last) {
                ended = true;
                break;
            }
            if (f.pass != pass_) {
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
        state_ = State::Ended;
        if (onEnd) onEnd();
    }
}

}  // namespace engine
