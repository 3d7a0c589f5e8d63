// The coin counter's count task and its label.
#include "game/ui/UIViewCoin.h"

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

void UIViewCoin::Start() {
    int32_t coin = 0;
    if (RecordCoin(coin)) {
        Show(coin);
    }
}

void UIViewCoin::OnDisable() {
    // The engine has already stopped the count: land on its target instead of half-way.
    int32_t coin = 0;
    if (RecordCoin(coin)) {
        Show(coin);
    }
}

void UIViewCoin::UpdateCoinText(float duration) {
    StopTask(_animationTask);
    int32_t coin = 0;
    if (!RecordCoin(coin)) {
        return;
    }
    // Tasks do not run on hidden objects: a hidden counter just takes the new value.
    if (!gameObject()->activeInHierarchy()) {
        Show(coin);
        return;
    }
    _animationTask = StartTask(CoinCountToTarget(coin, duration));
}

engine::Task UIViewCoin::CoinCountToTarget(int32_t targetAmount, float duration) {
    const int32_t startAmount = _coinAmount;
    float timer = 0.0f;
    while (timer < duration) {
        Show(Interpolate(startAmount, targetAmount, timer / duration));
        co_await engine::NextFrame{};
        timer += engine::Time::deltaTime();
    }
    Show(targetAmount);
}

void UIViewCoin::Show(int32_t amount) {
    _coinAmount = amount;
    if (engine::Text* label = _coinText.get()) {
        label->set_text(GameController::NumberToStringCommaNumber(amount));
    }
}

bool UIViewCoin::RecordCoin(int32_t& coin) {
    SaveGameController* save = SaveGameController::Instance();
    if (save == nullptr) {
        return false;
    }
    coin = save->SaveGameData().Coin;
    return true;
}

template <> void engine::ComponentRegistration<UIViewCoin>::Describe(TypeBuilder<UIViewCoin>& b) {
    b.Field("_coinText", &UIViewCoin::_coinText);
}
DEEPSHOT_REGISTER(UIViewCoin);
