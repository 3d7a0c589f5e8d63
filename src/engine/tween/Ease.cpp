// Penner's easing equations on normalised time (begin 0, change 1, duration 1).
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Shared angles in radians. EvaluateEase uses the half and whole turns for the sine curves, and
// the elastic curves divide a full turn by their period.
constexpr float Pi = 3.14159265358979f;
constexpr float TwoPi = 2.0f * Pi;
constexpr float HalfPi = 0.5f * Pi;

// Four arcs of the same parabola, each moved along and lifted. 7.5625 is 2.75 squared, so each arc
// ends at exactly 1 where the next begins: the first gives 7.5625 * (1 / 2.75)^2 = 1. The later
// arcs dip only to 0.75, 0.9375 and 0.984375. For t = 0.5 the second arc applies: t becomes about
// -0.04545 and the result is 0.765625.
float OutBounce(float t) {
    if (t < 1.0f / 2.75f) {
        return 7.5625f * t * t;
    }
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

// OutBounce mirrored in both time and value, so the small bounces come first. InBounce(0.5) is 1 -
// 0.765625 = 0.234375.
float InBounce(float t) {
    return 1.0f - OutBounce(1.0f - t);
}

// Phase shift of the elastic sine for an amplitude; amplitudes below 1 are raised to 1.
float ElasticShift(float& amplitude, float period) {
    // The amplitude is a reference, so the caller's copy is raised too and its sine uses the same
    // value. A quarter period is what the formula below gives for amplitude 1, where asin(1) is a
    // quarter turn.
    if (amplitude < 1.0f) {
        amplitude = 1.0f;
        return period / 4.0f;
    }
    // Chosen so that amplitude * sin(shift * TwoPi / period) is 1, which makes the curves meet
    // their end values. Amplitude 2 with period 0.3 gives 0.3 / 12 = 0.025.
    return period / TwoPi * std::asin(1.0f / amplitude);
}

// Rounding can push an argument slightly below zero at the end of a circular curve; raising it to
// 0 keeps sqrt from returning NaN.
float Root(float v) {
    return std::sqrt(std::max(v, 0.0f));
}

} // namespace

float EvaluateEase(Ease ease, float t, float overshoot, float amplitude, float period) {
    // Besides limiting the range, this makes t exactly 0 or 1 for input at or past the ends, which
    // the equality tests in the expo and elastic cases need.
    t = std::clamp(t, 0.0f, 1.0f);
    const float s = overshoot;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1.0f - std::cos(t * HalfPi);
    case Ease::OutSine:
        return std::sin(t * HalfPi);
    case Ease::InOutSine:
        return -0.5f * (std::cos(Pi * t) - 1.0f);
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return -t * (t - 2.0f);
    case Ease::InOutQuad:
        // The in-out cases double t so that each half of the time covers one unit: below 1 is the
        // in curve at half height, the rest is the out curve on top of it. Here t = 0.75 becomes
        // 1.5, then 0.5, and returns 0.875.
        t *= 2.0f;
        if (t < 1.0f) {
            return 0.5f * t * t;
        }
        t -= 1.0f;
        return -0.5f * (t * (t - 2.0f) - 1.0f);
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic:
        t -= 1.0f;
        return t * t * t + 1.0f;
    case Ease::InOutCubic:
        t *= 2.0f;
        if (t < 1.0f) {
            return 0.5f * t * t * t;
        }
        t -= 2.0f;
        return 0.5f * (t * t * t + 2.0f);
    case Ease::InQuart:
        return t * t * t * t;
    case Ease::OutQuart:
        t -= 1.0f;
        // An even power loses the sign of the shifted t, so the result is negated here, unlike in
        // the cubic and quint cases. t = 0.5 gives -(0.0625 - 1) = 0.9375.
        return -(t * t * t * t - 1.0f);
    case Ease::InOutQuart:
        t *= 2.0f;
        if (t < 1.0f) {
            return 0.5f * t * t * t * t;
        }
        t -= 2.0f;
        return -0.5f * (t * t * t * t - 2.0f);
    case Ease::InQuint:
        return t * t * t * t * t;
    case Ease::OutQuint:
        t -= 1.0f;
        return t * t * t * t * t + 1.0f;
    case Ease::InOutQuint:
        t *= 2.0f;
        if (t < 1.0f) {
            return 0.5f * t * t * t * t * t;
        }
        t -= 2.0f;
        return 0.5f * (t * t * t * t * t + 2.0f);
    case Ease::InExpo:
        // The power is still 2^-10, about 0.001, at t = 0, so the start is returned exactly
        // instead.
        return t == 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f));
    case Ease::OutExpo:
        return t == 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
        if (t == 0.0f || t == 1.0f) {
            return t;
        }
        t *= 2.0f;
        if (t < 1.0f) {
            return 0.5f * std::pow(2.0f, 10.0f * (t - 1.0f));
        }
        return 0.5f * (2.0f - std::pow(2.0f, -10.0f * (t - 1.0f)));
    case Ease::InCirc:
        return -(Root(1.0f - t * t) - 1.0f);
    case Ease::OutCirc:
        t -= 1.0f;
        return Root(1.0f - t * t);
    case Ease::InOutCirc:
        t *= 2.0f;
        if (t < 1.0f) {
            return -0.5f * (Root(1.0f - t * t) - 1.0f);
        }
        t -= 2.0f;
        return 0.5f * (Root(1.0f - t * t) + 1.0f);
    case Ease::InElastic: {
        // The decaying power never reaches zero, so both ends are returned as they are.
        if (t == 0.0f || t == 1.0f) {
            return t;
        }
        // A period of zero or less picks the default, which also keeps the divisions below valid.
        float p = period > 0.0f ? period : 0.3f;
        float a = amplitude;
        float shift = ElasticShift(a, p);
        t -= 1.0f;
        return -(a * std::pow(2.0f, 10.0f * t) * std::sin((t - shift) * TwoPi / p));
    }
    case Ease::OutElastic: {
        if (t == 0.0f || t == 1.0f) {
            return t;
        }
        float p = period > 0.0f ? period : 0.3f;
        float a = amplitude;
        float shift = ElasticShift(a, p);
        return a * std::pow(2.0f, -10.0f * t) * std::sin((t - shift) * TwoPi / p) + 1.0f;
    }
    case Ease::InOutElastic: {
        if (t == 0.0f || t == 1.0f) {
            return t;
        }
        float p = period > 0.0f ? period : 0.45f;
        float a = amplitude;
        float shift = ElasticShift(a, p);
        // Maps t to -1..1: the swing grows below 0 and decays above it. Both branches give 0.5 at
        // the middle, as a * wave is -1 there.
        t = 2.0f * t - 1.0f;
        float wave = std::sin((t - shift) * TwoPi / p);
        if (t < 0.0f) {
            return -0.5f * (a * std::pow(2.0f, 10.0f * t) * wave);
        }
        return a * std::pow(2.0f, -10.0f * t) * wave * 0.5f + 1.0f;
    }
    case Ease::InBack:
        // Negative while t is below s / (s + 1), about 0.63 for the default overshoot; that is the
        // pull back before the start.
        return t * t * ((s + 1.0f) * t - s);
    case Ease::OutBack:
        t -= 1.0f;
        return t * t * ((s + 1.0f) * t + s) + 1.0f;
    case Ease::InOutBack: {
        // Each half is drawn at half height, which would also shrink the overshoot, so it is
        // enlarged first.
        float s2 = s * 1.525f;
        t *= 2.0f;
        if (t < 1.0f) {
            return 0.5f * (t * t * ((s2 + 1.0f) * t - s2));
        }
        t -= 2.0f;
        return 0.5f * (t * t * ((s2 + 1.0f) * t + s2) + 2.0f);
    }
    case Ease::InBounce:
        return InBounce(t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        return t < 0.5f ? InBounce(t * 2.0f) * 0.5f : OutBounce(t * 2.0f - 1.0f) * 0.5f + 0.5f;
    }
    // Reached only by a value that is not one of the enumerators; it eases linearly.
    return t;
}

} // namespace engine
