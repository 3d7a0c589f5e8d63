// Owner of every running tween and sequence; the loop advances them once per frame.
#pragma once

#include <cstddef>

namespace engine {

class TweenManager {
public:
    // Loop side: advance scaled tweens by Time::deltaTime and real-time ones by unscaledDeltaTime.
    static void Update();
    static size_t ActiveCount();
    static void Reset();
};

} // namespace engine
