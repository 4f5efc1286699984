/*
 * Turns real frame time into scaled game time and into whole fixed steps. BeginFrame feeds the
 * accumulator, TakeFixedSteps drains it, and deltaTime_ reads as the fixed step between
 * BeginFixedStep and EndFixedStep.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

void Time::Reset() {
    deltaTime_ = unscaledDeltaTime_ = frameDelta_ = 0;
    time_ = unscaledTime_ = fixedTime_ = realtime_ = accumulator_ = 0;
    timeScale_ = frameScale_ = 1;
    fixedAlpha_ = 0;
    frameCount_ = fixedSteps_ = 0;
    inFixed_ = false;
}

void Time::BeginFrame(double realDelta) {
    if (realDelta < 0) realDelta = 0;
    realtime_ += realDelta;
    // Only realtime_ gets the uncapped delta: a 2 s stall adds 2 s there but a third of a second
    // to unscaledTime_.
    float capped = static_cast<float>(std::min(realDelta, static_cast<double>(maximumDeltaTime)));
    frameScale_ = timeScale_;
    unscaledDeltaTime_ = capped;
    unscaledTime_ += capped;
    frameDelta_ = capped * frameScale_;
    deltaTime_ = frameDelta_;
    time_ += frameDelta_;
    accumulator_ += frameDelta_;
    ++frameCount_;
}

int Time::TakeFixedSteps() {
    // A small tolerance keeps float drift from dropping a step that is due.
    constexpr double tolerance = 1e-7;
    int n = 0;
    // With 0.05 accumulated, two steps of 0.02 are taken, 0.01 remains and fixedAlpha_ becomes
    // 0.5.
    while (accumulator_ + tolerance >= fixedDeltaTime) {
        accumulator_ -= fixedDeltaTime;
        ++n;
    }
    // The tolerance can leave a tiny negative remainder.
    if (accumulator_ < 0) accumulator_ = 0;
    fixedAlpha_ = static_cast<float>(accumulator_ / fixedDeltaTime);
    return n;
}

void Time::BeginFixedStep() {
    inFixed_ = true;
    fixedTime_ += fixedDeltaTime;
    ++fixedSteps_;
    deltaTime_ = fixedDeltaTime;
}

void Time::EndFixedStep() {
    inFixed_ = false;
    deltaTime_ = frameDelta_;
}

}  // namespace engine
