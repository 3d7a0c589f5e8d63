// The performance modifier: after every run it moves up when the run scored below the target
// and down when it reached it, by steps that grow along a streak; kept in the save record.
#pragma once

#include "engine/core/Component.h"
#include "game/core/Singleton.h"

#include <cstdint>

class FairnessController : public engine::Component, public Singleton<FairnessController> {
    DEEPSHOT_REFLECT(FairnessController);

public:
    static constexpr float BaseStep = 0.1f;
    static constexpr float BaseSmallestStep = 0.001f;

    // Singleton rule, then the step's growth factor from the tuning.
    void Awake() override;

    // Once per finished run, after its score is stored: moves SaveGameData.AlphaModifier and
    // saves. Does nothing when the target score is 0 or less.
    void AdjustFairness();

    // The smallest multiple of 0.1 for which 0.001 * (base^0 + ... + base^n) reaches
    // maximumFairnessModifier, summed in single precision; 0 for no streak or no range.
    static float CalculateBase(int32_t maximumConsecutiveGames, float maximumFairnessModifier);

    // Runs below the target in a row (positive) or at or above it (negative).
    int32_t ConsecutiveGamesCounter() const { return _consecutiveGamesCounter; }

private:
    int32_t _targetScore = 0;
    float _maximumFairnessModifier = 0.2f;
    int32_t _maximumConsecutiveGames = 7;
    float _delta = 0.001f;
    int32_t _consecutiveGamesCounter = 0;
    float _base = 0.0f;
    int32_t _recentPerformanceDirection = 0;
};
