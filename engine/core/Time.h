#pragma once
#include <cstdint>

namespace engine {

// Game clock. deltaTime is the real frame time (capped at maximumDeltaTime) times the time scale;
// physics and fixed-step work advance in steps of fixedDeltaTime of game time.
class Time {
public:
    static constexpr float fixedDeltaTime = 0.02f;
    static constexpr float maximumDeltaTime = 1.0f / 3.0f;

    static float deltaTime() { return deltaTime_; }
    static float unscaledDeltaTime() { return unscaledDeltaTime_; }
    static float fixedUnscaledDeltaTime() { return timeScale_ > 0 ? fixedDeltaTime / frameScale_ : 0.0f; }
    static double time() { return time_; }
    static double unscaledTime() { return unscaledTime_; }
    static double fixedTime() { return fixedTime_; }
    static double realtimeSinceStartup() { return realtime_; }
    static uint64_t frameCount() { return frameCount_; }
    static uint64_t fixedStepCount() { return fixedSteps_; }
    static bool inFixedTimeStep() { return inFixed_; }

    // The scale as last set. The frame clock picks a change up at the start of the next frame.
    static float timeScale() { return timeScale_; }
    static void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    // Fraction of a fixed step that the game clock has run past the last physics step (for interpolation).
    static float fixedAlpha() { return fixedAlpha_; }

    // Driven by the runtime loop.
    static void Reset();
    static void BeginFrame(double realDelta);
    static void BeginFixedStep();
    static void EndFixedStep();
    static int TakeFixedSteps();  // number of fixed steps due this frame
    static void SetFixedAlpha(float a) { fixedAlpha_ = a; }

private:
    static inline float deltaTime_ = 0;
    static inline float unscaledDeltaTime_ = 0;
    static inline float frameDelta_ = 0;
    static inline double time_ = 0;
    static inline double unscaledTime_ = 0;
    static inline double fixedTime_ = 0;
    static inline double realtime_ = 0;
    static inline double accumulator_ = 0;
    static inline float timeScale_ = 1;
    static inline float frameScale_ = 1;
    static inline float fixedAlpha_ = 0;
    static inline uint64_t frameCount_ = 0;
    static inline uint64_t fixedSteps_ = 0;
    static inline bool inFixed_ = false;
};

}  // namespace engine
