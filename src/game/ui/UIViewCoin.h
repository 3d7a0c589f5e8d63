// The coin counter on screen: shows the save record's coins and counts smoothly from the number
// shown to the new value whenever the game controller changes them.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/task/Task.h"
#include "engine/ui/Text.h"

#include <cstdint>

class UIViewCoin : public engine::Component {
    DEEPSHOT_REFLECT(UIViewCoin);

public:
    // Shows the record's coins at once.
    void Start() override;
    // Hiding the counter cuts a count short: it shows the record at once.
    void OnDisable() override;

    // Counts from the number shown to the record's coins over duration seconds of game time
    // (0 or less: at once). The first value is shown within this call.
    void UpdateCoinText(float duration);

private:
    engine::Task CoinCountToTarget(int32_t targetAmount, float duration);
    void Show(int32_t amount);
    // The record's coins; false without a save controller.
    static bool RecordCoin(int32_t& coin);

    engine::Ref<engine::Text> _coinText;
    engine::TaskHandle _animationTask;
    int32_t _coinAmount = 0;
};
