// Frame clock. The loop injects each frame's unscaled duration (measured in a window, exact
// 1/F steps headless, chosen steps in tests); everything else is derived here.
#pragma once

#include <cstdint>

namespace engine {

class Time {
public:
    static float deltaTime(); // scaled; fixedDeltaTime inside FixedUpdate
    static float unscaledDeltaTime();
    static float timeScale() { return _timeScale; }
    static void set_timeScale(float scale) { _timeScale = scale < 0.0f ? 0.0f : scale; }
    static float fixedDeltaTime() { return _fixedDeltaTime; }
    static void set_fixedDeltaTime(float step) { _fixedDeltaTime = step; }
    static float time() { return static_cast<float>(_time); } // scaled, since start
    static double timeAsDouble() { return _time; }
    static float realtimeSinceStartup() { return static_cast<float>(_realtime); }
    static double realtimeAsDouble() { return _realtime; }
    static float timeSinceLevelLoad() { return static_cast<float>(_time - _levelLoadTime); }
    static int64_t frameCount() { return _frameCount; }
    static bool inFixedStep() { return _inFixedStep; }

    // Loop side: start a frame of the given real duration (seconds).
    static void BeginFrame(double unscaledDelta);
    // Loop side: enter/leave a fixed step; the scaled clock advances by one step on entry.
    static void BeginFixedStep();
    static void EndFixedStep() { _inFixedStep = false; }
    // Fixed steps due this frame, taken from the accumulated scaled time.
    static int TakeFixedSteps();
    static void MarkLevelLoaded() { _levelLoadTime = _time; }
    static void Reset();

private:
    static inline float _timeScale = 1.0f;
    static inline float _fixedDeltaTime = 0.02f;
    static inline double _delta = 0.0;
    static inline double _unscaledDelta = 0.0;
    static inline double _time = 0.0;
    static inline double _fixedTime = 0.0;
    static inline double _realtime = 0.0;
    static inline double _levelLoadTime = 0.0;
    static inline int64_t _frameCount = 0;
    static inline bool _inFixedStep = false;
};

} // namespace engine
