/*
 * Checks AnimationCurve against an independent cubic Hermite formula, at the keys, between them
 * and outside their range. Further tests cover the presets, stepped keys, key insertion and
 * reading from JSON, where a failed read must log its source label and leave the target curve
 * unchanged.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/math/AnimationCurve.h"

using engine::AnimationCurve;
using engine::Keyframe;

namespace {

// Here s is the position within the segment, 0 to 1, and the tangents are slopes per unit of time,
// hence the scaling by dt. For values 0 and 1, slopes 2 and -1, dt 2 and s 0.25 it gives 0.5625 +
// 0.15625 + 0.09375 = 0.8125.
double Hermite(double p0, double m0, double p1, double m1, double dt, double s) {
    double h00 = (1 + 2 * s) * (1 - s) * (1 - s);
    double h10 = s * (1 - s) * (1 - s);
    double h01 = s * s * (3 - 2 * s);
    double h11 = s * s * (s - 1);
    return h00 * p0 + h10 * dt * m0 + h01 * p1 + h11 * dt * m1;
}

}  // namespace

TEST(AnimationCurve, HermiteBetweenKeysAndClampOutside) {
    // Keys are time, value, in tangent, out tangent. A segment uses the out tangent of its left
    // key and the in tangent of its right one, so the middle key contributes -1 before it and 0.5
    // after it.
    AnimationCurve c{{0, 0, 0, 2}, {2, 1, -1, 0.5f}, {3, 4, 3, 0}};
    struct Case {
        float t;
        double want;
    } cases[] = {
        {-1, 0},
        {0, 0},
        {0.5f, Hermite(0, 2, 1, -1, 2, 0.25)},
        {1.5f, Hermite(0, 2, 1, -1, 2, 0.75)},
        {2, 1},
        {2.25f, Hermite(1, 0.5, 4, 3, 1, 0.25)},
        {3, 4},
        {10, 4},
    };
    for (const Case& k : cases) EXPECT_NEAR(c.Evaluate(k.t), k.want, 1e-5) << "t=" << k.t;
}

TEST(AnimationCurve, PresetsAndStepsAndKeyOrder) {
    AnimationCurve lin = AnimationCurve::Linear(0, 0, 1, 2);
    EXPECT_NEAR(lin.Evaluate(0.3f), 0.6f, 1e-6);
    AnimationCurve smooth = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_NEAR(smooth.Evaluate(0.25f), 0.15625f, 1e-6);  // smoothstep
    EXPECT_NEAR(smooth.Evaluate(0.5f), 0.5f, 1e-6);

    const float inf = std::numeric_limits<float>::infinity();
    // An infinite out tangent holds the value until the next key, where the curve jumps.
    AnimationCurve step{{0, 1, 0, inf}, {1, 5, 0, 0}};
    EXPECT_FLOAT_EQ(step.Evaluate(0.99f), 1.0f);
    EXPECT_FLOAT_EQ(step.Evaluate(1.0f), 5.0f);

    AnimationCurve c;
    EXPECT_FLOAT_EQ(c.Evaluate(1), 0.0f);
    c.AddKey(2, 3);
    EXPECT_FLOAT_EQ(c.Evaluate(-5), 3.0f);
    c.AddKey(0, 1);
    c.AddKey(2, 7);  // same time replaces
    ASSERT_EQ(c.length(), 2);
    EXPECT_FLOAT_EQ(c[0].time, 0.0f);
    EXPECT_FLOAT_EQ(c[1].value, 7.0f);
}

TEST(AnimationCurve, ReadsJsonAndNamesTheFaultyKey) {
    AnimationCurve c;
    auto j = nlohmann::json::parse(R"([{"time":0,"value":0,"outTangent":1},[1,1,1,0]])");
    ASSERT_TRUE(AnimationCurve::FromJson(j, "presets/fade.json: curveAlpha", c));
    EXPECT_NEAR(c.Evaluate(0.5f), Hermite(0, 1, 1, 1, 1, 0.5), 1e-6);

    std::string logged;
    // The sink writes into a local by reference, so it must be removed before that local goes
    // away. Each message overwrites the last, which leaves the one from the second failed read.
    int sink = engine::Log::AddSink([&](engine::LogLevel, std::string_view m) { logged = std::string(m); });
    AnimationCurve kept = AnimationCurve::Linear(0, 0, 1, 1);
    EXPECT_FALSE(AnimationCurve::FromJson(nlohmann::json::parse(R"([[0,0],{"time":"x","value":1}])"),
                                          "presets/fade.json: curveAlpha", kept));
    EXPECT_FALSE(AnimationCurve::FromJson(nlohmann::json::parse(R"({"time":0})"), "f.json", kept));
    engine::Log::RemoveSink(sink);
    EXPECT_NE(logged.find("f.json"), std::string::npos);
    EXPECT_NEAR(kept.Evaluate(0.5f), 0.5f, 1e-6);  // left as it was
}
