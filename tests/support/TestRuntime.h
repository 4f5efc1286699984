#pragma once
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace testing_support {

// A fresh runtime per test; frames advance at a fixed 60 Hz unless told otherwise.
struct TestRuntime {
    engine::Runtime runtime;
    void Frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) runtime.Frame(dt);
    }
    void Seconds(double s, double dt = 1.0 / 60.0) { Frames(static_cast<int>(s / dt + 0.5), dt); }
};

}  // namespace testing_support
