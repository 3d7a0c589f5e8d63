// Weighted picks over a sequence of float weights, each roll from engine::Random.
#include "game/level/RandomExtension.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

// Turns unit rolls into yes-or-no answers and into indices of a weight list. The single roll and
// the roulette wheel spend one roll and walk the weights by subtraction, while the multiple-roll
// and tournament picks go on rolling until an entry wins. Index 0 doubles as the fallback result,
// so a caller cannot tell it from a real pick of the first entry.
bool RandomExtension::WeightedBool(float truePercentage) {
    // A roll can be exactly 0, so without this check the comparison below could pass for a chance
    // of 0.
    if (truePercentage <= 0.0f) {
        return false;
    }
    return engine::Random::value() <= truePercentage;
}

int RandomExtension::WeightedFloatsSingleRoll(std::span<const float> numArray) {
    float roll = engine::Random::value();
    for (size_t i = 0; i < numArray.size(); ++i) {
        if (roll <= numArray[i]) {
            return static_cast<int>(i);
        }
        // For weights 0.2, 0.5, 0.3 and a roll of 0.6, the first entry leaves 0.4, which is within
        // 0.5, so the result is 1.
        roll -= numArray[i];
    }
    return 0;
}

int RandomExtension::WeightedFloatsMultipleRolls(std::span<const float> numArray) {
    for (size_t i = numArray.size(); i-- > 0;) {
        if (numArray[i] > 0.0f && engine::Random::value() <= numArray[i]) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

int RandomExtension::FitnessProportionateSelection(std::span<const float> numArray) {
    float sum = 0.0f;
    for (float weight : numArray) {
        sum += weight;
    }
    float target = sum * engine::Random::value();
    for (size_t i = 0; i < numArray.size(); ++i) {
        // For weights 1 and 3 and a roll of 0.5 the target is 2; it falls to 1, then to -2, so the
        // result is 1.
        target -= numArray[i];
        if (target <= 0.0f) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

int RandomExtension::RoundRobinTournamentSelection(std::span<const float> numArray, float alpha) {
    if (numArray.empty()) {
        return 0;
    }
    std::vector<std::pair<float, int>> candidates;
    candidates.reserve(numArray.size());
    for (size_t i = 0; i < numArray.size(); ++i) {
        candidates.emplace_back(numArray[i], static_cast<int>(i));
    }
    // Ascending and stable, then reversed: highest weight first, equal weights by higher index.
    // NaN ranks below every number so the order stays strict.
    std::stable_sort(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) {
        if (std::isnan(a.first)) {
            return !std::isnan(b.first);
        }
        return !std::isnan(b.first) && a.first < b.first;
    });
    std::reverse(candidates.begin(), candidates.end());
    for (const auto& candidate : candidates) {
        // With alpha 0.25 the highest weight is taken with chance 0.75 and the next with 0.25 *
        // 0.75 = 0.1875.
        if (engine::Random::value() > alpha) {
            return candidate.second;
        }
    }
    return candidates.back().second;
}
