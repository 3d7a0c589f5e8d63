// The coin counter on screen: shows the save record's coin and counts smoothly from the
// number shown to the new value whenever the game controller changes it.
#pragma once

#include "engine/core/Object.h"
#include "game/ui/UIViewCounter.h"

#include <cstdint>

class UIViewCoin : public UIViewCounter {
    DEEPSHOT_REFLECT(UIViewCoin);

public:
    // Counts from the number shown to the record's coin over duration seconds of game time
    // (0 or less: at once). The first value is shown within this call.
    void UpdateCoinText(float duration) { UpdateText(duration); }

protected:
    bool RecordValue(int32_t& value) const override;
    engine::Text* Label() const override { return _coinText.get(); }
    int32_t& ShownAmount() override { return _coinAmount; }
    engine::TaskHandle& AnimationTask() override { return _animationTask; }

private:
    engine::Ref<engine::Text> _coinText;
    engine::TaskHandle _animationTask;
    int32_t _coinAmount = 0;
};
