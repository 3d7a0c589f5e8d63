// Easing curves: endpoints of every curve, known values of the Penner formulas, shape settings.
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using engine::Ease;
using engine::EvaluateEase;

// Checks the easing function as plain arithmetic, without an engine fixture. The tests go from
// what holds for every curve, its two ends, to single values in between, then to the optional
// shape arguments and to times outside the unit range. The first test also ties the enum to its
// name table, whose entries it loops over, so a curve missing from the table is noticed instead of
// skipped.
TEST(TweenEaseTest, EveryEaseGivesZeroAtZeroAndOneAtOne) {
    EXPECT_EQ(engine::EnumCount<Ease>(), static_cast<size_t>(Ease::InOutBounce) + 1);
    for (const auto& [ease, name] : engine::EnumNames<Ease>::entries) {
        SCOPED_TRACE(std::string(name));
        EXPECT_NEAR(EvaluateEase(ease, 0.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(EvaluateEase(ease, 1.0f), 1.0f, 1e-6f);
    }
}

TEST(TweenEaseTest, CurvesFollowThePennerFormulas) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // In and Out values at the same middle time add up to 1, as with InBounce 0.234375 and
    // OutBounce 0.765625. An InOut curve is the In curve at half size in its first half:
    // InOutBounce at 0.25 is 0.234375 / 2 = 0.1171875.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InSine, 0.5f, 0.2928932f},
        {Ease::OutSine, 0.5f, 0.7071068f},
        {Ease::InOutSine, 0.25f, 0.1464466f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InOutQuart, 0.75f, 0.96875f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InOutQuint, 0.25f, 0.015625f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InOutExpo, 0.25f, 0.015625f},
        {Ease::InCirc, 0.5f, 0.1339746f},
        {Ease::OutCirc, 0.5f, 0.8660254f},
        {Ease::InOutCirc, 0.25f, 0.0669873f},
        {Ease::InElastic, 0.5f, -0.015625f},
        {Ease::OutElastic, 0.5f, 1.015625f},
        {Ease::InOutElastic, 0.5f, 0.5f},
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InOutBack, 0.5f, 0.5f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::OutBounce, 0.9f, 0.988125f},
        {Ease::InOutBounce, 0.25f, 0.1171875f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(engine::EnumToName(c.ease)) + " at " + std::to_string(c.t));
        EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 1e-5f);
    }
}

TEST(TweenEaseTest, OvershootAmplitudeAndPeriodShapeTheirCurves) {
    // Without overshoot the back curve is the cubic one.
    EXPECT_NEAR(EvaluateEase(Ease::OutBack, 0.3f, 0.0f), EvaluateEase(Ease::OutCubic, 0.3f), 1e-6f);
    // An overshoot of 3 gives 1 - 4 * 0.125 + 3 * 0.25 = 1.25 here, against about 1.088 by
    // default.
    EXPECT_GT(EvaluateEase(Ease::OutBack, 0.5f, 3.0f), EvaluateEase(Ease::OutBack, 0.5f));

    // Highest value of the elastic curve over 999 samples strictly between the ends, which shows
    // how far it swings past 1.
    auto peak = [](float amplitude, float period) {
        float best = 0.0f;
        for (int i = 1; i < 1000; ++i) {
            best = std::max(best, EvaluateEase(Ease::OutElastic, i / 1000.0f,
                                               engine::DefaultBackOvershoot, amplitude, period));
        }
        return best;
    };
    EXPECT_GT(peak(2.0f, 0.0f), peak(1.0f, 0.0f) + 0.1f);
    // Amplitudes below 1 count as 1; the period changes the swing.
    EXPECT_FLOAT_EQ(peak(0.5f, 0.0f), peak(1.0f, 0.0f));
    // Compared at one early time and not by peak, because the period moves the swings along the
    // time axis.
    EXPECT_NE(EvaluateEase(Ease::OutElastic, 0.15f, engine::DefaultBackOvershoot, 1.0f, 0.6f),
              EvaluateEase(Ease::OutElastic, 0.15f, engine::DefaultBackOvershoot, 1.0f, 0.3f));
}

TEST(TweenEaseTest, TimeOutsideTheUnitRangeIsClamped) {
    // Squaring an unclamped -1 would give 1, so the 0 proves the clamp.
    EXPECT_FLOAT_EQ(EvaluateEase(Ease::InQuad, -1.0f), 0.0f);
    // Unclamped, the back curve would have run to about 5.4 at this time.
    EXPECT_FLOAT_EQ(EvaluateEase(Ease::OutBack, 2.0f), 1.0f);
}
