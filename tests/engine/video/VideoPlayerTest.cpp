#include "engine/video/VideoPlayer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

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
