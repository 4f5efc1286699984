/*
 * Checks how AudioManager groups clips, picks and scales them, and runs one music track, together
 * with the null and SDL mixer backends beneath it. The manager is static and owns its backend, so
 * tests that use it install their own and take it out again at the end. AudioTest uses a backend
 * that writes calls into the fixture's vectors, which the tests then compare. The SDL tests play
 * the game's own content on the dummy driver.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioManager.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/core/Log.h"
#include "support/TempDir.h"

using engine::AudioManager;
namespace fs = std::filesystem;

namespace {

// The values as they reach the backend, after the manager has combined the group's settings with
// those of the call.
struct Played {
    int clip;
    float volume, pitch;
};

// Accepts every path and remembers what played.
struct RecordingBackend : engine::AudioBackend {
    // Not owned: the vectors belong to the fixture and must outlive this backend, which the
    // manager owns.
    std::vector<std::string>* loaded;
    std::vector<Played>* played;
    RecordingBackend(std::vector<std::string>* l, std::vector<Played>* p) : loaded(l), played(p) {}
    const char* Name() const override { return "recording"; }
    int Load(const std::string& path) override {
        // Keeps the file name alone, so expected lists do not depend on the temporary folder.
        loaded->push_back(fs::path(path).filename().string());
        // Ids count up from 0 in load order, which lets tests use them as indexes.
        return static_cast<int>(loaded->size()) - 1;
    }
    void Play(int clip, float volume, float pitch) override { played->push_back({clip, volume, pitch}); }
};

// Writes a 48-byte file: a 44-byte header and two silent 16-bit samples. Numbers are copied
// straight from memory, so the result is a valid WAV only on a little-endian machine.
void WriteWav(const fs::path& path) {
    fs::create_directories(path.parent_path());
    std::ofstream f(path, std::ios::binary);
    const uint32_t rate = 8000, dataLen = 4;
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF", 4);
    // The RIFF size leaves out the first 8 bytes: 36 + 4 = 40 for a file of 48.
    u32(36 + dataLen);
    f.write("WAVEfmt ", 8);
    // Format chunk of 16 bytes: PCM, one channel, 8000 samples a second, 16000 bytes a second, 2
    // bytes a frame, 16 bits a sample.
    u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    f.write("data", 4);
    u32(dataLen), u32(0);
}

class AudioTest : public ::testing::Test {
  protected:
    testing_support::TempDir dir;
    std::vector<std::string> loaded;
    std::vector<Played> played;
    std::vector<std::string> observed;
    // The play observer captures nothing and finds the running test through this pointer, so SetUp
    // must set it before a sound plays.
    static inline AudioTest* current = nullptr;

    void SetUp() override {
        current = this;
        AudioManager::SetBackend(std::make_unique<RecordingBackend>(&loaded, &played));
        AudioManager::SetPlayObserver([](std::string_view g, int) { current->observed.emplace_back(g); });
    }
    // Both the observer and the backend reach into this fixture, so they have to go before its
    // members are destroyed.
    void TearDown() override {
        AudioManager::SetPlayObserver(nullptr);
        AudioManager::SetBackend(nullptr);
    }
};

TEST_F(AudioTest, EachSubFolderIsAGroupOfItsWavFiles) {
    const fs::path root = fs::path(dir.path()) / "sounds";
    WriteWav(root / "hit" / "hit_2.wav");
    // Written before hit_1 so that the sorted load order expected below differs from the order of
    // creation.
    WriteWav(root / "hit" / "hit_1.wav");
    WriteWav(root / "win" / "win_1.wav");
    std::ofstream(root / "win" / "readme.txt") << "not a clip";
    fs::create_directories(root / "empty");

    EXPECT_FALSE(AudioManager::IsLoaded());
    // Counts groups, not files: three clips in two folders give 2. The text file and the empty
    // folder add nothing.
    EXPECT_EQ(AudioManager::LoadFolder(root.string()), 2);
    EXPECT_TRUE(AudioManager::IsLoaded());
    EXPECT_EQ(loaded, (std::vector<std::string>{"hit_1.wav", "hit_2.wav", "win_1.wav"}));
    ASSERT_NE(AudioManager::FindGroup("hit"), nullptr);
    EXPECT_EQ(AudioManager::FindGroup("hit")->clips.size(), 2u);
    EXPECT_FALSE(AudioManager::HasGroup("empty"));
}

TEST_F(AudioTest, UnknownGroupPlaysNothingAndKnownOnesUseTheirVolumeAndPitch) {
    ASSERT_TRUE(AudioManager::AddGroup("shot", {"a.wav"}, 0.5f, 1.25f));
    EXPECT_FALSE(AudioManager::PlaySound("missing"));
    EXPECT_TRUE(AudioManager::PlaySound("shot", 100));
    // The second argument is a percentage of the group's volume, so 50 gives 0.5 * 0.5 = 0.25. The
    // third replaces the group's pitch instead of multiplying it: 2, not 2.5.
    EXPECT_TRUE(AudioManager::PlaySound("shot", 50, 2));
    ASSERT_EQ(played.size(), 2u);
    EXPECT_FLOAT_EQ(played[0].volume, 0.5f);
    EXPECT_FLOAT_EQ(played[0].pitch, 1.25f);
    EXPECT_FLOAT_EQ(played[1].volume, 0.25f);
    EXPECT_FLOAT_EQ(played[1].pitch, 2.0f);
    // The observer hears only of sounds that played; the missing group is not in the list.
    EXPECT_EQ(observed, (std::vector<std::string>{"shot", "shot"}));
}

TEST_F(AudioTest, VariationsNeverRepeatBackToBackAndAllGetPlayed) {
    ASSERT_TRUE(AudioManager::AddGroup("hit", {"1.wav", "2.wav", "3.wav"}));
    std::vector<int> seen(3, 0);
    for (int i = 0; i < 60; ++i) AudioManager::PlaySound("hit");
    for (size_t i = 0; i < played.size(); ++i) {
        // The group's three files are the first this backend loads, so their ids are 0 to 2.
        ++seen[static_cast<size_t>(played[i].clip)];
        if (i > 0) {
            EXPECT_NE(played[i].clip, played[i - 1].clip) << "at " << i;
        }
    }
    // An even spread would be 20 plays each; the low bound leaves room for an uneven choice.
    for (int n : seen) EXPECT_GT(n, 5);
}

TEST(NullAudioBackend, RejectsMissingAndNonWavFiles) {
    testing_support::TempDir dir;
    const fs::path good = fs::path(dir.path()) / "good.wav";
    const fs::path bad = fs::path(dir.path()) / "bad.wav";
    WriteWav(good);
    std::ofstream(bad) << "plain text, long enough to have a header";
    engine::NullAudioBackend backend;
    EXPECT_EQ(backend.Load(good.string()), 0);
    EXPECT_EQ(backend.Load(bad.string()), -1);
    EXPECT_EQ(backend.Load((fs::path(dir.path()) / "none.wav").string()), -1);
    backend.Play(0, 1, 1);
    backend.Play(7, 1, 1);  // unknown clip id
    // Only the play of a loaded clip counts, so the one with id 7 is left out.
    EXPECT_EQ(backend.Plays(), 1);
}

TEST(SdlMixerBackend, LoadsAndPlaysTheGameClipsOnTheDummyDevice) {
    // Must come before the backend is created, because SDL reads the variable when it starts
    // audio.
    setenv("SDL_AUDIODRIVER", "dummy", 1);  // no sound card needed
    AudioManager::SetBackend(std::make_unique<engine::SdlMixerBackend>());
    // The cast holds because this type was installed one line up. The manager keeps ownership, so
    // the pointer is dead once another backend is set.
    auto* backend = static_cast<engine::SdlMixerBackend*>(AudioManager::Backend());
    ASSERT_TRUE(backend->IsOpen());
    EXPECT_GE(AudioManager::LoadFolder(std::string(WEBLINE_CONTENT_DIR) + "/sounds"), 30);
    EXPECT_TRUE(AudioManager::PlaySound("spider_shoot"));
    EXPECT_EQ(backend->Load("/nonexistent/clip.wav"), -1);
    AudioManager::SetBackend(nullptr);
}

// Without the mixer library the game plays silent, as without a sound device: said once in the
// log (naming the library), not at every device opened; once the library is back, sound is too.
TEST(SdlMixerBackend, MissingLibraryIsReportedOnceAndPlaysNothing) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::vector<std::string> warnings;
    // The sink writes into a local vector and must be removed before the test returns. The checks
    // up to RemoveSink are therefore EXPECTs, since a failing ASSERT would return early and leave
    // it registered.
    int sink = engine::Log::AddSink([&](engine::LogLevel level, std::string_view msg) {
        if (level == engine::LogLevel::Warning) warnings.emplace_back(msg);
    });
    engine::SdlMixerBackend::LoadLibraryForTests("libwebline-no-such-mixer.so.0");
    // Opens two devices in turn, so a warning given per device would be counted twice.
    for (int device = 0; device < 2; ++device) {
        AudioManager::SetBackend(std::make_unique<engine::SdlMixerBackend>());
        auto* backend = static_cast<engine::SdlMixerBackend*>(AudioManager::Backend());
        EXPECT_FALSE(backend->IsOpen());
        EXPECT_EQ(AudioManager::LoadFolder(std::string(WEBLINE_CONTENT_DIR) + "/sounds"), 0);
        EXPECT_FALSE(AudioManager::PlaySound("spider_shoot"));
        // Called on the backend itself, past the manager, to show that a closed device takes plays
        // and music requests without failing.
        backend->Play(0, 1, 1);
        EXPECT_EQ(backend->LoadMusic(std::string(WEBLINE_CONTENT_DIR) + "/music/sewer.ogg"), -1);
        backend->PlayMusic(0, 1);
        AudioManager::SetBackend(nullptr);
    }
    engine::Log::RemoveSink(sink);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("no sound"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("libwebline-no-such-mixer.so.0"), std::string::npos) << warnings[0];

    // The earlier failure must not stick: a backend created after this call opens and finds the
    // sound groups again.
    engine::SdlMixerBackend::LoadLibraryForTests("");
    AudioManager::SetBackend(std::make_unique<engine::SdlMixerBackend>());
    EXPECT_TRUE(static_cast<engine::SdlMixerBackend*>(AudioManager::Backend())->IsOpen());
    EXPECT_GE(AudioManager::LoadFolder(std::string(WEBLINE_CONTENT_DIR) + "/sounds"), 30);
    AudioManager::SetBackend(nullptr);
}

}  // namespace

namespace {

// Music: one track, heard while enabled and not paused; ducking lowers it; asking again for the
// track that plays does not restart it; a file that cannot be used is never heard.
TEST(AudioManagerMusic, EnablePauseDuckAndRepeatRequests) {
    AudioManager::SetBackend(std::make_unique<engine::NullAudioBackend>());
    auto* b = static_cast<engine::NullAudioBackend*>(AudioManager::Backend());
    const std::string track = std::string(WEBLINE_CONTENT_DIR) + "/music/sewer.ogg";
    AudioManager::SetMusicEnabled(true);
    AudioManager::PlayMusic(track);
    ASSERT_TRUE(AudioManager::MusicAudible());
    const int first = b->musicTrack;
    EXPECT_GE(first, 0);
    EXPECT_FLOAT_EQ(b->musicVolume, AudioManager::MUSIC_VOLUME);

    b->musicTrack = -2;  // marks whether the next request starts the track again
    AudioManager::PlayMusic(track);
    EXPECT_EQ(b->musicTrack, -2) << "the same track keeps playing";

    // Pausing and ducking are separate: a pause makes the track inaudible, while ducking changes
    // only its volume and is undone by the opposite call.
    AudioManager::SetMusicPaused(true);
    EXPECT_TRUE(b->musicPaused);
    EXPECT_FALSE(AudioManager::MusicAudible());
    AudioManager::SetMusicPaused(false);
    AudioManager::SetMusicDucked(true);
    EXPECT_FLOAT_EQ(b->musicVolume, AudioManager::DUCKED_VOLUME);
    AudioManager::SetMusicDucked(false);
    EXPECT_FLOAT_EQ(b->musicVolume, AudioManager::MUSIC_VOLUME);

    AudioManager::SetMusicEnabled(false);
    EXPECT_EQ(b->musicTrack, -1) << "switched off: stopped";
    EXPECT_FALSE(AudioManager::MusicAudible());
    // Switching off set the backend's track to -1, but the manager remembers which file was chosen
    // and starts it without a new PlayMusic.
    AudioManager::SetMusicEnabled(true);
    EXPECT_TRUE(AudioManager::MusicAudible()) << "switched back on: the chosen track again";

    // A refused file also ends the track that was playing, so nothing is audible afterwards.
    AudioManager::PlayMusic(std::string(WEBLINE_CONTENT_DIR) + "/sounds/win/win_1.wav");
    EXPECT_FALSE(AudioManager::MusicAudible()) << "not a music file";
    AudioManager::StopMusic();
    AudioManager::SetBackend(nullptr);
}

TEST(SdlMixerBackend, PlaysEachThemeLoopOnTheDummyDevice) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioManager::SetBackend(std::make_unique<engine::SdlMixerBackend>());
    ASSERT_TRUE(static_cast<engine::SdlMixerBackend*>(AudioManager::Backend())->IsOpen());
    // The switch belongs to the static manager and may have been left off by earlier code, so it
    // is set here.
    AudioManager::SetMusicEnabled(true);
    for (const char* theme : {"rooftops", "warehouse", "laboratory", "sewer"}) {
        // Takes over from the previous theme without a StopMusic in between.
        AudioManager::PlayMusic(std::string(WEBLINE_CONTENT_DIR) + "/music/" + theme + ".ogg");
        EXPECT_TRUE(AudioManager::MusicAudible()) << theme;
    }
    AudioManager::StopMusic();
    AudioManager::SetBackend(nullptr);
}

}  // namespace
