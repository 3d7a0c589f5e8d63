// The value a tween animates, packed as up to four floats so that one engine drives float,
// Vector2, Vector3 and Color alike.
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <type_traits>

namespace engine {

struct TweenValue {
    float v[4] = {0.0f, 0.0f, 0.0f, 0.0f};

    static TweenValue Of(float x) { return {{x, 0.0f, 0.0f, 0.0f}}; }
    static TweenValue Of(Vector2 p) { return {{p.x, p.y, 0.0f, 0.0f}}; }
    static TweenValue Of(Vector3 p) { return {{p.x, p.y, p.z, 0.0f}}; }
    static TweenValue Of(Color c) { return {{c.r, c.g, c.b, c.a}}; }

    template <class T> T As() const {
        if constexpr (std::is_same_v<T, float>) {
            return v[0];
        } else if constexpr (std::is_same_v<T, Vector2>) {
            return {v[0], v[1]};
        } else if constexpr (std::is_same_v<T, Vector3>) {
            return {v[0], v[1], v[2]};
        } else {
            return {v[0], v[1], v[2], v[3]};
        }
    }
};

// Number of floats a tweenable type uses; 0 for types the engine cannot tween.
template <class T> inline constexpr int TweenDims = 0;
template <> inline constexpr int TweenDims<float> = 1;
template <> inline constexpr int TweenDims<Vector2> = 2;
template <> inline constexpr int TweenDims<Vector3> = 3;
template <> inline constexpr int TweenDims<Color> = 4;

} // namespace engine
