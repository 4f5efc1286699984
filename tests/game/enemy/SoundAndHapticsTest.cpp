/*
 * Checks that sounds and vibrations obey the player's switches and that an enemy's exclamation
 * mark runs its timed pop. Sound requests go through the audio controller to a recorder, and
 * vibrations are read back from the engine's own record, so nothing has to be heard or felt. The
 * switches are read when a request is made, which makes the order of calls the heart of the two
 * switch tests.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioManager.h"
#include "engine/audio/NullAudioBackend.h"
#include "support/SoundRecorder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/platform/Haptics.h"
#include "game/common/GameData.h"
#include "game/common/GameSound.h"
#include "game/common/VibrateUtil.h"
#include "game/controllers/AudioController.h"
#include "game/gameplay/enemy/AnimationExclamation.h"
#include "game/gameplay/enemy/BaseNormalEnemyController.h"
#include "support/GameFixture.h"

using engine::AudioManager;
using game::AudioController;
using game::GameData;

namespace {

class SoundTest : public testing_support::GameFixture {
  protected:
    testing_support::SoundRecorder recorder;
    // A shorthand for the recorder's own list, so recorder must stay declared before it.
    std::vector<std::string>& played = recorder.played;
    void SetUp() override {
        GameFixture::SetUp();
        // Drops vibrations left by earlier tests, since the record is shared.
        engine::Haptics::TakeRecorded();
    }
};

TEST_F(SoundTest, EveryGameSoundHasAGroupInTheContent) {
    EXPECT_TRUE(AudioController::IsLoaded());
    for (const char* name : game::GameSound::ALL) EXPECT_TRUE(AudioManager::HasGroup(name)) << name;
}

TEST_F(SoundTest, TheSoundSwitchGatesEveryRequestAndUnknownNamesPlayNothing) {
    AudioController::PlaySound(game::GameSound::SpiderShoot);
    GameData::SetSoundOn(false);
    // Requested while the sound is off, so it is dropped for good: switching the sound back on
    // does not play it late. The unknown name is dropped as well, leaving two of the four
    // requests.
    AudioController::PlaySound(game::GameSound::Win);
    GameData::SetSoundOn(true);
    AudioController::PlaySound("no_such_sound");
    AudioController::PlaySound(game::GameSound::Godlike);
    EXPECT_EQ(played, (std::vector<std::string>{"spider_shoot", "godlike"}));
}

TEST_F(SoundTest, TheVibrationSwitchGatesEveryPreset) {
    using game::VibrateUtil;
    VibrateUtil::VibrateSelection();
    VibrateUtil::VibrateSuccess();
    VibrateUtil::VibrateLightImpact();
    VibrateUtil::VibrateMediumImpact();
    VibrateUtil::VibrateSoftImpact();
    GameData::SetVibrationOn(false);
    // The sixth request comes after the switch is off, so only the first five are recorded, in
    // call order.
    VibrateUtil::VibrateLightImpact();
    std::vector<std::string> presets;
    for (auto& r : engine::Haptics::TakeRecorded()) presets.push_back(r.preset);
    EXPECT_EQ(presets, (std::vector<std::string>{"selection", "success", "light_impact", "medium_impact",
                                                 "soft_impact"}));
}

struct TestEnemy : game::BaseNormalEnemyController {
    void SetCanAttack(bool) override {}
};

TEST_F(SoundTest, TheExclamationPopsForTwoSecondsAndShowingItAgainMeanwhileDoesNothing) {
    engine::GameObject* go = engine::GameObject::Create("Enemy");
    auto* enemy = go->AddComponent<TestEnemy>();
    engine::GameObject* markObject = engine::GameObject::Create("Mark", go->transform());
    // The mark starts hidden, as ShowExclamation expects; a mark already showing would make the
    // call do nothing.
    markObject->SetActive(false);
    auto* mark = markObject->AddComponent<game::AnimationExclamation>();
    enemy->animationExclamation = mark;
    rt->Frames(1);

    enemy->ShowExclamation();
    ASSERT_TRUE(markObject->activeSelf());
    rt->Seconds(0.5);
    // After half a second the mark has grown to full size.
    EXPECT_NEAR(markObject->transform()->localScale().x, 1.0f, 0.01f);
    rt->Seconds(0.5);
    enemy->ShowExclamation();  // still showing: not restarted
    rt->Seconds(0.9);
    // 1.9 seconds have passed since the first call. Had the second call at 1.0 restarted the pop,
    // the mark would be only 0.9 seconds old and still at full size.
    EXPECT_LT(markObject->transform()->localScale().x, 0.9f);  // shrinking since 1.5 s
    EXPECT_TRUE(markObject->activeSelf());
    rt->Seconds(0.15);
    // At 2.05 seconds the pop is over and the mark has hidden itself, which allows the next call
    // to show it again.
    EXPECT_FALSE(markObject->activeSelf());
    enemy->ShowExclamation();
    EXPECT_TRUE(markObject->activeSelf());
    // The new pop begins at zero scale at once, before any frame has run, so the mark does not
    // flash at its old size.
    EXPECT_FLOAT_EQ(markObject->transform()->localScale().x, 0.0f);
}

}  // namespace
