// The count task shared by the coin and score counters.
#include "game/ui/UIViewCounter.h"

#include "engine/core/Time.h"
#include "game/core/GameController.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// start + (target - start) * progress in single precision, truncated toward zero.
int32_t Interpolate(int32_t start, int32_t target, float progress) {
    const float value = static_cast<float>(start) +
                        static_cast<float>(static_cast<int64_t>(target) - start) * progress;
    return static_cast<int32_t>(std::clamp<double>(std::trunc(value),
                                                   std::numeric_limits<int32_t>::min(),
                                                   std::numeric_limits<int32_t>::max()));
}

} // namespace

void UIViewCounter::Start() {
    int32_t value = 0;
    if (RecordValue(value)) {
        Show(value);
    }
}

void UIViewCounter::OnDisable() {
    // The engine has already stopped the count: land on its target instead of half-way.
    int32_t value = 0;
    if (RecordValue(value)) {
        Show(value);
    }
}

void UIViewCounter::UpdateText(float duration) {
    StopTask(AnimationTask());
    int32_t value = 0;
    if (!RecordValue(value)) {
        return;
    }
    // Tasks do not run on hidden objects: a hidden counter just takes the new value.
    if (!gameObject()->activeInHierarchy()) {
        Show(value);
        return;
    }
    AnimationTask() = StartTask(CountToTarget(value, duration));
}

engine::Task UIViewCounter::CountToTarget(int32_t targetAmount, float duration) {
    const int32_t startAmount = ShownAmount();
    float timer = 0.0f;
    while (timer < duration) {
        Show(Interpolate(startAmount, targetAmount, timer / duration));
        co_await engine::NextFrame{};
        timer += engine::Time::deltaTime();
    }
    Show(targetAmount);
}

void UIViewCounter::Show(int32_t amount) {
    ShownAmount() = amount;
    if (engine::Text* label = Label()) {
        label->set_text(GameController::NumberToStringCommaNumber(amount));
    }
}
