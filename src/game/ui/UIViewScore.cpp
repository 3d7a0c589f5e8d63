// The score counter's count task and its label.
#include "game/ui/UIViewScore.h"

#include "engine/core/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/core/GameController.h"
#include "game/save/SaveGameController.h"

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

void UIViewScore::Start() {
    int32_t score = 0;
    if (RecordScore(score)) {
        Show(score);
    }
}

void UIViewScore::OnDisable() {
    // The engine has already stopped the count: land on its target instead of half-way.
    int32_t score = 0;
    if (RecordScore(score)) {
        Show(score);
    }
}

void UIViewScore::UpdateScoreText(float duration) {
    StopTask(_animationTask);
    int32_t score = 0;
    if (!RecordScore(score)) {
        return;
    }
    // Tasks do not run on hidden objects: a hidden counter just takes the new value.
    if (!gameObject()->activeInHierarchy()) {
        Show(score);
        return;
    }
    _animationTask = StartTask(ScoreCountToTarget(score, duration));
}

engine::Task UIViewScore::ScoreCountToTarget(int32_t targetAmount, float duration) {
    const int32_t startAmount = _scoreAmount;
    float timer = 0.0f;
    while (timer < duration) {
        Show(Interpolate(startAmount, targetAmount, timer / duration));
        co_await engine::NextFrame{};
        timer += engine::Time::deltaTime();
    }
    Show(targetAmount);
}

void UIViewScore::Show(int32_t amount) {
    _scoreAmount = amount;
    if (engine::Text* label = _scoreText.get()) {
        label->set_text(GameController::NumberToStringCommaNumber(amount));
    }
}

bool UIViewScore::RecordScore(int32_t& score) {
    SaveGameController* save = SaveGameController::Instance();
    if (save == nullptr) {
        return false;
    }
    score = save->SaveGameData().Score;
    return true;
}

template <> void engine::ComponentRegistration<UIViewScore>::Describe(TypeBuilder<UIViewScore>& b) {
    b.Field("_scoreText", &UIViewScore::_scoreText);
}
DEEPSHOT_REGISTER(UIViewScore);
