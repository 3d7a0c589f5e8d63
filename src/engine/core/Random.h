// The program's one global random generator. The game never seeds it: the program seeds it from
// the clock or --seed, and tests script exact rolls. Float rolls include both ends of their range;
// integer rolls exclude the upper bound.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace engine {

class Random {
public:
    static void InitState(uint64_t seed);
    // Unit roll in [0, 1], both ends included.
    static float value();
    // Float roll in [min, max], both ends included.
    static float Range(float min, float max);
    // Integer roll in [min, max); min when max <= min.
    static int Range(int min, int max);

    // Tests: the next rolls take these unit values, in order, before the generator is used again.
    // An integer roll of n values maps a unit value u to floor(u * n), capped at n - 1.
    static void Script(std::initializer_list<float> unitValues);
    static void ClearScript();
    static size_t scriptedRemaining();
    // Unit value that makes the next integer roll of n values land on index.
    static float UnitForIndex(int index, int n) {
        return (static_cast<float>(index) + 0.5f) / static_cast<float>(n);
    }
    // Number of rolls drawn since the last InitState (scripted rolls included).
    static uint64_t rollCount();
};

} // namespace engine
