// The streak counter, the modifier's step and its clamp.
#include "game/core/FairnessController.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/save/SaveGameController.h"

#include <cmath>
#include <cstdlib>

void FairnessController::Awake() {
    if (!ClaimInstance(this)) {
        return;
    }
    _base = CalculateBase(_maximumConsecutiveGames, _maximumFairnessModifier);
}

float FairnessController::CalculateBase(int32_t maximumConsecutiveGames,
                                        float maximumFairnessModifier) {
    if (maximumConsecutiveGames <= 0 || !(maximumFairnessModifier > 0.0f)) {
        return 0.0f;
    }
    float base = 0.0f;
    while (true) {
        const float next = base + BaseStep;
        // A range too wide for the streak would need a base past float precision: stop there
        // rather than loop for ever.
        if (next == base) {
            return base;
        }
        base = next;
        float sum = 0.0f;
        for (int32_t i = 0; i <= maximumConsecutiveGames; ++i) {
            sum += std::pow(base, static_cast<float>(i));
        }
        if (sum * BaseSmallestStep >= maximumFairnessModifier) {
            return base;
        }
    }
}

void FairnessController::AdjustFairness() {
    SaveGameController* save = SaveGameController::Instance();
    if (_targetScore <= 0 || save == nullptr) {
        return;
    }
    ::SaveGameData& data = save->SaveGameData();
    const bool below = data.Score < _targetScore;
    // A change of side restarts the streak at 0, not at 1.
    if (below) {
        _consecutiveGamesCounter = _consecutiveGamesCounter >= 0 ? _consecutiveGamesCounter + 1 : 0;
    } else {
        _consecutiveGamesCounter = _consecutiveGamesCounter <= 0 ? _consecutiveGamesCounter - 1 : 0;
    }
    _recentPerformanceDirection = below ? 1 : -1;
    const float streak = static_cast<float>(std::llabs(_consecutiveGamesCounter));
    float modifier = data.AlphaModifier + _delta * static_cast<float>(_recentPerformanceDirection) *
                                              std::pow(_base, streak);
    // Written so that a step that is not a number lands on 0 as well.
    if (!(modifier > 0.0f)) {
        modifier = 0.0f;
    } else if (modifier > _maximumFairnessModifier) {
        modifier = _maximumFairnessModifier;
    }
    data.AlphaModifier = modifier;
    save->SaveGame();
}

template <>
void engine::ComponentRegistration<FairnessController>::Describe(
    TypeBuilder<FairnessController>& b) {
    b.Field("_targetScore", &FairnessController::_targetScore)
        .Field("_maximumFairnessModifier", &FairnessController::_maximumFairnessModifier)
        .Field("_maximumConsecutiveGames", &FairnessController::_maximumConsecutiveGames)
        .Field("_delta", &FairnessController::_delta);
}
DEEPSHOT_REGISTER(FairnessController);
