// Chance rolls and weighted, roulette, tournament and uniform enumeration picks, all drawn from
// the engine's one global generator (the game never seeds it). Results are indices into the
// given weights; a unit roll is 0..1 with both ends included, an index roll of n is 0..n-1.
#pragma once

#include "engine/core/EnumNames.h"
#include "engine/core/Random.h"

#include <span>

class RandomExtension {
public:
    RandomExtension() = delete;

    // truePercentage is a probability 0..1. 0 or less is false without drawing a roll.
    static bool WeightedBool(float truePercentage);
    // One roll read against consecutive segments (weights meant to sum to 1); 0 when the
    // weights do not reach the roll. A roll on a boundary takes the lower index.
    static int WeightedFloatsSingleRoll(std::span<const float> numArray);
    // One roll per positive entry, from the last entry back; the first win is the result, so
    // later entries take precedence. 0 when none wins. Entries of 0 or less draw no roll.
    static int WeightedFloatsMultipleRolls(std::span<const float> numArray);
    // Roulette wheel over non-negative weights of any scale; always draws one roll. 0 for an
    // empty or all-zero sequence.
    static int FitnessProportionateSelection(std::span<const float> numArray);
    // Walks the entries from the highest weight down (equal weights: higher index first), taking
    // each with chance 1 - alpha; the lowest weight when all are passed over. An empty
    // sequence yields 0 without drawing a roll.
    static int RoundRobinTournamentSelection(std::span<const float> numArray, float alpha);

    // A declared value of T, each equally likely (one index roll).
    template <class T> static T UniformDistributionEnum();
};

template <class T> T RandomExtension::UniformDistributionEnum() {
    static_assert(engine::HasEnumNames<T>::value,
                  "UniformDistributionEnum needs DEEPSHOT_ENUM_NAMES for the enumeration");
    constexpr auto& entries = engine::EnumNames<T>::entries;
    static_assert(!entries.empty(), "UniformDistributionEnum needs at least one value");
    int index = engine::Random::Range(0, static_cast<int>(entries.size()));
    return entries[static_cast<size_t>(index)].first;
}
