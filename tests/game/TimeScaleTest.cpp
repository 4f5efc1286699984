/*
 * Checks how a timed slow-motion beat runs in a live game scene: a hold at the low scale, a short
 * rise, then a jump to 1. The tests start it through SetTimeScale, move simulated time on with
 * Frames or Seconds and read Time::timeScale, also across a restart and a pause.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "game/common/GameData.h"
#include "game/controllers/ControllerTimeScale.h"
#include "support/GameFixture.h"

using engine::Time;
using game::ControllerTimeScale;

namespace {

class TimeScaleBeat : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        level = 4;
        StartGameScene();
    }
    void Seed() override { game::GameData::SetLevel(level); }
    ControllerTimeScale& C() { return *ControllerTimeScale::Instance(); }
    int level = 4;
};

}  // namespace

TEST_F(TimeScaleBeat, EnemyDeathHoldsThenRisesThenJumpsToOne) {
    C().SetTimeScale(0.1f, 0.5f);
    float maxDuringRise = 0;
    for (int frame = 1; frame <= 60; ++frame) {
        Frames(1);
        // At 60 frames a second, frame 30 is t = 0.5. The windows leave gaps around 0.5 and 0.7,
        // so a change that lands a frame early or late does not fail the test.
        double t = frame / 60.0;
        if (t < 0.49) {
            EXPECT_FLOAT_EQ(Time::timeScale(), 0.1f) << "frame " << frame;
        }
        if (t > 0.51 && t < 0.69) maxDuringRise = std::max(maxDuringRise, Time::timeScale());
        if (t >= 0.72) {
            EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f) << "frame " << frame;
        }
    }
    EXPECT_GT(maxDuringRise, 0.1f);
    // A peak of about 0.46 shows that the scale does not ease all the way up; the rest is a jump.
    EXPECT_LE(maxDuringRise, 0.46f + 1e-4f);
}

TEST_F(TimeScaleBeat, BeatEndsAtOneEvenWhileAnAimHoldsSlowMotion) {
    C().SetTimeScale(0.1f);  // aiming
    C().SetTimeScale(0.1f, 0.5f);
    Seconds(0.75);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(TimeScaleBeat, SecondDeathRestartsTheBeat) {
    C().SetTimeScale(0.1f, 0.5f);
    Seconds(0.4);
    C().SetTimeScale(0.1f, 0.5f);
    Seconds(0.4);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.1f) << "0.8 s after the first death, 0.4 s into the second hold";
    // 0.4 + 0.35 = 0.75 s after the second call, when that beat must be over.
    Seconds(0.35);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(TimeScaleBeat, PauseFreezesAndResumeRestoresTheScaleOfTheMoment) {
    C().SetTimeScale(0.1f);
    Frames(2);
    rt->runtime.SetPaused(true);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    Seconds(1);
    rt->runtime.SetPaused(false);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.1f);

    C().SetTimeScale(0.1f, 0.5f);  // a paused beat does not count the time away
    Seconds(0.2);
    rt->runtime.SetPaused(true);
    Seconds(2);
    rt->runtime.SetPaused(false);
    // 0.2 + 0.2 = 0.4 s unpaused is still inside the 0.5 s hold.
    Seconds(0.2);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.1f);
}
