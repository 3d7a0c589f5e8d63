// Global generator: a 64-bit Mersenne Twister plus a queue of scripted unit rolls.
#include "engine/core/Random.h"

#include <algorithm>
#include <deque>
#include <random>

namespace engine {

namespace {

// Every roll goes through NextUnit, which takes a queued scripted value if there is one and draws
// from the generator otherwise. The public functions scale that unit value into their range, and
// all of them share the one State in G().
struct State {
    std::mt19937_64 engine{5489u};
    std::deque<float> script;
    uint64_t rolls = 0;
};

State& G() {
    static State state;
    return state;
}

// Draws 53 bits and maps them onto the closed unit interval.
double NextUnit() {
    auto& g = G();
    ++g.rolls;
    if (!g.script.empty()) {
        double v = g.script.front();
        g.script.pop_front();
        return std::clamp(v, 0.0, 1.0);
    }
    // Dividing by 2^53 - 1 rather than 2^53 lets the largest draw reach exactly 1.0.
    constexpr uint64_t top = (uint64_t{1} << 53) - 1;
    return static_cast<double>(g.engine() >> 11) / static_cast<double>(top);
}

} // namespace

void Random::InitState(uint64_t seed) {
    // Queued scripted values survive a reseed and are still used first.
    G().engine.seed(seed);
    G().rolls = 0;
}

float Random::value() {
    return static_cast<float>(NextUnit());
}

float Random::Range(float min, float max) {
    return static_cast<float>(min + (static_cast<double>(max) - min) * NextUnit());
}

int Random::Range(int min, int max) {
    // An empty range returns before NextUnit, so it uses up no scripted value and counts no roll.
    if (max <= min) {
        return min;
    }
    int64_t n = static_cast<int64_t>(max) - min;
    auto index = static_cast<int64_t>(NextUnit() * static_cast<double>(n));
    // A unit value of 1.0 gives index n: without the cap, Range(0, 4) could return 4.
    return static_cast<int>(min + std::min(index, n - 1));
}

void Random::Script(std::initializer_list<float> unitValues) {
    G().script.insert(G().script.end(), unitValues.begin(), unitValues.end());
}

void Random::ClearScript() {
    G().script.clear();
}

size_t Random::scriptedRemaining() {
    return G().script.size();
}

uint64_t Random::rollCount() {
    return G().rolls;
}

} // namespace engine
