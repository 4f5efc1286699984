#include "engine/core/Log.h"
#include "engine/video/VideoPlayer.h"

// The browser build carries no video decoder (it would double the download for one short
// clip): Open fails as for an unreadable file, and callers fall back to their still picture.
namespace engine {

VideoPlayer::~VideoPlayer() {
    Close();
}

void VideoPlayer::Fail(const std::string& why) {
    state_ = State::Error;
    error_ = why;
    Log::Warning("Video: " + path_ + ": " + why);
}

bool VideoPlayer::Open(const std::string& path, int /*width*/, int /*height*/, bool loop) {
    Close();
    path_ = path;
    loop_ = loop;
    Fail("video is not played in the web build");
    return false;
}

void VideoPlayer::Close() {
    ReleaseTexture();
    state_ = State::Idle;
    shown_ = -1;
}

void VideoPlayer::ReleaseTexture() {
    texture_ = 0;
    textureOwner_ = nullptr;
}

void VideoPlayer::SetPaused(bool paused, double now) {
    pausedAt_ = paused ? now : -1;
}

void VideoPlayer::Update(double /*now*/, RenderBackend* /*backend*/) {}

// No sound track either: the mixer never hears from a player here.
void VideoPlayer::Sound::MixInto(int16_t* /*out*/, int /*frames*/, int /*channels*/, int /*rate*/) {}
void VideoPlayer::MixAudioAt(int16_t* /*out*/, int /*frames*/, int /*channels*/, int64_t /*position*/) {}
int64_t VideoPlayer::AudioDecoded() {
    return 0;
}
int64_t VideoPlayer::AudioClock() {
    return 0;
}

void VideoPlayer::Run() {}
void VideoPlayer::Decode() {}

}  // namespace engine
