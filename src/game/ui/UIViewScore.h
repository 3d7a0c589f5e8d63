// The score counter on screen: shows the save record's score and counts smoothly from the
// number shown to the new value whenever the game controller changes it.
#pragma once

#include "engine/core/Object.h"
#include "game/ui/UIViewCounter.h"

#include <cstdint>

class UIViewScore : public UIViewCounter {
    DEEPSHOT_REFLECT(UIViewScore);

public:
    // Counts from the number shown to the record's score over duration seconds of game time
    // (0 or less: at once). The first value is shown within this call.
    void UpdateScoreText(float duration) { UpdateText(duration); }

protected:
    bool RecordValue(int32_t& value) const override;
    engine::Text* Label() const override { return _scoreText.get(); }
    int32_t& ShownAmount() override { return _scoreAmount; }
    engine::TaskHandle& AnimationTask() override { return _animationTask; }

private:
    engine::Ref<engine::Text> _scoreText;
    engine::TaskHandle _animationTask;
    int32_t _scoreAmount = 0;
};
