// The score counter on screen: shows the save record's score and counts smoothly from the number
// shown to the new value whenever the game controller changes it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/task/Task.h"
#include "engine/ui/Text.h"

#include <cstdint>

class UIViewScore : public engine::Component {
    DEEPSHOT_REFLECT(UIViewScore);

public:
    // Shows the record's score at once.
    void Start() override;
    // Hiding the counter cuts a count short: it shows the record at once.
    void OnDisable() override;

    // Counts from the number shown to the record's score over duration seconds of game time
    // (0 or less: at once). The first value is shown within this call.
    void UpdateScoreText(float duration);

private:
    engine::Task ScoreCountToTarget(int32_t targetAmount, float duration);
    void Show(int32_t amount);
    // The record's score; false without a save controller.
    static bool RecordScore(int32_t& score);

    engine::Ref<engine::Text> _scoreText;
    engine::TaskHandle _animationTask;
    int32_t _scoreAmount = 0;
};
