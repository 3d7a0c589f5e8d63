// The tween engine's front door: the generic To, the shortcuts on transforms, UI rectangles
// and coloured components, punch and shake, and kill-by-target. Includes Sequence and Ease.
//
// To and the DO shortcuts (DOKill aside) return a handle of a running tween (see TweenManager.h for
// when it steps, TweenHandle.h for its settings); a null target makes no tween and an empty handle.
// Tweens hold their target by Ref and stop by themselves once it is destroyed.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenValue.h"

#include <functional>
#include <utility>

namespace engine {

enum class RotateMode : int32_t {
    Fast,          // the shortest way to the given angles
    FastBeyond360, // straight from the start angles to the given ones, whole turns included
};

// Animates the value that getter reads and setter writes (T: float, Vector2, Vector3, Color)
// to endValue over duration seconds. target (may be null) is the object whose destruction
// stops the tween; the getter and setter are never called once it is gone.
template <class T, class Getter, class Setter>
TweenHandle To(Ref<const Object> target, Getter getter, Setter setter, T endValue, float duration) {
    static_assert(TweenDims<T> > 0, "To animates float, Vector2, Vector3 or Color");
    return TweenHandle(TweenManager::CreateValue(
        std::move(target), TweenDims<T>,
        [getter]() mutable { return TweenValue::Of(static_cast<T>(getter())); },
        [setter](const TweenValue& v) mutable { setter(v.template As<T>()); },
        TweenValue::Of(endValue), duration));
}

// World position.
TweenHandle DOMove(Transform* target, Vector3 endValue, float duration);
TweenHandle DOMoveX(Transform* target, float endValue, float duration);
TweenHandle DOMoveY(Transform* target, float endValue, float duration);
TweenHandle DOLocalMove(Transform* target, Vector3 endValue, float duration);
TweenHandle DOLocalMoveX(Transform* target, float endValue, float duration);
TweenHandle DOLocalMoveY(Transform* target, float endValue, float duration);
// Local scale; the float form sets all three axes.
TweenHandle DOScale(Transform* target, Vector3 endValue, float duration);
TweenHandle DOScale(Transform* target, float endValue, float duration);
// Euler degrees: world rotation, and local rotation (localEulerAngles).
TweenHandle DORotate(Transform* target, Vector3 endValue, float duration,
                     RotateMode mode = RotateMode::Fast);
TweenHandle DOLocalRotate(Transform* target, Vector3 endValue, float duration,
                          RotateMode mode = RotateMode::Fast);
// Anchored position and size delta of a UI rectangle, in canvas units.
TweenHandle DOAnchorPos(RectTransform* target, Vector2 endValue, float duration);
TweenHandle DOAnchorPosX(RectTransform* target, float endValue, float duration);
TweenHandle DOAnchorPosY(RectTransform* target, float endValue, float duration);
TweenHandle DOSizeDelta(RectTransform* target, Vector2 endValue, float duration);

// Punches swing the local value out by punch and back, vibrato times a second, each swing
// back reaching elasticity (0 to 1) of the way past the start; they end exactly at the start.
TweenHandle DOPunchPosition(Transform* target, Vector3 punch, float duration, int vibrato = 10,
                            float elasticity = 1.0f);
TweenHandle DOPunchScale(Transform* target, Vector3 punch, float duration, int vibrato = 10,
                         float elasticity = 1.0f);
TweenHandle DOPunchRotation(Transform* target, Vector3 punch, float duration, int vibrato = 10,
                            float elasticity = 1.0f);

// Shakes jump vibrato times a second to random points within strength of the start: each
// turns the last direction round by 180 degrees give or take a roll of up to randomness
// degrees (rolls from engine::Random, taken now). The direction lies in the plane; z (depth
// for positions, the in-plane turn for rotations) follows its x share. fadeOut shrinks the
// swings towards the end. They end exactly at the start. Position shakes move the world
// position; the float forms shake x and y (rotations: z only).
TweenHandle DOShakePosition(Transform* target, float duration, Vector3 strength, int vibrato = 10,
                            float randomness = 90.0f, bool fadeOut = true);
TweenHandle DOShakePosition(Transform* target, float duration, float strength = 1.0f,
                            int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);
TweenHandle DOShakeScale(Transform* target, float duration, Vector3 strength, int vibrato = 10,
                         float randomness = 90.0f, bool fadeOut = true);
TweenHandle DOShakeScale(Transform* target, float duration, float strength = 1.0f, int vibrato = 10,
                         float randomness = 90.0f, bool fadeOut = true);
TweenHandle DOShakeRotation(Transform* target, float duration, Vector3 strength, int vibrato = 10,
                            float randomness = 90.0f, bool fadeOut = true);
TweenHandle DOShakeRotation(Transform* target, float duration, float strength = 90.0f,
                            int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);

// Colour and alpha of any component with `Color color() const` and `void set_color(Color)`.
// A fade touches only the alpha, so it can run beside a colour tween.
template <class T> TweenHandle DOColor(T* target, Color endValue, float duration) {
    if (target == nullptr) {
        return {};
    }
    return To(
        target, [target] { return target->color(); }, [target](Color c) { target->set_color(c); },
        endValue, duration);
}

template <class T> TweenHandle DOFade(T* target, float endAlpha, float duration) {
    if (target == nullptr) {
        return {};
    }
    return To(
        target, [target] { return target->color().a; },
        [target](float a) {
            Color c = target->color();
            c.a = a;
            target->set_color(c);
        },
        endAlpha, duration);
}

// Calls fn once after delay seconds: a sequence holding one callback (kill it to cancel).
Sequence DelayedCall(float delay, std::function<void()> fn, bool ignoreTimeScale = false);

// Kills the running tweens whose target is this object (tweens inside sequences are left to
// their sequence); complete: they jump to their end first. Returns how many there were.
int DOKill(const Object* target, bool complete = false);

} // namespace engine

DEEPSHOT_ENUM_NAMES(engine::RotateMode, {engine::RotateMode::Fast, "Fast"},
                    {engine::RotateMode::FastBeyond360, "FastBeyond360"});
