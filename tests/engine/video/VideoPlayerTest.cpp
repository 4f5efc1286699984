#include "engine/video/VideoPlayer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioManager.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/core/Log.h"
#include "engine/render/OffscreenRenderBackend.h"
#include "support/AllocationCounter.h"
#include "support/TempDir.h"

namespace {

using engine::VideoPlayer;
using testing_support::TempDir;

constexpr int W = 32, H = 48;
constexpr int FPS = 10, FRAMES = 10;  // one second
constexpr int STEP = 20;              // frame n has luma 16 + n * STEP (video range)

// A one-second clip whose frame n is an even grey of its own, so a picture tells its frame.
std::string MakeClip(const TempDir& dir) {
    const std::string out = dir.File("clip.webm");
    const std::string cmd =
        "ffmpeg -hide_banner -loglevel error -y -f lavfi -i \"color=black:s=64x96:r=" + std::to_string(FPS) +
        ":d=1,geq=lum='16+N*" + std::to_string(STEP) +
        "':cb=128:cr=128\" -c:v libvpx-vp9 -lossless 1 -pix_fmt yuv420p \"" + out + "\" >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0 ? out : std::string();
}

int ShownFrame(const VideoPlayer& p) {
    const uint8_t* px = p.Pixels();
    if (!px) return -1;
    const double grey = px[(H / 2 * W + W / 2) * 4];
    return static_cast<int>(grey / (STEP * 255.0 / 219.0) + 0.5);
}

// The decoder runs on its own thread: poll until the frame due at `now` is up (or give up).
int ShowAt(VideoPlayer& p, double now, int expected, engine::RenderBackend* backend = nullptr) {
    for (int i = 0; i < 2000; ++i) {
        p.Update(now, backend);
        if (ShownFrame(p) == expected || p.state() != VideoPlayer::State::Playing) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return ShownFrame(p);
}

class VideoPlayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        clip_ = MakeClip(dir_);
        if (clip_.empty()) GTEST_SKIP() << "ffmpeg with libvpx-vp9 is not installed";
    }
    TempDir dir_;
    std::string clip_;
};

TEST_F(VideoPlayerTest, FramesFollowTheClockAndTheEndFiresOnce) {
    VideoPlayer p;
    int ends = 0;
    p.onEnd = [&] { ++ends; };
    ASSERT_TRUE(p.Open(clip_, W, H, /*loop=*/false));
    EXPECT_EQ(p.FrameRate(), FPS);
    // The first update starts the clock at 100 s; each frame is due on its own tenth of a second.
    for (double t : {0.0, 0.05, 0.12, 0.35, 0.71, 0.99}) {
        const int due = static_cast<int>(t * FPS + 1e-9);
        EXPECT_EQ(ShowAt(p, 100.0 + t, due), due) << "at " << t << " s";
    }
    EXPECT_EQ(ends, 0);
    p.Update(101.2, nullptr);
    for (int i = 0; i < 2000 && p.state() == VideoPlayer::State::Playing; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        p.Update(101.2, nullptr);
    }
    EXPECT_EQ(p.state(), VideoPlayer::State::Ended);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(p.FramesShown(), FRAMES);
    EXPECT_EQ(ShownFrame(p), FRAMES - 1);  // the last picture stays up
    p.Update(105, nullptr);
    EXPECT_EQ(ends, 1);
}

TEST_F(VideoPlayerTest, ExactPlaybackShowsTheDueFrameOnTheFirstUpdate) {
    VideoPlayer p;
    p.SetExact(true);
    ASSERT_TRUE(p.Open(clip_, W, H, true));
    for (double t : {0.0, 0.01, 0.25, 0.31, 0.9, 1.05, 1.72, 2.5}) {
        p.Update(t, nullptr);
        EXPECT_EQ(ShownFrame(p), static_cast<int>(t * FPS + 1e-9) % FRAMES) << "at " << t << " s";
    }
    EXPECT_EQ(p.Loops(), 2);
}

TEST_F(VideoPlayerTest, LoopsRestartThePictureAndPausingHoldsTheClock) {
    VideoPlayer p;
    int loops = 0;
    p.onLoop = [&] { ++loops; };
    ASSERT_TRUE(p.Open(clip_, W, H, /*loop=*/true));
    ASSERT_EQ(ShowAt(p, 0.0, 0), 0);
    for (int i = 1; i <= 25; ++i) ShowAt(p, i * 0.1 + 0.01, i % FRAMES);
    EXPECT_EQ(loops, 2);
    EXPECT_EQ(p.Loops(), 2);
    EXPECT_EQ(ShownFrame(p), 5);
    // Ten seconds away change nothing; on return the clock goes on from frame 5.
    p.SetPaused(true, 2.51);
    p.Update(12.0, nullptr);
    EXPECT_EQ(ShownFrame(p), 5);
    p.SetPaused(false, 12.5);
    EXPECT_EQ(ShowAt(p, 12.71, 7), 7);
    EXPECT_EQ(p.state(), VideoPlayer::State::Playing);
}

TEST_F(VideoPlayerTest, PlayingIntoATextureAllocatesNothingPerFrame) {
    engine::OffscreenRenderBackend backend(64, 64);
    ASSERT_TRUE(backend.IsOk());
    VideoPlayer p;
    ASSERT_TRUE(p.Open(clip_, W, H, true));
    ASSERT_EQ(ShowAt(p, 0.0, 0, &backend), 0);
    ASSERT_NE(p.Texture(), 0u);
    const engine::TextureId texture = p.Texture();
    testing_support::AllocationCounter counter;
    for (int i = 1; i <= 25; ++i) ShowAt(p, i * 0.1 + 0.01, i % FRAMES, &backend);
    EXPECT_EQ(counter.Count(), 0u);
    EXPECT_EQ(p.Loops(), 2);
    EXPECT_EQ(p.Texture(), texture);  // one texture, refilled
}

// The shipped promo video's sound: the game's sounds over a quiet music bed, 4 s (see
// tools/make_promo_video.sh). Measured with sox on its decode: RMS 0.0567 over the whole track,
// the first grapple shot at 0.233 s after 0.2 s of bed alone (RMS 0.0124).
class VideoSoundTest : public ::testing::Test {
  protected:
    static std::string Sample() { return std::string(WEBLINE_SOURCE_DIR) + "/content/promo/sample.webm"; }
    static constexpr int RATE = 44100;
    static constexpr int STEP = RATE / 60;  // the audio of one 60 Hz picture

    // Plays the sample on a fixed 60 Hz clock for `seconds`, taking the audio due at each picture
    // as the mixer would; returns the interleaved stereo samples. With `allocations`, counts the
    // heap allocations from the second half-second on (once playing).
    static std::vector<int16_t> Play(VideoPlayer& p, double seconds, size_t* allocations = nullptr) {
        const int pictures = static_cast<int>(seconds * 60);
        std::vector<int16_t> out(static_cast<size_t>(pictures) * STEP * 2, 0);
        std::unique_ptr<testing_support::AllocationCounter> counter;
        for (int f = 0; f < pictures; ++f) {
            if (f == 30 && allocations) counter = std::make_unique<testing_support::AllocationCounter>();
            p.Update(f / 60.0, nullptr);
            p.MixAudioAt(out.data() + static_cast<size_t>(f) * STEP * 2, STEP, 2,
                         static_cast<int64_t>(f) * STEP);
        }
        if (allocations) *allocations = counter ? counter->Count() : 0;
        return out;
    }
    static double Rms(const std::vector<int16_t>& s, double from, double to) {
        double sum = 0;
        size_t n = 0;
        for (size_t i = static_cast<size_t>(from * RATE) * 2;
             i < static_cast<size_t>(to * RATE) * 2 && i < s.size(); ++i, ++n)
            sum += (s[i] / 32768.0) * (s[i] / 32768.0);
        return n ? std::sqrt(sum / n) : 0;
    }
};

TEST_F(VideoSoundTest, TheSampleCarriesItsTrackAtItsLengthLevelAndPlaceOnThePicture) {
    VideoPlayer p;
    p.SetExact(true);
    ASSERT_TRUE(p.Open(Sample(), 90, 160, /*loop=*/false));
    ASSERT_TRUE(p.HasAudio());
    EXPECT_EQ(p.AudioRate(), RATE);
    const std::vector<int16_t> sound = Play(p, 4.2);
    EXPECT_EQ(p.state(), VideoPlayer::State::Ended);
    EXPECT_NEAR(p.AudioDecoded() / static_cast<double>(RATE), 4.0, 0.03) << "the track's length";
    EXPECT_NEAR(Rms(sound, 0, 4), 0.0567, 0.0567 * 0.12) << "the track's level";
    EXPECT_NEAR(Rms(sound, 0, 0.2), 0.0124, 0.0124 * 0.25) << "the bed before the first shot";
    // The shot's onset lands where the picture's clock has it: within two 60 Hz pictures.
    double onset = -1;
    for (size_t i = static_cast<size_t>(0.2 * RATE) * 2; i < sound.size(); ++i)
        if (std::abs(sound[i]) > 0.2 * 32768) {
            onset = static_cast<double>(i / 2) / RATE;
            break;
        }
    EXPECT_NEAR(onset, 0.233, 2.0 / 60) << "the first grapple shot";
}

TEST_F(VideoSoundTest, MutingPausingAndLoopingKeepTheTrackOnThePicturesClockWithoutAllocating) {
    VideoPlayer p;
    p.SetExact(true);
    ASSERT_TRUE(p.Open(Sample(), 90, 160, /*loop=*/true));
    p.SetVolume(0);
    size_t allocations = 1;
    const std::vector<int16_t> muted = Play(p, 1.0, &allocations);
    EXPECT_EQ(Rms(muted, 0, 1), 0) << "muted by the sound switch";
    EXPECT_EQ(allocations, 0u) << "no allocation per frame once playing";
    // A second pass of the loop sounds like the first one: the track is laid on the pictures' clock.
    VideoPlayer q;
    q.SetExact(true);
    ASSERT_TRUE(q.Open(Sample(), 90, 160, /*loop=*/true));
    const std::vector<int16_t> twice = Play(q, 8.4);
    EXPECT_GE(q.Loops(), 2);
    EXPECT_NEAR(Rms(twice, 4.0, 8.0), Rms(twice, 0, 4.0), Rms(twice, 0, 4.0) * 0.1);
    // Paused, nothing plays and the clock holds; on resume the track goes on where it was.
    const int64_t clock = q.AudioClock();
    q.SetPaused(true, static_cast<double>(clock) / RATE);  // the clock started at 0
    q.Update(20.0, nullptr);
    EXPECT_EQ(q.AudioClock(), clock);
    q.SetPaused(false, 20.0);
    q.Update(20.5, nullptr);
    EXPECT_NEAR(static_cast<double>(q.AudioClock() - clock) / RATE, 0.5, 1e-3);
}

// Through the real mixer on SDL's disk device (real time, written to a file): the video's sound
// is in the device's output, and none once the video is closed.
TEST_F(VideoSoundTest, PlaysThroughTheMixerAndStopsWithTheVideo) {
    TempDir dir;
    const std::string raw = dir.File("out.raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    engine::AudioManager::SetBackend(std::make_unique<engine::SdlMixerBackend>());
    auto* mixer = static_cast<engine::SdlMixerBackend*>(engine::AudioManager::Backend());
    if (!mixer->IsOpen()) GTEST_SKIP() << "SDL has no disk audio device here";
    size_t writtenAtClose = 0;  // frames
    {
        VideoPlayer p;
        ASSERT_TRUE(p.Open(Sample(), 90, 160, /*loop=*/true));
        const auto start = std::chrono::steady_clock::now();
        for (double t = 0; t < 1.5;) {
            t = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            p.Update(t, nullptr);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        p.Close();
        writtenAtClose = std::filesystem::file_size(raw) / 4;
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
    }
    engine::AudioManager::SetBackend(nullptr);
    const std::string bytes = testing_support::ReadFile(raw);
    std::vector<int16_t> out(bytes.size() / 2);
    std::memcpy(out.data(), bytes.data(), out.size() * 2);
    // The device writes silence as exact zeros. A loaded machine may run it late, so the level is
    // only asked to be well above nothing (the track's quietest stretch is 0.012), and the silence
    // after the close is counted from what had been written then, with room for the buffers on
    // their way (the device's and the file's).
    const double closed = static_cast<double>(writtenAtClose) / RATE;
    ASSERT_GT(closed, 0.3) << "the device ran";
    EXPECT_GT(Rms(out, 0, closed), 0.004) << "the video's sound was mixed in";
    constexpr double IN_FLIGHT = 8192.0 / RATE;
    ASSERT_GT(out.size() / 2.0 / RATE, closed + IN_FLIGHT) << "the device ran after the close";
    EXPECT_EQ(Rms(out, closed + IN_FLIGHT, out.size() / 2.0 / RATE), 0) << "nothing after the video closed";
}

struct BadFile {
    const char* name;
    std::string bytes;  // empty: no file at all
};

class VideoPlayerBadFileTest : public ::testing::TestWithParam<BadFile> {};

TEST_P(VideoPlayerBadFileTest, IsReportedOnceAndSkipped) {
    TempDir dir;
    const std::string path = dir.File(std::string(GetParam().name) + ".webm");
    if (!GetParam().bytes.empty()) testing_support::WriteFile(path, GetParam().bytes);
    std::vector<std::string> errors;
    const int sink = engine::Log::AddSink([&](engine::LogLevel level, std::string_view msg) {
        if (level == engine::LogLevel::Error) errors.emplace_back(msg);
    });
    VideoPlayer p;
    bool opened = p.Open(path, W, H, true);
    for (int i = 0; i < 200 && p.state() == VideoPlayer::State::Playing; ++i) {
        p.Update(i * 0.02, nullptr);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (int i = 0; i < 10; ++i) p.Update(10 + i, nullptr);
    engine::Log::RemoveSink(sink);
    EXPECT_FALSE(opened && p.state() != VideoPlayer::State::Error);
    EXPECT_EQ(p.state(), VideoPlayer::State::Error);
    EXPECT_EQ(p.Pixels(), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(path), std::string::npos);
}

std::string Garbage() {
    std::string s;
    uint32_t x = 12345;
    for (int i = 0; i < 4096; ++i) s += static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
    return s;
}

// The start of a real clip: a header that promises a stream the file does not hold.
std::string Truncated() {
    TempDir dir;
    const std::string clip = MakeClip(dir);
    return clip.empty() ? Garbage() : testing_support::ReadFile(clip).substr(0, 300);
}

INSTANTIATE_TEST_SUITE_P(Files, VideoPlayerBadFileTest,
                         ::testing::Values(BadFile{"missing", ""}, BadFile{"garbage", Garbage()},
                                           BadFile{"text", "not a video at all\n"},
                                           BadFile{"truncated", Truncated()}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
