// One finger on the screen as a frame sees it: its id, phase, position and movement.
// Positions are screen pixels from the top-left corner, y down (the Camera's screen space).
#pragma once

#include "engine/core/EnumNames.h"
#include "engine/math/Vector2.h"

#include <cstdint>

namespace engine {

enum class TouchPhase : int32_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    // Small and stable for the touch's life; freed ids are reused by later touches.
    int fingerId = 0;
    Vector2 position;
    // Movement since the previous frame, pixels; zero in the frame the touch began.
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

} // namespace engine

DEEPSHOT_ENUM_NAMES(engine::TouchPhase, {engine::TouchPhase::Began, "Began"},
                    {engine::TouchPhase::Moved, "Moved"},
                    {engine::TouchPhase::Stationary, "Stationary"},
                    {engine::TouchPhase::Ended, "Ended"},
                    {engine::TouchPhase::Canceled, "Canceled"});
