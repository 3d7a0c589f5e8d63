// Frame clock bookkeeping.
#include "engine/core/Time.h"

namespace engine {

float Time::deltaTime() {
    return _inFixedStep ? _fixedDeltaTime : static_cast<float>(_delta);
}

float Time::unscaledDeltaTime() {
    return static_cast<float>(_unscaledDelta);
}

void Time::BeginFrame(double unscaledDelta) {
    _unscaledDelta = unscaledDelta;
    _delta = unscaledDelta * _timeScale;
    _realtime += unscaledDelta;
    _time += _delta;
    ++_frameCount;
}

int Time::TakeFixedSteps() {
    int steps = 0;
    // The fixed clock trails the frame clock; a small epsilon keeps exact multiples exact.
    while (_fixedTime + _fixedDeltaTime <= _time + 1e-9) {
        _fixedTime += _fixedDeltaTime;
        ++steps;
    }
    return steps;
}

void Time::BeginFixedStep() {
    _inFixedStep = true;
}

void Time::Reset() {
    _timeScale = 1.0f;
    _fixedDeltaTime = 0.02f;
    _delta = _unscaledDelta = _time = _fixedTime = _realtime = _levelLoadTime = 0.0;
    _frameCount = 0;
    _inFixedStep = false;
}

} // namespace engine
