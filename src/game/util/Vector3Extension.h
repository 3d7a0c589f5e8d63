// Named 3D vectors and copies of a 3D vector with one or two components replaced.
#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

class Vector3Extension {
public:
    Vector3Extension() = delete;

    static constexpr engine::Vector3 back{0.0f, 0.0f, -1.0f};
    static constexpr engine::Vector3 down{0.0f, -1.0f, 0.0f};
    static constexpr engine::Vector3 forward{0.0f, 0.0f, 1.0f};
    static constexpr engine::Vector3 left{-1.0f, 0.0f, 0.0f};
    static constexpr engine::Vector3 one{1.0f, 1.0f, 1.0f};
    static constexpr engine::Vector3 right{1.0f, 0.0f, 0.0f};
    static constexpr engine::Vector3 up{0.0f, 1.0f, 0.0f};
    static constexpr engine::Vector3 zero{0.0f, 0.0f, 0.0f};

    // (v.x, v.y); z is dropped.
    static engine::Vector2 ToVector2(engine::Vector3 v);
    static engine::Vector3 NewX(engine::Vector3 v, float x);
    static engine::Vector3 NewY(engine::Vector3 v, float y);
    static engine::Vector3 NewZ(engine::Vector3 v, float z);
    // The two arguments replace the named components in the order of the name.
    static engine::Vector3 NewXY(engine::Vector3 v, float x, float y);
    static engine::Vector3 NewXZ(engine::Vector3 v, float x, float z);
    static engine::Vector3 NewYZ(engine::Vector3 v, float y, float z);
};
