// What the coin and score counters share: a label that shows a number of the save record and
// counts smoothly from the number shown to the record's new value.
#pragma once

#include "engine/core/Component.h"
#include "engine/task/Task.h"
#include "engine/ui/Text.h"

#include <cstdint>

class UIViewCounter : public engine::Component {
public:
    // Shows the record's value at once.
    void Start() override;
    // Hiding the counter cuts a count short: it shows the record at once.
    void OnDisable() override;

protected:
    // Counts from the number shown to the record's value over duration seconds of game time
    // (0 or less: at once). The first value is shown within this call.
    void UpdateText(float duration);
    // The count task (the coin counter's CoinCountToTarget, the score counter's
    // ScoreCountToTarget).
    engine::Task CountToTarget(int32_t targetAmount, float duration);

    // The counted value of the save record; false without a save controller.
    virtual bool RecordValue(int32_t& value) const = 0;
    virtual engine::Text* Label() const = 0;
    // The number currently shown, and the handle of the count task.
    virtual int32_t& ShownAmount() = 0;
    virtual engine::TaskHandle& AnimationTask() = 0;

private:
    void Show(int32_t amount);
};
