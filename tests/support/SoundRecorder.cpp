/*
 * Captures the sound groups the game plays by installing a null backend and a play observer in the
 * audio manager, both removed again by the destructor.
 */
#include "support/SoundRecorder.h"

#include <memory>

#include "engine/audio/AudioManager.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Resources.h"

namespace testing_support {
namespace {
// The observer captures nothing and finds its recorder here; the latest one loaded receives the
// sounds.
SoundRecorder* g_current = nullptr;
}  // namespace

SoundRecorder::SoundRecorder() { Reload(); }

void SoundRecorder::Reload() {
    g_current = this;
    engine::AudioManager::SetBackend(std::make_unique<engine::NullAudioBackend>());
    engine::AudioManager::LoadFolder(engine::Resources::ContentPath("sounds"));
    engine::AudioManager::SetPlayObserver([](std::string_view group, int) {
        if (g_current) g_current->played.emplace_back(group);
    });
}

SoundRecorder::~SoundRecorder() {
    engine::AudioManager::SetPlayObserver(nullptr);
    engine::AudioManager::SetBackend(nullptr);
    if (g_current == this) g_current = nullptr;
}

}  // namespace testing_support
