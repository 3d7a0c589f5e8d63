// Named 2D vectors and copies of a 2D vector with one component replaced.
#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

class Vector2Extension {
public:
    Vector2Extension() = delete;

    static constexpr engine::Vector2 down{0.0f, -1.0f};
    static constexpr engine::Vector2 left{-1.0f, 0.0f};
    static constexpr engine::Vector2 one{1.0f, 1.0f};
    static constexpr engine::Vector2 right{1.0f, 0.0f};
    static constexpr engine::Vector2 up{0.0f, 1.0f};
    static constexpr engine::Vector2 zero{0.0f, 0.0f};
    static constexpr engine::Vector2 half{0.5f, 0.5f};

    // (v.x, v.y, 0).
    static engine::Vector3 ToVector3(engine::Vector2 v);
    static engine::Vector2 NewX(engine::Vector2 v, float x);
    static engine::Vector2 NewY(engine::Vector2 v, float y);
};
