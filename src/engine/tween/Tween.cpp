// The shortcut tweens and the punch and shake paths behind them.
#include "engine/tween/Tween.h"

#include "engine/core/Random.h"
#include "engine/math/Mathf.h"
#include "engine/tween/TweenNode.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace engine {

namespace {

// Marks a tween that To has just made, before its first step, and passes the handle on. From 350
// to 10 degrees, Fast turns 20 degrees forward and FastBeyond360 turns 340 back.
TweenHandle Rotation(TweenHandle tween, RotateMode mode) {
    if (TweenNode* n = TweenManager::FindRoot(tween.id())) {
        n->shortestRotation = mode == RotateMode::Fast;
    }
    return tween;
}

// Shortens v to length max and keeps its direction; shorter vectors pass unchanged. (3, 4, 0) with
// max 2 has length 5 and becomes (1.2, 1.6, 0). The test on m keeps a zero vector from being
// divided by its length.
Vector3 ClampMagnitude(Vector3 v, float max) {
    float m = v.magnitude();
    return m > max && m > 0.0f ? v * (max / m) : v;
}

// Vibrato 10 over 0.5 seconds makes 5 swings. At least two are needed: one out and one back to the
// start.
int SwingCount(int vibrato, float duration) {
    // The small bias keeps vibrato * duration from losing a swing to float rounding.
    return std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration + 1e-4f));
}

// Room made up front for the swings of any punch or shake the game starts.
constexpr size_t WarmSwings = 64;

// The reserved capacity moves out with the vector, and assign keeps it on later use. A layout
// needs one entry more than its swings; a longer one grows the buffer, which then stays that size.
template <typename T> std::vector<T> Reserved() {
    std::vector<T> v;
    v.reserve(WarmSwings);
    return v;
}

// Where a punch or shake lays out its swings before the tween copies them: made at start and
// reused, so that one started during play allocates nothing.
std::vector<TweenValue> swingPoints = Reserved<TweenValue>();
std::vector<double> swingTimes = Reserved<double>();

// Gives one entry per swing end plus the start, all reset so that nothing is left from the
// previous punch or shake. Callers fill only the entries between the first and the last, which
// leaves both ends at no offset. The buffer is shared and unlocked: the reference holds until the
// next call, and punches and shakes must not be started from two threads at once.
std::vector<TweenValue>& SwingPoints(int swings) {
    swingPoints.assign(static_cast<size_t>(swings) + 1, TweenValue{});
    return swingPoints;
}

// Cumulative seconds of each swing's end; growing swings get longer one after another.
const std::vector<double>& SwingTimes(int swings, float duration, bool growing) {
    std::vector<double>& times = swingTimes;
    // Growing swings take shares 1, 2, 3 and so on, which add up to n(n + 1) / 2. Four swings over
    // 1 second have a total of 10 and end at 0.1, 0.3, 0.6 and 1.0; even swings end at 0.25, 0.5,
    // 0.75 and 1.0.
    double total = growing ? swings * (swings + 1) / 2.0 : swings;
    times.assign(static_cast<size_t>(swings) + 1, 0.0);
    for (int i = 0; i < swings; ++i) {
        times[i + 1] = times[i] + duration * static_cast<float>(growing ? i + 1 : 1) / total;
    }
    // Overwrites the summed value, so rounding cannot make the path end before or after duration.
    times[swings] = duration;
    return times;
}

using Get = TweenValue (*)(Transform*);
using Set = void (*)(Transform*, const TweenValue&);

TweenHandle PathTween(Transform* target, Get get, Set set, const std::vector<TweenValue>& points,
                      const std::vector<double>& times) {
    // The 3 fits the Vector3 that every getter and setter passed here works with. The lambdas keep
    // a plain pointer; the target given as first argument is what ends the tween when the object
    // is destroyed.
    return TweenHandle(TweenManager::CreatePath(
        target, 3, [target, get] { return get(target); },
        [target, set](const TweenValue& v) { set(target, v); }, points, times));
}

// Lays out swings that alternate between the punch direction and its opposite, each limited to a
// strength that falls evenly. A punch of 10 along x with 5 swings and elasticity 1 visits 10, -8,
// 6, -4 and 0; with elasticity 0.5 the backward swings reach only -4 and -2.
TweenHandle Punch(Transform* target, Get get, Set set, Vector3 punch, float duration, int vibrato,
                  float elasticity) {
    if (target == nullptr) {
        return {};
    }
    elasticity = Mathf::Clamp01(elasticity);
    int swings = SwingCount(vibrato, duration);
    float strength = punch.magnitude();
    float decay = strength / static_cast<float>(swings);
    std::vector<TweenValue>& points = SwingPoints(swings);
    // Stops one short, so the last point keeps its reset value and the path ends at the start.
    for (int i = 0; i < swings - 1; ++i) {
        Vector3 to = punch;
        // Odd swings go back past the start. With elasticity 0 they are cut to zero length and
        // stop at the start itself.
        if (i % 2 != 0) {
            to = -ClampMagnitude(punch, strength * elasticity);
        } else if (i > 0) {
            to = ClampMagnitude(punch, strength);
        }
        points[i + 1] = TweenValue::Of(to);
        // Lowered after use, so the first swing has the full punch.
        strength -= decay;
    }
    return PathTween(target, get, set, points, SwingTimes(swings, duration, true));
}

// Picks the points by turning one angle from swing to swing and scaling its cosine and sine by
// strength. All rolls are taken here, swings - 1 of them, so the path is fixed once the tween
// exists and the number of swings decides how far the random sequence advances.
TweenHandle Shake(Transform* target, Get get, Set set, float duration, Vector3 strength,
                  int vibrato, float randomness, bool fadeOut) {
    if (target == nullptr) {
        return {};
    }
    // With 0 each swing goes exactly opposite to the last, along one line; with 180 the roll
    // covers the whole circle.
    randomness = std::clamp(randomness, 0.0f, 180.0f);
    int swings = SwingCount(vibrato, duration);
    std::vector<TweenValue>& points = SwingPoints(swings);
    float angle = Random::Range(0.0f, 360.0f);
    for (int i = 0; i < swings - 1; ++i) {
        // The first swing keeps the freely rolled angle, as there is no earlier one to turn from.
        if (i > 0) {
            angle = angle - 180.0f + Random::Range(-randomness, randomness);
        }
        // With 5 swings the factors are 1, 0.8, 0.6 and 0.4; the fifth point is the start.
        float fade = fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(swings) : 1.0f;
        float dx = std::cos(angle * Mathf::Deg2Rad);
        float dy = std::sin(angle * Mathf::Deg2Rad);
        points[i + 1] =
            TweenValue::Of(Vector3(dx * strength.x, dy * strength.y, dx * strength.z) * fade);
    }
    // Only a fading shake uses growing times, so its swings get slower as they get smaller;
    // without the fade all take equally long.
    return PathTween(target, get, set, points, SwingTimes(swings, duration, fadeOut));
}

// This and the functions below give each property the Get and Set signatures, so Punch and Shake
// can be written once and take the property as a pair of function pointers. A pair must read and
// write the same property, since the path is laid out around the value read.
TweenValue GetLocalPosition(Transform* t) {
    return TweenValue::Of(t->localPosition());
}
void SetLocalPosition(Transform* t, const TweenValue& v) {
    t->set_localPosition(v.As<Vector3>());
}
TweenValue GetPosition(Transform* t) {
    return TweenValue::Of(t->position());
}
void SetPosition(Transform* t, const TweenValue& v) {
    t->set_position(v.As<Vector3>());
}
TweenValue GetScale(Transform* t) {
    return TweenValue::Of(t->localScale());
}
void SetScale(Transform* t, const TweenValue& v) {
    t->set_localScale(v.As<Vector3>());
}
TweenValue GetLocalEuler(Transform* t) {
    return TweenValue::Of(t->localEulerAngles());
}
void SetLocalEuler(Transform* t, const TweenValue& v) {
    t->set_localEulerAngles(v.As<Vector3>());
}

} // namespace

// The null test has to come first: To accepts a null target and would keep calling lambdas that
// dereference it. The captured pointer is plain because the tween holds the target itself and
// stops calling them once it is gone.
TweenHandle DOMove(Transform* target, Vector3 endValue, float duration) {
    if (target == nullptr) {
        return {};
    }
    return To(
        target, [target] { return target->position(); },
        [target](Vector3 p) { target->set_position(p); }, endValue, duration);
}

TweenHandle DOMoveX(Transform* target, float endValue, float duration) {
    if (target == nullptr) {
        return {};
    }
    // The setter reads the position again at each step and replaces only x, so changes to y and z
    // by other code survive. That lets it run beside DOMoveY on one transform.
    return To(
        target, [target] { return target->position().x; },
        [target](float x) {
            Vector3 p = target->position();
            p.x = x;
            target->set_position(p);
        },
        endValue, duration);
}

TweenHandle DOMoveY(Transform* target, float endValue, float duration) {
    if (target == nullptr) {
        return {};
    }
    // Animates a single float, so endValue is the world y to reach, not a distance to travel.
    return To(
        target, [target] { return target->position().y; },
        [target](float y) {
            Vector3 p = target->position();
            p.y = y;
            target->set_position(p);
        },
        endValue, duration);
}

// Works in the parent's space, so the target still follows a parent that moves during the tween.
TweenHandle DOLocalMove(Transform* target, Vector3 endValue, float duration) {
    if (target == nullptr) {
        return {};
    }
    return To(
        target, [target] { return target->localPosition(); },
        [target](Vector3 p) { target->set_localPosition(p); }, endValue, duration);
}

TweenHandle DOLocalMoveX(Transform* target, float endValue, float duration) {
    if (target == nullptr) {
        return {};
    }
    // Like DOMoveX, it writes back the current local y and z with the new x.
    return To(
        target, [target] { return target->localPosition().x; },
        [target](float x) {
            Vector3 p = target->localPosition();
            p.x = x;
            target->set_localPosition(p);
        },
        endValue, duration);
}

TweenHandle DOLocalMoveY(Transform* target, float endValue, float duration) {
    if (target == nullptr) {
        return {};
    }
    // Reads the whole local position at each step and changes y alone, so it can run beside
    // DOLocalMoveX.
    return To(
        target, [target] { return target->localPosition().y; },
        [target](float y) {
            Vector3 p = target->localPosition();
            p.y = y;
            target->set_localPosition(p);
        },
        endValue, duration);
}

TweenHandle DOScale(Transform* target, Vector3 endValue, float duration) {
    if (target == nullptr) {
        return {};
    }
    return To(
        target, [target] { return target->localScale(); },
        [target](Vector3 s) { target->set_localScale(s); }, endValue, duration);
}

// Leaves the null test to the vector form.
TweenHandle DOScale(Transform* target, float endValue, float duration) {
    return DOScale(target, Vector3(endValue, endValue, endValue), duration);
}

TweenHandle DORotate(Transform* target, Vector3 endValue, float duration, RotateMode mode) {
    if (target == nullptr) {
        return {};
    }
    // The mode is set on the finished tween because To has no argument for it.
    return Rotation(To(
                        target, [target] { return target->eulerAngles(); },
                        [target](Vector3 e) { target->set_eulerAngles(e); }, endValue, duration),
                    mode);
}

TweenHandle DOLocalRotate(Transform* target, Vector3 endValue, float duration, RotateMode mode) {
    if (target == nullptr) {
        return {};
    }
    // Getter and setter both use the local angles; mixing them with world angles would make a
    // child of a turned parent jump at the first step.
    return Rotation(To(
                        target, [target] { return target->localEulerAngles(); },
                        [target](Vector3 e) { target->set_localEulerAngles(e); }, endValue,
                        duration),
                    mode);
}

TweenHandle DOAnchorPos(RectTransform* target, Vector2 endValue, float duration) {
    if (target == nullptr) {
        return {};
    }
    return To(
        target, [target] { return target->anchoredPosition(); },
        [target](Vector2 p) { target->set_anchoredPosition(p); }, endValue, duration);
}

TweenHandle DOAnchorPosX(RectTransform* target, float endValue, float duration) {
    if (target == nullptr) {
        return {};
    }
    // The anchored position is set as a whole, so the current y is read and passed along with the
    // new x.
    return To(
        target, [target] { return target->anchoredPosition().x; },
        [target](float x) {
            target->set_anchoredPosition({x, target->anchoredPosition().y});
        },
        endValue, duration);
}

TweenHandle DOAnchorPosY(RectTransform* target, float endValue, float duration) {
    if (target == nullptr) {
        return {};
    }
    // The counterpart for y: x is read at each step, so both axes can have tweens of their own.
    return To(
        target, [target] { return target->anchoredPosition().y; },
        [target](float y) {
            target->set_anchoredPosition({target->anchoredPosition().x, y});
        },
        endValue, duration);
}

TweenHandle DOSizeDelta(RectTransform* target, Vector2 endValue, float duration) {
    if (target == nullptr) {
        return {};
    }
    return To(
        target, [target] { return target->sizeDelta(); },
        [target](Vector2 s) { target->set_sizeDelta(s); }, endValue, duration);
}

TweenHandle DOPunchPosition(Transform* target, Vector3 punch, float duration, int vibrato,
                            float elasticity) {
    // Uses the local position, so the punch rides along with a moving parent.
    return Punch(target, GetLocalPosition, SetLocalPosition, punch, duration, vibrato, elasticity);
}

TweenHandle DOPunchScale(Transform* target, Vector3 punch, float duration, int vibrato,
                         float elasticity) {
    return Punch(target, GetScale, SetScale, punch, duration, vibrato, elasticity);
}

TweenHandle DOPunchRotation(Transform* target, Vector3 punch, float duration, int vibrato,
                            float elasticity) {
    // The punch is in degrees around each axis and is applied to the local Euler angles.
    return Punch(target, GetLocalEuler, SetLocalEuler, punch, duration, vibrato, elasticity);
}

TweenHandle DOShakePosition(Transform* target, float duration, Vector3 strength, int vibrato,
                            float randomness, bool fadeOut) {
    // Unlike the punch, this goes through the world position, so strength is in world units
    // whatever the parent's scale.
    return Shake(target, GetPosition, SetPosition, duration, strength, vibrato, randomness,
                 fadeOut);
}

TweenHandle DOShakePosition(Transform* target, float duration, float strength, int vibrato,
                            float randomness, bool fadeOut) {
    // Zero strength in z leaves the depth out of the shake.
    return DOShakePosition(target, duration, Vector3(strength, strength, 0.0f), vibrato, randomness,
                           fadeOut);
}

TweenHandle DOShakeScale(Transform* target, float duration, Vector3 strength, int vibrato,
                         float randomness, bool fadeOut) {
    return Shake(target, GetScale, SetScale, duration, strength, vibrato, randomness, fadeOut);
}

TweenHandle DOShakeScale(Transform* target, float duration, float strength, int vibrato,
                         float randomness, bool fadeOut) {
    // The z scale is not shaken; pass a vector strength to include it.
    return DOShakeScale(target, duration, Vector3(strength, strength, 0.0f), vibrato, randomness,
                        fadeOut);
}

TweenHandle DOShakeRotation(Transform* target, float duration, Vector3 strength, int vibrato,
                            float randomness, bool fadeOut) {
    return Shake(target, GetLocalEuler, SetLocalEuler, duration, strength, vibrato, randomness,
                 fadeOut);
}

TweenHandle DOShakeRotation(Transform* target, float duration, float strength, int vibrato,
                            float randomness, bool fadeOut) {
    // With only z set, each swing is strength times the cosine of the rolled angle, so its size
    // varies between nothing and the full strength.
    return DOShakeRotation(target, duration, Vector3(0.0f, 0.0f, strength), vibrato, randomness,
                           fadeOut);
}

Sequence DelayedCall(float delay, std::function<void()> fn, bool ignoreTimeScale) {
    // Inserting the callback stretches the empty sequence to delay seconds, which is what makes it
    // wait; a negative delay counts as 0. No target is given, so fn must not rely on an object
    // that may be destroyed before it runs.
    return Sequence::Create().InsertCallback(delay, std::move(fn)).SetUpdate(ignoreTimeScale);
}

int DOKill(const Object* target, bool complete) {
    return TweenManager::KillTweensOf(target, complete);
}

} // namespace engine
