// The floating text's animation task and its return to the Text pool.
#include "game/presentation/UITextMiscAnimateAndPool.h"

#include "engine/core/Random.h"
#include "engine/math/Vector2.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/tween/Tween.h"
#include "game/debug/Debug.h"
#include "game/presentation/PoolController.h"

// Plays a short rise, growth and fade on a text label, then returns its object to the pool.
// StartAnimationAndPool clears what an earlier run left behind, stores the type and starts the
// AnimateAndPool task, which starts three tweens together, waits for their duration and hands the
// object back. The task and tween handles are members so that a new start can cancel the previous
// run.
UITextMiscAnimateAndPool::UITextMiscAnimateAndPool(const UITextMiscAnimateAndPool& other)
    : Component(other), _animation(other._animation) {
}

void UITextMiscAnimateAndPool::Awake() {
    FetchParts();
}

void UITextMiscAnimateAndPool::FetchParts() {
    _rect = engine::Ref<engine::RectTransform>(gameObject()->rectTransform());
    _text = engine::Ref<engine::Text>(GetComponent<engine::Text>());
}

void UITextMiscAnimateAndPool::StartAnimationAndPool(AnimationType animationType) {
    StopAnimation();
    // A label handed out again straight after a return may still carry its last tweens; they
    // would drag the new rise back to the old end values.
    _moveTween.Kill();
    _scaleTween.Kill();
    _fadeTween.Kill();
    if (!_rect || !_text) {
        FetchParts();
    }
    if (!_rect || !_text) {
        Debug::LogError("UITextMiscAnimateAndPool needs a RectTransform and a Text");
        return;
    }
    // Set before the task starts, because the task reads the type from this member.
    _animation = animationType;
    _task = StartTask(AnimateAndPool());
}

void UITextMiscAnimateAndPool::StopAnimation() {
    if (_task.valid()) {
        StopTask(_task);
    }
}

engine::Task UITextMiscAnimateAndPool::AnimateAndPool() {
    engine::RectTransform* rect = _rect.get();
    float seconds = UpSeconds;
    if (_animation == AnimationType::PositionToRandomUp) {
        seconds = RandomUpSeconds;
        // This end point is absolute: x lands between -30 and 30 and y at 30, wherever the label
        // began. The other branch is relative, so a label at y 10 rises to 40.
        float x = engine::Random::Range(-RandomRiseHalfWidth, RandomRiseHalfWidth);
        _moveTween = engine::DOAnchorPos(rect, engine::Vector2(x, RiseDistance), seconds);
    } else {
        _moveTween = engine::DOAnchorPosY(rect, rect->anchoredPosition().y + RiseDistance, seconds);
    }
    _scaleTween = engine::DOScale(rect, GrownScale, seconds);
    _fadeTween = engine::DOFade(_text.get(), 0.0f, seconds);
    co_await engine::WaitForSeconds{seconds};
    // Cleared before the hand-over, so a StopAnimation from then on finds no task to stop.
    _task = {};
    if (PoolController* pools = PoolController::Instance()) {
        pools->ReturnPooledObject(PoolController::PoolType::Text, gameObject());
    }
}

template <>
void engine::ComponentRegistration<UITextMiscAnimateAndPool>::Describe(
    TypeBuilder<UITextMiscAnimateAndPool>& b) {
    b.Field("_animation", &UITextMiscAnimateAndPool::_animation);
}
DEEPSHOT_REGISTER(UITextMiscAnimateAndPool);
