/*
 * Compares Easing::Evaluate with reference equations computed in double precision, at points that
 * include both ends and the middle. A second test walks the Ease values by number to check the end
 * points, covering eases that have no row in the table. The last one pins down the overshoot of
 * the back eases and the meaning of Unset.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/tween/Easing.h"

using engine::Ease;
using engine::Easing;

namespace {

// Reference equations, written out from the classic (t, b, c, d) form with b = 0, c = 1, d = 1.
constexpr double S = 1.70158;
constexpr double PI = 3.14159265358979323846;

// Four parabolas of equal steepness, each shifted to its own centre and raised; the comma
// expression sets u before using it. At t = 0.5 the second applies: u is about -0.04545, giving
// 0.015625 + 0.75 = 0.765625.
double RefOutBounce(double t) {
    double u;
    if (t < 1 / 2.75) return 7.5625 * t * t;
    if (t < 2 / 2.75) return u = t - 1.5 / 2.75, 7.5625 * u * u + .75;
    if (t < 2.5 / 2.75) return u = t - 2.25 / 2.75, 7.5625 * u * u + .9375;
    return u = t - 2.625 / 2.75, 7.5625 * u * u + .984375;
}

struct Ref {
    Ease ease;
    const char* name;
    std::function<double(double)> f;
};

const Ref REFS[] = {
    {Ease::Linear, "Linear", [](double t) { return t; }},
    {Ease::InQuad, "InQuad", [](double t) { return t * t; }},
    {Ease::OutQuad, "OutQuad", [](double t) { return -t * (t - 2); }},
    {Ease::InOutQuad, "InOutQuad",
     [](double t) {
         // Doubling t lets each half use its own branch. For t = 0.75 this gives 1.5, then 0.5
         // after the decrement, and the result is -0.5 * (-0.75 - 1) = 0.875.
         t *= 2;
         if (t < 1) return 0.5 * t * t;
         --t;
         return -0.5 * (t * (t - 2) - 1);
     }},
    {Ease::InCubic, "InCubic", [](double t) { return t * t * t; }},
    {Ease::OutCubic, "OutCubic",
     [](double t) {
         t -= 1;
         return t * t * t + 1;
     }},
    {Ease::InQuart, "InQuart", [](double t) { return t * t * t * t; }},
    {Ease::OutQuart, "OutQuart",
     [](double t) {
         t -= 1;
         return -(t * t * t * t - 1);
     }},
    {Ease::InOutQuart, "InOutQuart",
     [](double t) {
         t *= 2;
         if (t < 1) return 0.5 * t * t * t * t;
         // Moves the second half to the range -1 to 0, so the power term vanishes at the end: t =
         // 0.75 becomes -0.5 and gives -0.5 * (0.0625 - 2) = 0.96875.
         t -= 2;
         return -0.5 * (t * t * t * t - 2);
     }},
    {Ease::OutQuint, "OutQuint",
     [](double t) {
         t -= 1;
         return t * t * t * t * t + 1;
     }},
    {Ease::InSine, "InSine", [](double t) { return -std::cos(t * PI / 2) + 1; }},
    {Ease::OutSine, "OutSine", [](double t) { return std::sin(t * PI / 2); }},
    {Ease::InOutSine, "InOutSine", [](double t) { return -0.5 * (std::cos(PI * t) - 1); }},
    {Ease::InExpo, "InExpo", [](double t) { return t == 0 ? 0 : std::pow(2, 10 * (t - 1)); }},
    {Ease::OutExpo, "OutExpo", [](double t) { return t == 1 ? 1 : -std::pow(2, -10 * t) + 1; }},
    {Ease::InOutExpo, "InOutExpo",
     [](double t) {
         // The ends are set by hand because the exponentials never quite reach them: at 0 the
         // formula would give about 0.0005 and at 1 about 0.9995.
         if (t == 0) return 0.0;
         if (t == 1) return 1.0;
         t *= 2;
         if (t < 1) return 0.5 * std::pow(2, 10 * (t - 1));
         --t;
         return 0.5 * (-std::pow(2, -10 * t) + 2);
     }},
    {Ease::InCirc, "InCirc", [](double t) { return -(std::sqrt(1 - t * t) - 1); }},
    {Ease::OutCirc, "OutCirc",
     [](double t) {
         t -= 1;
         return std::sqrt(1 - t * t);
     }},
    {Ease::InBack, "InBack", [](double t) { return t * t * ((S + 1) * t - S); }},
    {Ease::OutBack, "OutBack",
     [](double t) {
         t -= 1;
         return t * t * ((S + 1) * t + S) + 1;
     }},
    {Ease::InOutBack, "InOutBack",
     [](double t) {
         double s = S * 1.525;
         t *= 2;
         if (t < 1) return 0.5 * (t * t * ((s + 1) * t - s));
         t -= 2;
         return 0.5 * (t * t * ((s + 1) * t + s) + 2);
     }},
    {Ease::OutElastic, "OutElastic",
     [](double t) {
         // Returning the ends directly keeps them exact; at t = 1 the decaying sine would still
         // leave about 0.0005 above 1.
         if (t == 0 || t == 1) return t;
         double p = 0.3, s = p / 4;
         return std::pow(2, -10 * t) * std::sin((t - s) * (2 * PI) / p) + 1;
     }},
    {Ease::InElastic, "InElastic",
     [](double t) {
         if (t == 0 || t == 1) return t;
         double p = 0.3, s = p / 4;
         // After the shift the exponential grows towards the end, so the swings start tiny and are
         // largest just before 1.
         t -= 1;
         return -(std::pow(2, 10 * t) * std::sin((t - s) * (2 * PI) / p));
     }},
    {Ease::OutBounce, "OutBounce", RefOutBounce},
    {Ease::InBounce, "InBounce", [](double t) { return 1 - RefOutBounce(1 - t); }},
};

}  // namespace

TEST(Easing, MatchesReferenceEquations) {
    const double points[] = {0, 0.1, 0.25, 0.4, 0.5, 0.6, 0.75, 0.9, 1};
    for (const Ref& r : REFS)
        for (double t : points)
            EXPECT_NEAR(Easing::Evaluate(r.ease, static_cast<float>(t)), r.f(t), 2e-5)
                << r.name << " at t=" << t;
}

TEST(Easing, EveryEaseStartsAtZeroAndEndsAtOne) {
    // Relies on the enum values from Linear up to Curve being consecutive. Curve itself is left
    // out, and an ease added between the two is checked here without further work.
    for (int e = static_cast<int>(Ease::Linear); e < static_cast<int>(Ease::Curve); ++e) {
        EXPECT_NEAR(Easing::Evaluate(static_cast<Ease>(e), 0.0f), 0.0f, 1e-5) << "ease " << e;
        EXPECT_NEAR(Easing::Evaluate(static_cast<Ease>(e), 1.0f), 1.0f, 1e-5) << "ease " << e;
    }
}

TEST(Easing, BackEasesOvershootAndUnsetMeansOutQuad) {
    // By the reference equation InBack at 0.3 is about -0.08, and OutBack at 0.7 mirrors it at
    // about 1.08.
    EXPECT_LT(Easing::Evaluate(Ease::InBack, 0.3f), 0.0f);
    EXPECT_GT(Easing::Evaluate(Ease::OutBack, 0.7f), 1.0f);
    EXPECT_FLOAT_EQ(Easing::Evaluate(Ease::Unset, 0.3f), Easing::Evaluate(Ease::OutQuad, 0.3f));
}
